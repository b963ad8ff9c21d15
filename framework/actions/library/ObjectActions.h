#pragma once
// The scene-object actions: visibility and its check, presence and tag checks, parenting, adding and removing
// objects, recording a transform into a variable, teleporting, and tint maps.
#include "engine/core/Handle.h"
#include "engine/math/Vector.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/InventoryActions.h"
#include "framework/variables/VariableType.h"

namespace Engine {
class Object;
class ObjectTemplate;
} // namespace Engine

namespace Vask {

class FollowTintMap;
class Hotspot;
class TintMap;
class LocalVariables;

enum class VisState : int { Visible = 0, Invisible = 1 };
enum class CheckVisState : int { InScene = 0, InCamera = 1 };
enum class PositionRelativeTo : int {
    Nothing = 0,
    RelativeToActiveCamera = 1,
    RelativeToPlayer = 2,
    RelativeToSceneObject = 3,
    EnteredValue = 4,
    VectorVariable = 5
};
enum class TintMapMethod : int { ChangeTintMap = 0, ChangeIntensity = 1 };

/// "Object: Visibility" — shows or hides an object's renderers.
class ActionVisible : public Action {
    ENGINE_TYPE(ActionVisible)
public:
    Engine::Ref<Engine::Object> obToAffect;
    int constantID = 0;
    int parameterID = -1;
    bool affectChildren = false;
    VisState visState = VisState::Visible;

    ActionVisible();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObToAffect;
};

/// "Object: Check visibility" — renderer enabled, or seen by a camera.
class ActionVisibleCheck : public ActionCheck {
    ENGINE_TYPE(ActionVisibleCheck)
public:
    Engine::Ref<Engine::Object> obToAffect;
    int constantID = 0;
    int parameterID = -1;
    CheckVisState checkVisState = CheckVisState::InScene;

    ActionVisibleCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObToAffect;
};

/// "Object: Check presence" — the object exists and is active in the scene.
class ActionObjectCheck : public ActionCheck {
    ENGINE_TYPE(ActionObjectCheck)
public:
    Engine::Ref<Engine::Object> gameObject;
    int constantID = 0;
    int parameterID = -1;

    ActionObjectCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeGameObject;
};

/// "Object: Check tag" — the object's tag is one of a ";"-separated list.
class ActionTagCheck : public ActionCheck {
    ENGINE_TYPE(ActionTagCheck)
public:
    Engine::Ref<Engine::Object> objectToCheck;
    int objectToCheckConstantID = 0;
    int objectToCheckParameterID = -1;
    std::string tagsToCheck;
    int tagsToCheckParameterID = -1;

    ActionTagCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeObjectToCheck;
};

/// "Object: Set parent" — attaches an object to a parent or detaches it.
class ActionParent : public Action {
    ENGINE_TYPE(ActionParent)
public:
    enum class ParentAction : int { SetParent = 0, ClearParent = 1 };

    ParentAction parentAction = ParentAction::SetParent;
    Engine::Ref<Engine::Object> parentTransform;
    int parentTransformID = 0;
    int parentTransformParameterID = -1;
    Engine::Ref<Engine::Object> obToAffect;
    int obToAffectID = 0;
    int obToAffectParameterID = -1;
    bool isPlayer = false;
    bool setPosition = false;
    Engine::Vec3 newPosition{0, 0, 0};
    bool setRotation = false;
    Engine::Vec3 newRotation{0, 0, 0};

    ActionParent();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Object> runtimeParent, runtimeObToAffect;
};

/// "Object: Add or remove" — creates an object from a template, deletes one, or swaps one for a new copy.
class ActionInstantiate : public Action {
    ENGINE_TYPE(ActionInstantiate)
public:
    /// The template copied by Add and Replace.
    std::shared_ptr<Engine::ObjectTemplate> targetObject;
    /// The object Remove deletes.
    Engine::Ref<Engine::Object> gameObject;
    int constantID = 0;
    int parameterID = -1;
    Engine::Ref<Engine::Object> replaceGameObject;
    int replaceConstantID = 0;
    int replaceParameterID = -1;
    InvAction invAction = InvAction::Add;
    PositionRelativeTo positionRelativeTo = PositionRelativeTo::Nothing;
    Engine::Ref<Engine::Object> relativeGameObject;
    int relativeGameObjectID = 0;
    int relativeGameObjectParameterID = -1;
    Engine::Vec3 relativeVector{0, 0, 0};
    int relativeVectorParameterID = -1;
    int vectorVarID = 0;
    int vectorVarParameterID = -1;
    VariableLocation variableLocation = VariableLocation::Global;

