#pragma once
// A character. The state handler drives it: _Update each frame, _LateUpdate late, _FixedUpdate each physics step.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "framework/characters/CharTypes.h"
#include "framework/characters/LerpUtils.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
class Rigidbody2D;
class AudioSource;
} // namespace Engine

namespace Vask {

class Paths;
class ActionList;
class ActionListAsset;
class AnimEngine;
class Sound;

/// A facial expression a character can take while it speaks ("[expression:label]" in a line).
struct Expression {
    int ID = 0;
    std::string label;

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("ID", ID);
        v.Field("label", label);
    }
};

/// One mouth shape of a lip-synced line: a frame of the talking animation from a time into the line.
struct CharLipSyncFrame {
    int frame = 0;
    float timeIndex = 0.0f;
};

class Char : public Engine::Component {
    ENGINE_TYPE(Char)
public:
    Char();
    ~Char() override;

    /// "None" for the exact destination.
    static constexpr Engine::Vec3 defaultExactDestination{0, 0, 1234.5f};

    // ---- Settings ----
    AnimationEngine animationEngine = AnimationEngine::SpritesNative;
    MotionControl motionControl = MotionControl::Automatic;
    float walkSpeedScale = 2;
    float runSpeedScale = 6;
    float reverseSpeedFactor = 1;
    float turnSpeed = 7;
    /// Radians per second at which the head turns towards its target and back.
    float headTurnSpeed = 4;
    /// Furthest the head turns from the body's facing, degrees.
    float headTurnLimit = 90;
    float acceleration = 6;
    float deceleration = 0;
    bool turnBeforeWalking = false;
    float runDistanceThreshold = 1;
    bool antiGlideMode = false;
    bool retroPathfinding = false;
    float pathfindUpdateTime = 0;
    bool useRigidbody2DForMovement = false;
    bool ignoreGravity = false;
    bool lockScale = false;
    float spriteScale = 1;
    bool doDirections = true;
    bool doDiagonals = false;
    std::string idleAnimSprite = "idle", walkAnimSprite = "walk", runAnimSprite = "run", talkAnimSprite = "talk";
    std::string spriteDirection = "D";
    bool turn2DCharactersIn3DSpace = true;
    std::string speechLabel;
    int lineID = -1;
    int displayLineID = -1;
    Engine::Color speechColor{1, 1, 1, 1};
    Engine::Ref<Engine::Object> speechMenuPlacement;
    TalkingAnimation talkingAnimation = TalkingAnimation::Standard;
    bool useExpressions = false;
    std::vector<Expression> expressions;
    /// The expression shown now; -1 for none.
    int currentExpressionID = -1;
    /// Lip sync drives the talking frames while set.
    bool isLipSyncing = false;
    /// The mouth shapes of the line being spoken, in time order.
    std::vector<CharLipSyncFrame> lipSyncFrames;
    float animCrossfadeSpeed = 0.2f;
    std::string moveSpeedParameter = "Speed", talkParameter = "IsTalking", directionParameter = "Direction", angleParameter = "Angle";
    Engine::Ref<Engine::Object> leftHandBone, rightHandBone;
    Engine::Ref<Engine::Object> leftHandHeldObject, rightHandHeldObject;
    /// Voice output: a Sound when the object has one, else the plain audio source.
    Engine::Ref<Sound> speechSound;
    Engine::Ref<Engine::AudioSource> speechAudioSource;

    // ---- Runtime state ----
    CharState charState = CharState::Idle;
    float moveSpeed = 0;
    bool isRunning = false;
    Engine::Vec3 moveDirection{0, 0, 0};
    Engine::Vec3 lookDirection{0, 0, 0};
    Engine::Quat newRotation = Engine::Quat::Identity();
    Engine::Quat actualRotation = Engine::Quat::Identity();
    Engine::Vec3 actualForward{0, 0, 1};
    Engine::Vec3 actualRight{1, 0, 0};
    float turnFloat = 0;
    bool pausePath = false;
    double pausePathTime = 0;
    Engine::Vec3 exactDestination = defaultExactDestination;
    float lastDist = std::numeric_limits<float>::infinity();
    bool isExactLerping = false;
    bool isTurningBeforeWalking = false;
    bool isReversing = false;
    bool isJumping = false;
    bool isTalking = false;
    float sortingMapScale = 1;
    Engine::Vec3 newVel{0, 0, 0};
    std::string currentSpriteName;
    /// Moving this frame (read by character evasion).
    bool isMoving = false;
    bool isPlayer = false;

