/*
 * Implements actions that show, test, parent, create, delete, move, tint and rename scene objects.
 * An action is used in a fixed order: AssignParentList, where overridden, stores the list's local
 * variables, AssignValues turns references, constant IDs and parameters into runtime handles, and
 * then Run or CheckCondition works on those handles. A missing subject is not an error: Run
 * returns 0, which ends the action, and a check returns false. Only a timed tint change returns a
 * non-zero wait and expects a second Run call. Add and Teleport share the helpers that pick a
 * reference frame and read an offset variable.
 */
#include "framework/actions/library/ObjectActions.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/camera/LimitVisibility.h"
#include "framework/camera/MainCamera.h"
#include "framework/camera/_Camera.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/characters/TintMap.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/ConstantID.h"
#include "framework/save/RememberTransform.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/variables/GVar.h"

namespace Vask {

using WorldSupport::ObjectOf;

namespace {

// Accepts a null object, so one null result covers both "no object" and "no renderer".
Engine::RendererComponent* RendererOf(Engine::Object* o) { return o ? o->GetComponent<Engine::RendererComponent>() : nullptr; }

/// The vector variable's value (a local one only outside asset lists); zero when missing.
Engine::Vec3 VectorVariable(int id, VariableLocation location, LocalVariables* locals, bool isAssetFile)
{
    GVar* var = LibrarySupport::FindVariable(id, location, locals, isAssetFile);
    return var ? var->vector3Val : Engine::Vec3{0, 0, 0};
}

/// The frame an offset is measured in: the main camera, the player, or the chosen object.
Engine::Object* ReferenceFrame(PositionRelativeTo relativeTo, Engine::Object* relative)
{
    // Null comes back for Nothing, EnteredValue and VectorVariable, and also for a scene object
    // that was never resolved. Callers test the frame first and then the two value modes, so an
    // unresolved scene object ends up applying no offset at all.
    switch (relativeTo) {
    case PositionRelativeTo::RelativeToActiveCamera: return ObjectOf(KickStarter::mainCamera());
    case PositionRelativeTo::RelativeToPlayer: return ObjectOf(KickStarter::player());
    case PositionRelativeTo::RelativeToSceneObject: return relative;
    default: return nullptr;
    }
}

} // namespace

// Treats p as an offset along the frame's own axes, starting from its position; the frame's scale
// is not read. An unrotated frame at (10, 0, 0) with p = (1, 2, 3) gives (11, 2, 3). Once the
// frame is turned, the same p follows its turned axes.
Engine::Vec3 PositionInFrame(const Engine::Object& frame, const Engine::Vec3& p)
{
    // The terms must stay paired as z with Forward, x with Right and y with Up;
    // ActionTeleport::Run spells out the same pairing for its own offset, so a change of axis
    // convention has to be made in both places.
    const Engine::Transform& t = frame.transform;
    return t.GetPosition() + t.Forward() * p.z + t.Right() * p.x + t.Up() * p.y;
}

// ---------------------------------------------------------------- Visibility

ActionVisible::ActionVisible()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Visibility";
    description = "Hides or shows an object.";
}

// Base fields are visited first, then this action's own under fixed names. The runtime handle is
// left out because AssignValues fills it again before a run. The other VisitFields methods below
// follow the same pattern, so a new setting must be added there as well as in the header.
void ActionVisible::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("obToAffect", obToAffect);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("affectChildren", affectChildren);
    v.Field("visState", visState);
}

void ActionVisible::AssignValues(std::vector<ActionParameter>* parameters)
{
    // The result goes into a separate runtime handle, so the authored obToAffect stays unchanged
    // and can be resolved afresh when the parameters differ next time.
    runtimeObToAffect = AssignFile(parameters, parameterID, constantID, obToAffect.Get());
}

// Works only on the handle left by AssignValues; before that call the handle is empty and the
// action does nothing.
float ActionVisible::Run()
{
    Engine::Object* o = runtimeObToAffect.Get();
    if (!o)
        return 0.0f;
    bool visible = visState == VisState::Visible;
    // An object with LimitVisibility has its lock flag set instead of its renderer switched. The
    // flag has the opposite sense to visible: showing the object clears the lock, hiding it sets
    // the lock.
    if (LimitVisibility* limit = o->GetComponent<LimitVisibility>())
        limit->isLockedOff = !visible;
    else if (Engine::RendererComponent* renderer = RendererOf(o))
        renderer->SetEnabled(visible);
    // This pass comes on top of the branch above and sets renderers directly, without looking for
    // a LimitVisibility on the children.
    if (affectChildren)
        for (Engine::RendererComponent* r : o->GetComponentsInChildren<Engine::RendererComponent>(true))
            r->SetEnabled(visible);
    return 0.0f;
}