    ActionInstantiate();
    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The object the last Add or Replace made (null before).
    Engine::Object* Spawned() const { return spawned.Get(); }

private:
    Engine::Object* MakeCopy(const Engine::Vec3* position, const Engine::Quat* rotation);
    /// An active object in the scene with the template's constant ID (null when none or the template has none).
    Engine::Object* PresentCopy() const;
    LocalVariables* localVariables = nullptr;
    Engine::Ref<Engine::Object> runtimeObject, runtimeReplace, runtimeRelative;
    Engine::Ref<Engine::Object> spawned;
};

/// "Object: Record transform" — an object's position, rotation or scale into a Vector3 variable.
class ActionTransformRecord : public Action {
    ENGINE_TYPE(ActionTransformRecord)
public:
    enum class TransformRecordType : int { Position = 0, Rotation = 1, Scale = 2 };
    enum class TransformLocation : int { Global = 0, Local = 1 };

    Engine::Ref<Engine::Object> obToRead;
    int constantID = 0;
    int parameterID = -1;
    bool isPlayer = false;
    TransformRecordType transformRecordType = TransformRecordType::Position;
    TransformLocation transformLocation = TransformLocation::Global;
    VariableLocation variableLocation = VariableLocation::Global;
    int variableID = 0;
    int variableParameterID = -1;

    ActionTransformRecord();
    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    LocalVariables* localVariables = nullptr;
    Engine::Ref<Engine::Object> runtimeObToRead;
};

/// "Object: Teleport" — puts a character or object at a marker, optionally offset.
class ActionTeleport : public Action {
    ENGINE_TYPE(ActionTeleport)
public:
    Engine::Ref<Engine::Object> obToMove;
    int obToMoveID = 0;
    int obToMoveParameterID = -1;
    bool isPlayer = false;
    Engine::Ref<Engine::Object> teleporter;
    int markerID = 0;
    int markerParameterID = -1;
    PositionRelativeTo positionRelativeTo = PositionRelativeTo::Nothing;
    Engine::Ref<Engine::Object> relativeGameObject;
    int relativeGameObjectID = 0;
    int relativeGameObjectParameterID = -1;
    Engine::Vec3 relativeVector{0, 0, 0};
    int relativeVectorParameterID = -1;
    int vectorVarID = 0;
    int vectorVarParameterID = -1;
    VariableLocation variableLocation = VariableLocation::Global;
    bool copyRotation = false;
    bool recalculateActivePathFind = false;
    bool snapCamera = false;

    ActionTeleport();
    void AssignParentList(ActionList* list) override;
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    LocalVariables* localVariables = nullptr;
    Engine::Ref<Engine::Object> runtimeObToMove, runtimeTeleporter, runtimeRelative;
};

/// "Object: Change Tint map" — the map or intensity of a tint follower.
class ActionTintMap : public Action {
    ENGINE_TYPE(ActionTintMap)
public:
    Engine::Ref<FollowTintMap> followTintMap;
    int followTintMapConstantID = 0;
    int followTintMapParameterID = -1;
    bool isPlayer = false;
    TintMapMethod tintMapMethod = TintMapMethod::ChangeTintMap;
    float newIntensity = 1;
    bool isInstant = true;
    float timeToChange = 0;
    bool followDefault = false;
    Engine::Ref<TintMap> newTintMap;
    int newTintMapConstantID = 0;
    int newTintMapParameterID = -1;

    ActionTintMap();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<FollowTintMap> runtimeFollower;
    Engine::Ref<TintMap> runtimeTintMap;
};

/// "Hotspot: Rename" — a hotspot's display name.
class ActionRename : public Action {
    ENGINE_TYPE(ActionRename)
public:
    Engine::Ref<Hotspot> hotspot;
    int constantID = 0;
    int parameterID = -1;
    std::string newName;
    int lineID = -1;

    ActionRename();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    std::string GetTranslatableString(int index) const { (void)index; return newName; }
    int GetTranslationID(int index) const { (void)index; return lineID; }

private:
    Engine::Ref<Hotspot> runtimeHotspot;
};

/// Offset p in the frame of `frame` (right × x + up × y + forward × z from its position).
Engine::Vec3 PositionInFrame(const Engine::Object& frame, const Engine::Vec3& p);

/// Registers the scene-object actions (idempotent).
void RegisterObjectActions();

} // namespace Vask