    // ---- Lifecycle ----
    void Awake() override;
    /// Registers with the state handler while enabled.
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;

    // ---- Virtual operations ----
    virtual std::string GetTranslatableString(int index) const { (void)index; return speechLabel; }
    virtual int GetTranslationID(int index) const { (void)index; return lineID; }
    /// Per-frame update.
    virtual void _Update();
    virtual void _LateUpdate();
    /// Physics-step update.
    virtual void _FixedUpdate();
    /// Raises the speed towards its target.
    virtual void Accelerate();
    virtual void StopTankTurning() {}
    /// Turns the head towards a fixed point (a target set by script).
    virtual void SetHeadTurnTarget(const Engine::Vec3& position, bool isInstant);
    virtual bool CanBeDirectControlled() const { return false; }
    virtual float GetTurnFloat() const { return turnFloat; }

    virtual bool IsPlayer() const { return false; }
    /// Display name in a language (0 = original).
    virtual std::string GetName(int languageNumber = 0) const;
    void SetName(const std::string& name, int newLineID);

    // ---- Head turning ----
    /// Turns the head towards target (plus offset, in its space), or towards the offset alone without a target.
    void SetHeadTurnTarget(Engine::Object* target, const Engine::Vec3& offset, bool isInstant, HeadFacing facing);
    /// Lets the head turn back, when its target is of that kind (None: whatever kind).
    void ClearHeadTurnTarget(bool isInstant, HeadFacing facing = HeadFacing::None);
    HeadFacing GetHeadFacing() const { return headFacing; }
    bool IsHeadTurning() const { return headFacing != HeadFacing::None; }
    /// The head has not yet reached the angle its target asks for.
    bool IsMovingHead() const;
    /// World point the head looks at (meaningful while IsHeadTurning).
    Engine::Vec3 GetHeadTurnTargetPosition() const;
    Engine::Object* GetHeadTurnTarget() const { return headTurnTarget.Get(); }
    Engine::Vec3 GetHeadTurnTargetOffset() const { return headTurnTargetOffset; }
    /// The head's angle from the body's facing, radians (x: round the vertical, in the sense the sprite angle grows).
    Engine::Vec2 GetHeadTurnAngles() const { return headTurnAngles; }

    // ---- Paths ----
    /// Walks or runs to a point, pathfinding when asked and a navigation engine exists.
    void MoveToPoint(const Engine::Vec3& point, bool run = false, bool usePathfinding = false);
    /// Follows the points with the own path.
    void MoveAlongPoints(const std::vector<Engine::Vec3>& points, bool run, bool allowUpdating = true);
    void SetPath(Paths* path);
    void SetPath(Paths* path, PathSpeed speed);
    void SetPath(Paths* path, PathSpeed speed, int targetNode, int prevNode);
    void SetPath(Paths* path, int targetNode, int prevNode);
    void SetPath(Paths* path, int targetNode, int prevNode, bool affectY);
    /// Stops following any path and decelerates.
    virtual void EndPath();
    /// Stops following optionalPath only (any path when null).
    void EndPath(Paths* optionalPath);
    /// Stops at once: speed 0, state Idle.
    void Halt(bool haltTurning = true);
    void ResumeLastPath();
    void PausePath(float time);
    void PausePath(float time, ActionList* cutscene, int parameterID);
    void PausePath(float time, const std::shared_ptr<ActionListAsset>& asset, int parameterID);
    void ForceIdle() { charState = CharState::Idle; }
    void SetLastPath(Paths* path, int targetNode, int prevNode);
    /// Re-plans the current pathfinding route to its last node.
    void RecalculateActivePathfind();

    // ---- Position and facing ----
    void Teleport(const Engine::Vec3& position, bool recalculateActivePathFind = false);
    /// Faces an angle about the vertical axis (degrees).
    void SetRotation(float angle);
    void SetRotation(const Engine::Quat& rotation);
    void SetLookDirection(const Engine::Vec3& direction, bool isInstant);
    void StopTurning();
    void Turn(bool isInstant);
    void SetMoveDirection(const Engine::Vec3& direction);
    void SetMoveDirectionAsForward();
    void SetMoveDirectionAsBackward();

