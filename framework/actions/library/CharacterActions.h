/*
 * Declares six commands that share one shape: public settings, an AssignValues override that takes
 * the parameter list, and private runtime references that hold the objects a run works on.
 * AssignValues has to come before Run, because it is the step that receives the parameters. Four
 * of the commands also override Skip, while following and renaming rely on the version in Action.
 * Char, NPC and Paths are only forward-declared here, so code that uses their members needs their
 * own headers.
 */
#pragma once
// The character commands: walk a node path, walk to a marker, face an object or a direction, follow another
// character, and rename a character.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/characters/CharTypes.h"

namespace Engine {
class Object;
}

namespace Vask {

class Char;
class NPC;
class Paths;

/// "Character: Move along path".
class ActionCharMove : public Action {
    ENGINE_TYPE(ActionCharMove)
public:
    // The numbers are written out so that reordering the entries cannot change the integer behind
    // a choice.
    enum class MovePathMethod : int { MoveOnNewPath = 0, StopMoving = 1, ResumeLastSetPath = 2 };

    Engine::Ref<Char> charToMove;
    int charToMoveID = 0;
    int charToMoveParameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Paths> movePath;
    int movePathID = 0;
    int movePathParameterID = -1;
    MovePathMethod movePathMethod = MovePathMethod::MoveOnNewPath;
    bool doTeleport = false;
    bool startRandom = false;
    bool stopInstantly = false;
    bool doStop = false;

    ActionCharMove();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    // Held apart from charToMove and movePath, so the objects found for a run need not overwrite
    // the authored references.
    Engine::Ref<Char> runtimeChar;
    Engine::Ref<Paths> runtimePath;
};

/// "Character: Move to point" — walks or runs to a marker, pathfinding when asked.
class ActionCharPathFind : public Action {
    ENGINE_TYPE(ActionCharPathFind)
public:
    // A choice between two outcomes once maxTime has passed: being placed at the marker, or
    // staying wherever the walk had got to.
    enum class OnReachTimeLimit : int { TeleportToDestination = 0, StopMoving = 1 };

    Engine::Ref<Char> charToMove;
    int charToMoveID = 0;
    int charToMoveParameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Engine::Object> marker;
    int markerID = 0;
    int markerParameterID = -1;
    PathSpeed speed = PathSpeed::Walk;
    bool pathFind = true;
    bool doFloat = false;
    // Off by default, so the ten seconds in maxTime are only a starting value until a limit is
    // asked for.
    bool doTimeLimit = false;
    /// Seconds of game time before onReachTimeLimit applies.
    float maxTime = 10;
    OnReachTimeLimit onReachTimeLimit = OnReachTimeLimit::TeleportToDestination;

    ActionCharPathFind();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Char> runtimeChar;
    Engine::Ref<Engine::Object> runtimeMarker;
    // A member rather than a local, so it survives between calls to Run. A double keeps short
    // intervals exact late in a session: near 100000 seconds a float can only step by about 0.008.
    double startTime = 0;
};

/// "Character: Face object".
class ActionCharFace : public Action {
    ENGINE_TYPE(ActionCharFace)
public:
    Engine::Ref<Char> charToMove;
    int charToMoveID = 0;
    int charToMoveParameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Engine::Object> faceObject;
    int faceObjectID = 0;
    int faceObjectParameterID = -1;
    bool facePlayer = false;
    CharFaceType faceType = CharFaceType::Body;
    bool isInstant = false;
    bool copyRotation = false;
    bool lookUpDown = false;
    bool stopLooking = false;
    bool lookAtHead = false;

    ActionCharFace();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    /// Starts the turn; false when there is nothing to turn.
    bool StartTurn(bool instant);
    Engine::Ref<Char> runtimeChar;
    Engine::Ref<Engine::Object> runtimeFaceObject;
};

/// "Character: Face direction".
class ActionCharFaceDirection : public Action {
    ENGINE_TYPE(ActionCharFaceDirection)
public:
    Engine::Ref<Char> charToMove;
    int charToMoveID = 0;
    int charToMoveParameterID = -1;
    bool isPlayer = false;
    CharDirection direction = CharDirection::Down;
    bool isInstant = false;

    ActionCharFaceDirection();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The look vector for a direction, from the main camera's axes (up lowered by nothing, right by 0.01).
    static Engine::Vec3 LookVector(CharDirection direction);

private:
    bool StartTurn(bool instant);
    Engine::Ref<Char> runtimeChar;
};

/// "Character: NPC follow".
class ActionCharFollow : public Action {
    ENGINE_TYPE(ActionCharFollow)
public:
    enum class FollowType : int { StartFollowing = 0, StopFollowing = 1 };

    // The follower must be an NPC, whereas the target below may be any Char.
    Engine::Ref<NPC> npcToMove;
    int npcToMoveID = 0;
    int npcToMoveParameterID = -1;
    Engine::Ref<Char> charToFollow;
    int charToFollowID = 0;
    int charToFollowParameterID = -1;
    bool followPlayer = false;
    FollowType followType = FollowType::StartFollowing;
    /// Seconds between re-plans.
    float updateFrequency = 2;
    float followDistance = 1;
    float followDistanceMax = 15;
    bool faceWhenIdle = false;
    bool randomDirection = false;

    ActionCharFollow();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<NPC> runtimeNPC;
    Engine::Ref<Char> runtimeTarget;
};

/// "Character: Rename".
class ActionCharRename : public Action {
    ENGINE_TYPE(ActionCharRename)
public:
    Engine::Ref<Char> _char;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    std::string newName;
    int lineID = -1;

    ActionCharRename();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    // This command has a single translatable text, so index is ignored here and in
    // GetTranslationID; both describe the same line whatever number is passed. The cast to void
    // only silences the unused-parameter warning.
    std::string GetTranslatableString(int index) const { (void)index; return newName; }
    int GetTranslationID(int index) const { (void)index; return lineID; }

private:
    Engine::Ref<Char> runtimeChar;
};

/// Registers the character commands (idempotent).
void RegisterCharacterActions();

} // namespace Vask