// ---------------------------------------------------------------- Check visibility

ActionVisibleCheck::ActionVisibleCheck()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Check visibility";
    description = "Checks the visibility of a GameObject.";
}

void ActionVisibleCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("obToAffect", obToAffect);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("checkVisState", checkVisState);
}

void ActionVisibleCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObToAffect = AssignFile(parameters, parameterID, constantID, obToAffect.Get());
}

// A missing object and an object without a renderer both count as not visible, but only the second
// logs a warning, since it points to a setup mistake rather than an absent object.
bool ActionVisibleCheck::CheckCondition()
{
    Engine::Object* o = runtimeObToAffect.Get();
    if (!o)
        return false;
    Engine::RendererComponent* renderer = RendererOf(o);
    if (!renderer) {
        VaskDebug::LogWarning("Cannot check visibility of " + o->name + " as it has no renderer component");
        return false;
    }
    // InCamera asks the renderer whether it is being seen, while InScene asks only whether it is
    // switched on. An enabled renderer outside the view therefore passes InScene and can fail
    // InCamera.
    if (checkVisState == CheckVisState::InCamera)
        return renderer->IsVisible();
    return renderer->IsEnabled();
}

// ---------------------------------------------------------------- Check presence

ActionObjectCheck::ActionObjectCheck()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Check presence";
    description = "Checks if a GameObject is present within the scene.";
}

void ActionObjectCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("gameObject", gameObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
}

void ActionObjectCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeGameObject = AssignFile(parameters, parameterID, constantID, gameObject.Get());
}

// ActiveInHierarchy also takes the parents into account, so an object that is switched on itself
// but sits under an inactive parent counts as not present.
bool ActionObjectCheck::CheckCondition()
{
    Engine::Object* o = runtimeGameObject.Get();
    return o && o->ActiveInHierarchy();
}

// ---------------------------------------------------------------- Check tag

ActionTagCheck::ActionTagCheck()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Check tag";
    description = "This action checks which tag has been assigned to a given GameObject.";
}

void ActionTagCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("objectToCheck", objectToCheck);
    v.Field("objectToCheckConstantID", objectToCheckConstantID);
    v.Field("objectToCheckParameterID", objectToCheckParameterID);
    v.Field("tagsToCheck", tagsToCheck);
    v.Field("tagsToCheckParameterID", tagsToCheckParameterID);
}

void ActionTagCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObjectToCheck = AssignFile(parameters, objectToCheckParameterID, objectToCheckConstantID, objectToCheck.Get());
    // The result is written back to the field itself, so CheckCondition sees the text chosen for
    // this run, and the delimiters it adds land in the same string.
    tagsToCheck = AssignString(parameters, tagsToCheckParameterID, tagsToCheck);
}

// Wraps both the list and the tag in semicolons and then searches once. The list "Door;Key"
// becomes ";Door;Key;", so the tag "Key" is found as ";Key;", while "Ke" gives ";Ke;" and does not
// match. The comparison is case-sensitive, and spaces around a name count as part of it.
bool ActionTagCheck::CheckCondition()
{
    Engine::Object* o = runtimeObjectToCheck.Get();
    // The empty test must come before front() and back(), which are undefined on an empty string.
    if (!o || tagsToCheck.empty())
        return false;
    // Delimiting both ends lets one substring test match whole names only.
    if (tagsToCheck.front() != ';')
        tagsToCheck.insert(tagsToCheck.begin(), ';');
    // Both delimiters are added only when absent, so a repeated check on the same string leaves it
    // unchanged instead of growing it.
    if (tagsToCheck.back() != ';')
        tagsToCheck.push_back(';');
    return tagsToCheck.find(";" + o->tag + ";") != std::string::npos;
}

// ---------------------------------------------------------------- Set parent

ActionParent::ActionParent()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Set parent";
    description = "Parent one GameObject to another. Can also set the child's local position and rotation.";
}