    // ---- Queries ----
    bool IsPathfinding() const;
    bool IsMovingAlongPath() const;
    bool IsTurning() const;
    bool WillStopAtNextNode() const;
    Paths* GetPath() const;
    int GetTargetNode() const { return targetNode; }
    int GetPreviousNode() const { return prevNode; }
    Paths* GetLastPath() const;
    int GetLastTargetNode() const { return lastPathTargetNode; }
    int GetLastPrevNode() const { return lastPathPrevNode; }
    float GetMoveSpeed(bool reduceNonFacing = false) const;
    /// The node being walked to, or with wantFinalDestination the path's end.
    Engine::Vec3 GetTargetPosition(bool wantFinalDestination = false) const;
    Engine::Vec3 GetSpeechWorldPosition() const;
    Engine::Vec3 GetSpeechScreenPosition(bool keepWithinScreen = false) const;
    /// Facing kept even when the object is not rotated.
    Engine::Vec3 GetForward() const { return actualForward; }
    Engine::Quat GetRotation() const { return actualRotation; }
    /// False when a flat sprite character must not be rotated.
    bool CanPhysicallyRotate() const;
    /// The character's own path (rebuilt whenever it pathfinds).
    Paths* GetOwnPath() const;
    /// The animation engine, re-created when it does not match animationEngine.
    AnimEngine* GetAnimEngine();
    void ResetAnimationEngine();
    /// Sets the voice volume, lowered by ducking while speech audio plays.
    void SetSpeechVolume(float volume);
    // ---- Speaking ----
    /// The ID of the expression with that label (case-insensitive); -1 when there is none.
    int GetExpressionID(const std::string& label) const;
    /// Shows the expression with that ID; -1 (or an unknown ID) clears it.
    void SetExpression(int ID);
    /// Lip sync plays these mouth shapes until the line ends.
    void StartLipSync(std::vector<CharLipSyncFrame> frames);
    /// Ends talking and lip sync.
    void StopSpeaking();

    /// Records the object as held; parents it to the hand bone when there is one.
    bool HoldObject(Engine::Object* object, Hand hand);

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    HeadFacing headFacing = HeadFacing::None;
    Engine::Ref<Engine::Object> headTurnTarget;
    Engine::Vec3 headTurnTargetOffset{0, 0, 0};
    Engine::Vec2 headTurnAngles{0, 0};
    /// The yaw the head's target asks for now, radians.
    float TargetHeadYaw() const;
    /// Moves the head towards its target's angle (or back to the front), at headTurnSpeed.
    void HeadTurnUpdate();

    void BaseUpdate();
    void AnimUpdate();
    void SpeedUpdate();
    void PathUpdate();
    void MoveUpdate();
    void Decelerate();
    bool DoesExactArrivalApply() const;
    void AccurateAcc(float targetSpeed, bool canStop);
    float TargetSpeed() const;
    void SetNextNodes(bool justResumedPath);
    void TurnBeforeWalking();
    void UpdateTurningBeforeWalking();
    void ApplyRotation(const Engine::Quat& rotation);
    void ResetExactDestination() { exactDestination = defaultExactDestination; }
    bool HasExactDestination() const;
    bool Is2D() const;
    float SpeedRatio() const { return walkSpeedScale != 0 ? runSpeedScale / walkSpeedScale : 1.0f; }
    float DecelerationRate() const { return deceleration > 0 ? deceleration : acceleration; }

    Engine::Ref<Paths> activePath;
    int targetNode = 0;
    int prevNode = 0;
    Engine::Ref<Paths> lastPathActivePath;
    int lastPathTargetNode = 0;
    int lastPathPrevNode = 0;
    Engine::Ref<ActionList> nodeActionList;
    std::shared_ptr<ActionListAsset> nodeActionAsset;
    Engine::Ref<Paths> ownPath;
    std::shared_ptr<AnimEngine> animEngine;
    Engine::Vec3 initialScale{1, 1, 1};
    Engine::Ref<Engine::Rigidbody2D> rigidbody2D;
    /// Whether this frame's velocity is left to the physics step.
    bool UsesRigidbody2D() const;

    LerpUtils::FloatLerp moveSpeedLerp;
    LerpUtils::FloatLerp turnFloatLerp;
    LerpUtils::FloatLerp angleLerp;
    LerpUtils::FloatLerp newAngleLinearLerp{true};
    LerpUtils::FloatLerp exactXLerp, exactYLerp, exactZLerp;
};

} // namespace Vask