void ActionParent::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("parentAction", parentAction);
    v.Field("parentTransform", parentTransform);
    v.Field("parentTransformID", parentTransformID);
    v.Field("parentTransformParameterID", parentTransformParameterID);
    v.Field("obToAffect", obToAffect);
    v.Field("obToAffectID", obToAffectID);
    v.Field("obToAffectParameterID", obToAffectParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("setPosition", setPosition);
    v.Field("newPosition", newPosition);
    v.Field("setRotation", setRotation);
    v.Field("newRotation", newRotation);
}

void ActionParent::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeParent = AssignFile(parameters, parentTransformParameterID, parentTransformID, parentTransform.Get());
    // The child goes through WorldSupport::Subject because isPlayer takes part in choosing it; the
    // parent has no such flag and is resolved with plain AssignFile.
    runtimeObToAffect = WorldSupport::Subject(parameters, obToAffectParameterID, obToAffectID, obToAffect.Get(), isPlayer);
}

float ActionParent::Run()
{
    Engine::Object* o = runtimeObToAffect.Get();
    if (!o)
        return 0.0f;
    // Clearing needs no parent handle, so it is handled before the parent is looked at. The
    // setPosition and setRotation options are not applied on this path.
    if (parentAction == ParentAction::ClearParent) {
        o->SetParent(nullptr);
        return 0.0f;
    }
    Engine::Object* parent = runtimeParent.Get();
    // Stopping here matters because SetParent(nullptr) means detach: passing on an unresolved
    // parent would silently remove the object from its present one.
    if (!parent)
        return 0.0f;
    // Attach first, because the values below are local and must be measured against the new
    // parent. With an unrotated, unscaled parent at (10, 0, 0), a newPosition of (1, 0, 0) puts
    // the child at (11, 0, 0) in the world.
    o->SetParent(parent);
    if (setPosition)
        o->transform.SetLocalPosition(newPosition);
    if (setRotation) {
        // newRotation is a direction to look along, not a set of angles: (0, 0, 1) faces along z,
        // and (0, 90, 0) faces straight up rather than turning by 90. A zero vector has no
        // direction, so the local rotation is reset to identity instead.
        if (newRotation.SqrMagnitude() == 0.0f) {
            VaskDebug::LogWarning("Set parent: cannot look along a zero direction; " + o->name + " keeps no rotation.");
            o->transform.SetLocalRotation(Engine::Quat::Identity());
        } else {
            o->transform.SetLocalRotation(Engine::Quat::LookRotation(newRotation));
        }
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Add or remove

ActionInstantiate::ActionInstantiate()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Add or remove";
    description = "Instantiates or deletes GameObjects within the current scene.";
}

void ActionInstantiate::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("targetObject", targetObject);
    v.Field("gameObject", gameObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("replaceGameObject", replaceGameObject);
    v.Field("replaceConstantID", replaceConstantID);
    v.Field("replaceParameterID", replaceParameterID);
    v.Field("invAction", invAction);
    v.Field("positionRelativeTo", positionRelativeTo);
    v.Field("relativeGameObject", relativeGameObject);
    v.Field("relativeGameObjectID", relativeGameObjectID);
    v.Field("relativeGameObjectParameterID", relativeGameObjectParameterID);
    v.Field("relativeVector", relativeVector);
    v.Field("relativeVectorParameterID", relativeVectorParameterID);
    v.Field("vectorVarID", vectorVarID);
    v.Field("vectorVarParameterID", vectorVarParameterID);
    v.Field("variableLocation", variableLocation);
}

// The stored pointer is used only when the offset comes from a variable. It is not owned here and
// stays null until this is called.
void ActionInstantiate::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionInstantiate::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObject = AssignFile(parameters, parameterID, constantID, gameObject.Get());
    runtimeReplace = AssignFile(parameters, replaceParameterID, replaceConstantID, replaceGameObject.Get());
    runtimeRelative = AssignFile(parameters, relativeGameObjectParameterID, relativeGameObjectID, relativeGameObject.Get());
    relativeVector = AssignVector3(parameters, relativeVectorParameterID, relativeVector);
    // The offset variable's ID can itself come from a parameter. Only the ID is settled here; the
    // value is read in Run, so changes made to the variable in between are picked up.
    vectorVarID = AssignVariableID(parameters, vectorVarParameterID, vectorVarID);
}

// Looks for the template's constant ID in the scene, with 0 meaning that the template has none.
// Without an ID no duplicate can be recognised, so Add then makes a new copy on each run. An
// inactive match is treated as absent.
Engine::Object* ActionInstantiate::PresentCopy() const
{
    int id = targetObject ? WorldSupport::TemplateConstantID(*targetObject) : 0;
    Engine::Object* o = id != 0 ? ConstantID::FindObject(id) : nullptr;
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

// Shared by Add and Replace. A null position or rotation leaves the matching optional empty, so
// Add passes neither and places the copy afterwards, while Replace passes both. It returns null
// when there is no world or template, or when instantiation fails, and spawned then still refers
// to the previous copy.
Engine::Object* ActionInstantiate::MakeCopy(const Engine::Vec3* position, const Engine::Quat* rotation)
{
    Engine::World* world = Engine::World::Current();
    if (!world || !targetObject)
        return nullptr;
    std::optional<Engine::Vec3> p;
    std::optional<Engine::Quat> r;
    if (position)
        p = *position;
    if (rotation)
        r = *rotation;
    Engine::Object* copy = world->Instantiate(*targetObject, p, r);
    if (!copy)
        return nullptr;
    copy->name = targetObject->name;
    // The copy must exist and carry its name before its RememberTransform is told about the spawn.
    // In Add this happens before the final position is set.
    if (RememberTransform* remember = copy->GetComponent<RememberTransform>())
        remember->OnSpawn();
    // Navigation-mesh collisions are set to be ignored again after the spawn, as the new object
    // was not there for an earlier call.
    if (StateHandler* state = KickStarter::stateHandler())
        state->IgnoreNavMeshCollisions();
    spawned = copy;
    return copy;
}

// Add, Remove and Replace each check their own inputs, and an early return leaves the scene as it
// was.
float ActionInstantiate::Run()
{
    switch (invAction) {
    case InvAction::Add: {
        if (!targetObject)
            return 0.0f;
        if (Engine::Object* present = PresentCopy()) {
            RememberTransform* remember = present->GetComponent<RememberTransform>();
            // A second copy is allowed only when the present object has a RememberTransform that
            // saves its scene presence and has a non-zero linkedTemplateID. If one of these is
            // missing, the object counts as unique and Add is refused.
            if (!remember || !remember->saveScenePresence || remember->linkedTemplateID == 0) {
                VaskDebug::LogWarning(targetObject->name + " won't be instantiated, as it is already present in the scene.");
                return 0.0f;
            }
        }
        Engine::Object* copy = MakeCopy(nullptr, nullptr);
        if (!copy)
            return 0.0f;
        // With no placement passed to MakeCopy, these values are the copy's starting placement,
        // and the chosen mode then builds on them.
        Engine::Vec3 p = copy->transform.GetPosition();
        Engine::Vec3 euler = copy->transform.GetEulerAngles();
        if (Engine::Object* frame = ReferenceFrame(positionRelativeTo, runtimeRelative.Get())) {
            // The copy's own position serves as the offset inside the frame, and relativeVector is
            // not used in this branch. A copy starting at (1, 0, 0) with an unrotated player at
            // (5, 0, 0) ends at (6, 0, 0).
            p = PositionInFrame(*frame, p);
            euler = frame->transform.GetEulerAngles() + euler;
        } else if (positionRelativeTo == PositionRelativeTo::EnteredValue) {
            // The entered vector is added along the world axes: a start of (1, 0, 0) and an entry
            // of (2, 0, 3) give (3, 0, 3). Rotation is left alone here and in the variable mode.
            p = p + relativeVector;
        } else if (positionRelativeTo == PositionRelativeTo::VectorVariable) {
            p = p + VectorVariable(vectorVarID, variableLocation, localVariables, isAssetFile);
        }
        copy->transform.SetPosition(p);
        copy->transform.SetEulerAngles(euler);
        break;
    }
    case InvAction::Remove:
        // Deletion is handed to the SceneChanger as a request instead of being done on the spot.
        // With no SceneChanger, or no resolved object, nothing is removed.
        if (Engine::Object* o = runtimeObject.Get())
            if (SceneChanger* changer = KickStarter::sceneChanger())
                changer->ScheduleForDeletion(o);
        break;
    case InvAction::Replace: {
        Engine::Object* old = runtimeReplace.Get();
        if (!old) {
            VaskDebug::LogWarning("Cannot perform swap because the object to remove was not found in the scene.");
            return 0.0f;
        }
        if (!targetObject)
            return 0.0f;
        // Tested before anything is deleted, so a refused swap keeps the old object. An active
        // object with the template's ID blocks the swap, including the old object itself, and
        // Add's exception for remembered objects does not apply here.
        if (PresentCopy()) {
            VaskDebug::Log(targetObject->name + " won't be instantiated, as it is already present in the scene.");
            return 0.0f;
        }
        // Position and rotation are read before the old object is scheduled for deletion, so the
        // copy takes its place without relying on an object that is on its way out.
        Engine::Vec3 p = old->transform.GetPosition();
        Engine::Quat r = old->transform.GetRotation();
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->ScheduleForDeletion(old);
        MakeCopy(&p, &r);
        break;
    }
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Record transform

ActionTransformRecord::ActionTransformRecord()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Record transform";
    description = "Records the transform values of a GameObject.";
}

void ActionTransformRecord::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("obToRead", obToRead);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("transformRecordType", transformRecordType);
    v.Field("transformLocation", transformLocation);
    v.Field("variableLocation", variableLocation);
    v.Field("variableID", variableID);
    v.Field("variableParameterID", variableParameterID);
}

void ActionTransformRecord::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionTransformRecord::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObToRead = WorldSupport::Subject(parameters, parameterID, constantID, obToRead.Get(), isPlayer);
    variableID = AssignVariableID(parameters, variableParameterID, variableID);
}

float ActionTransformRecord::Run()
{
    Engine::Object* o = runtimeObToRead.Get();
    // A local variable is out of reach of an asset list.
    if (!o || (isAssetFile && variableLocation == VariableLocation::Local))
        return 0.0f;
    // Looked up at run time by the ID from AssignValues. A variable that is missing or not of type
    // Vector3 is left untouched, and the action ends without a message.
    GVar* var = LibrarySupport::FindVariable(variableID, variableLocation, localVariables, isAssetFile);
    if (!var || var->type != VariableType::Vector3)
        return 0.0f;
    const Engine::Transform& t = o->transform;
    bool global = transformLocation == TransformLocation::Global;
    Engine::Vec3 value;
    // Global values are read in world space, and local ones are relative to the parent. Rotation
    // is stored as Euler angles, which is not the form ActionParent::newRotation takes, since that
    // field holds a look direction.
    switch (transformRecordType) {
    case TransformRecordType::Position: value = global ? t.GetPosition() : t.LocalPosition(); break;
    case TransformRecordType::Rotation: value = global ? t.GetEulerAngles() : t.GetLocalEulerAngles(); break;
    case TransformRecordType::Scale: value = global ? t.GetLossyScale() : t.LocalScale(); break;
    }
    var->SetVector3Value(value);
    return 0.0f;
}

// ---------------------------------------------------------------- Teleport

ActionTeleport::ActionTeleport()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Teleport";
    description = "Moves a GameObject to a Marker instantly.";
}

void ActionTeleport::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("obToMove", obToMove);
    v.Field("obToMoveID", obToMoveID);
    v.Field("obToMoveParameterID", obToMoveParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("teleporter", teleporter);
    v.Field("markerID", markerID);
    v.Field("markerParameterID", markerParameterID);
    v.Field("positionRelativeTo", positionRelativeTo);
    v.Field("relativeGameObject", relativeGameObject);
    v.Field("relativeGameObjectID", relativeGameObjectID);
    v.Field("relativeGameObjectParameterID", relativeGameObjectParameterID);
    v.Field("relativeVector", relativeVector);
    v.Field("relativeVectorParameterID", relativeVectorParameterID);
    v.Field("vectorVarID", vectorVarID);
    v.Field("vectorVarParameterID", vectorVarParameterID);
    v.Field("variableLocation", variableLocation);
    v.Field("copyRotation", copyRotation);
    v.Field("recalculateActivePathFind", recalculateActivePathFind);
    v.Field("snapCamera", snapCamera);
}

void ActionTeleport::AssignParentList(ActionList* list) { localVariables = LibrarySupport::LocalVariablesFor(list); }

void ActionTeleport::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeObToMove = WorldSupport::Subject(parameters, obToMoveParameterID, obToMoveID, obToMove.Get(), isPlayer);
    runtimeTeleporter = AssignFile(parameters, markerParameterID, markerID, teleporter.Get());
    runtimeRelative = AssignFile(parameters, relativeGameObjectParameterID, relativeGameObjectID, relativeGameObject.Get());
    relativeVector = AssignVector3(parameters, relativeVectorParameterID, relativeVector);
    vectorVarID = AssignVariableID(parameters, vectorVarParameterID, vectorVarID);
}

// Starts from the marker's position, adds the offset for the chosen mode, then moves the subject.
// Both subject and marker are required; the offset is optional, and an unresolved frame adds
// nothing.
float ActionTeleport::Run()
{
    Engine::Object* o = runtimeObToMove.Get();
    Engine::Object* marker = runtimeTeleporter.Get();
    if (!o || !marker)
        return 0.0f;
    Engine::Vec3 position = marker->transform.GetPosition();
    if (Engine::Object* frame = ReferenceFrame(positionRelativeTo, runtimeRelative.Get())) {
        const Engine::Transform& t = frame->transform;
        // Only the frame's axes are used, not its position, because the offset starts at the
        // marker; that is why PositionInFrame does not fit here. With a marker at (5, 0, 0), an
        // unrotated frame anywhere and an offset of (2, 0, 0), the target is (7, 0, 0).
        position = position + t.Right() * relativeVector.x + t.Up() * relativeVector.y + t.Forward() * relativeVector.z;
    } else if (positionRelativeTo == PositionRelativeTo::EnteredValue) {
        position = position + relativeVector;
    } else if (positionRelativeTo == PositionRelativeTo::VectorVariable) {
        position = position + VectorVariable(vectorVarID, variableLocation, localVariables, isAssetFile);
    }
    Engine::Quat rotation = marker->transform.GetRotation();
    // Characters are moved through their own methods, and other objects by writing the transform
    // directly.
    if (Char* character = WorldSupport::CharacterOf(o)) {
        // Halt comes before the move, so the character's current movement is stopped before it is
        // placed at the new position.
        character->Halt();
        // A character takes a facing direction rather than a full rotation, so the marker's
        // rotation is applied to the z axis to get its forward vector. An unrotated marker gives
        // (0, 0, 1).
        if (copyRotation)
            character->SetLookDirection(rotation * Engine::Vec3{0, 0, 1}, true);
        character->Teleport(position, recalculateActivePathFind);
    } else {
        o->transform.SetPosition(position);
        if (copyRotation)
            o->transform.SetRotation(rotation);
    }
    // Snapping happens after the move, so the camera jumps to the player's new position. It
    // applies only when isPlayer is set and the attached camera targets the player; otherwise the
    // camera is left alone.
    if (snapCamera && isPlayer)
        if (MainCamera* main = KickStarter::mainCamera())
            if (_Camera* camera = main->attachedCamera.Get())
                if (camera->targetIsPlayer)
                    camera->MoveCameraInstant();
    return 0.0f;
}

// ---------------------------------------------------------------- Tint map

ActionTintMap::ActionTintMap()
{
    isDisplayed = true;
    category = ActionCategory::Object;
    title = "Change Tint map";
    description = "Changes which Tint map a FollowTintMap component uses, and the intensity of the effect.";
}

void ActionTintMap::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("followTintMap", followTintMap);
    v.Field("followTintMapConstantID", followTintMapConstantID);
    v.Field("followTintMapParameterID", followTintMapParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("tintMapMethod", tintMapMethod);
    v.Field("newIntensity", newIntensity);
    v.Field("isInstant", isInstant);
    v.Field("timeToChange", timeToChange);
    v.Field("followDefault", followDefault);
    v.Field("newTintMap", newTintMap);
    v.Field("newTintMapConstantID", newTintMapConstantID);
    v.Field("newTintMapParameterID", newTintMapParameterID);
}

void ActionTintMap::AssignValues(std::vector<ActionParameter>* parameters)
{
    // For the player the follower is searched for among the children, since it belongs on the
    // sprite child; for another object it must be on the resolved object itself. The warning is
    // given only when a player exists but has no follower.
    if (isPlayer) {
        Player* player = KickStarter::player();
        runtimeFollower = player ? player->GetObject().GetComponentInChildren<FollowTintMap>(true) : nullptr;
        if (player && !runtimeFollower)
            VaskDebug::LogWarning("Could not find a FollowTintMap component on the Player - be sure to place one on the sprite child.");
    } else {
        Engine::Object* o = AssignFile(parameters, followTintMapParameterID, followTintMapConstantID, ObjectOf(followTintMap.Get()));
        runtimeFollower = o ? o->GetComponent<FollowTintMap>() : nullptr;
    }
    // The map is resolved even when only the intensity will change; Run reads it only for
    // ChangeTintMap without followDefault.
    Engine::Object* map = AssignFile(parameters, newTintMapParameterID, newTintMapConstantID, ObjectOf(newTintMap.Get()));
    runtimeTintMap = map ? map->GetComponent<TintMap>() : nullptr;
}

// Changing the map finishes in one call. Changing the intensity may take two: with timeToChange =
// 2 and willWait set, the first call starts the change and returns 2, and the second clears
// isRunning and returns 0.
float ActionTintMap::Run()
{
    FollowTintMap* follower = runtimeFollower.Get();
    if (!follower)
        return 0.0f;
    if (tintMapMethod == TintMapMethod::ChangeTintMap) {
        if (followDefault) {
            // The follower's settings are changed before ResetTintMap, so the reset works with the
            // new choice. A missing map returns earlier, leaving both the settings and the current
            // tint as they were.
            follower->useDefaultTintMap = true;
        } else if (!runtimeTintMap) {
            VaskDebug::LogWarning("Could not change " + follower->GetObject().name + " - no alternative provided!");
            return 0.0f;
        } else {
            follower->useDefaultTintMap = false;
            follower->tintMap = runtimeTintMap;
        }
        follower->ResetTintMap();
        return 0.0f;
    }
    // A zero or negative time is treated as instant, so the timed path below has only positive
    // durations to return as a wait.
    if (isInstant || timeToChange <= 0) {
        follower->SetIntensity(newIntensity, 0);
        return 0.0f;
    }
    // The known-time form: the second call ends the wait.
    if (isRunning) {
        isRunning = false;
        return 0.0f;
    }
    follower->SetIntensity(newIntensity, timeToChange);
    // Without willWait the list moves on at once while the follower carries on with its timed
    // change. isRunning stays false, so the next Run starts a new change instead of ending a wait.
    if (!willWait)
        return 0.0f;
    isRunning = true;
    return timeToChange;
}

// ---------------------------------------------------------------- Hotspot rename

ActionRename::ActionRename()
{
    isDisplayed = true;
    // Grouped under Hotspot in the category, although it is registered together with the object
    // actions.
    category = ActionCategory::Hotspot;
    title = "Rename";
    description = "Renames a Hotspot, or an NPC with a Hotspot component.";
}

void ActionRename::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("hotspot", hotspot);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("newName", newName);
    v.Field("lineID", lineID);
}

void ActionRename::AssignValues(std::vector<ActionParameter>* parameters)
{
    Engine::Object* o = AssignFile(parameters, parameterID, constantID, ObjectOf(hotspot.Get()));
    // The reference is turned into its object first and the Hotspot fetched from that, so a
    // constant ID or parameter that names an NPC works as long as the NPC has a Hotspot component.
    runtimeHotspot = o ? o->GetComponent<Hotspot>() : nullptr;
}

float ActionRename::Run()
{
    // An empty newName keeps the current name instead of blanking it. The lineID goes along with
    // the text, so the two must be kept in step.
    if (Hotspot* h = runtimeHotspot.Get(); h && !newName.empty())
        h->SetName(newName, lineID);
    return 0.0f;
}

// Repeated calls are harmless because a function-local flag remembers the first one. A new action
// in this group needs its own line here as well as its class.
void RegisterObjectActions()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a call made while they are in progress would return at
    // once.
    done = true;
    RegisterAction<ActionVisible>();
    RegisterAction<ActionVisibleCheck>();
    RegisterAction<ActionObjectCheck>();
    RegisterAction<ActionTagCheck>();
    RegisterAction<ActionParent>();
    RegisterAction<ActionInstantiate>();
    RegisterAction<ActionTransformRecord>();
    RegisterAction<ActionTeleport>();
    RegisterAction<ActionTintMap>();
    RegisterAction<ActionRename>();
}

} // namespace Vask
