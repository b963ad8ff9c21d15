/*
 * Supplies the default behaviour of an action and the helpers that derived kinds build on. Once
 * Run reports that it is done, End asks GenerateActionEnd for the outcome, which turns a jump
 * target into an index in the running sequence. The Assign helpers choose between a list parameter
 * and the action's own field. VisitFields is the one field list behind loading, storing and
 * CloneAction, so a member it leaves out is lost in all three unless it is carried over by hand.
 * Jumps depend on positions, so VisitActions keeps a place for entries it cannot create.
 */
#include "framework/actions/Action.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionsManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/ConstantID.h"
#include "framework/variables/Tokens.h"

#include <map>

namespace Vask {

Action::Action()
{
    // The marker is -10 rather than -1 because -1 is the ordinary "no index" value of skipAction
    // and would not tell the two states apart.
    lastResult.skipAction = kNeverEnded;
}

Action::~Action() = default;

float Action::Run()
{
    return 0.0f;
}

void Action::Skip()
{
    // The returned wait time is dropped, so a kind that needs several Run calls to finish has to
    // override this to reach its end state in one go.
    Run();
}

ActionEnd Action::End(const ActionSequence& actions)
{
    return GenerateActionEnd(endAction, linkedAsset, linkedCutscene.Get(), skipAction, skipActionActual, actions);
}

void Action::AssignParentList(ActionList*) {}

void Action::AssignValues(std::vector<ActionParameter>*)
{
    // A kind that overrides the overload with parameters replaces this forwarding, so its plain
    // AssignValues() is then reached only if it calls it itself.
    AssignValues();
}

void Action::AssignValues() {}

void Action::Reset(ActionList*)
{
    isRunning = false;
}

void Action::SetLastResult(const ActionEnd& end)
{
    lastResult = end;
}

void Action::PrintComment(ActionList* list)
{
    if (!showComment || comment.empty())
        return;
    // Parameters count only while the list has them switched on; otherwise tokens are expanded
    // without them, even if the list still holds some.
    std::vector<ActionParameter>* params = list && list->useParameters ? &list->parameters : nullptr;
    std::string text = Tokens::ConvertTokens(comment, 0, nullptr, params);
    int index = list ? IndexOfAction(list->actions, this) : -1;
    std::string listName = list ? list->Name() : std::string();
    VaskDebug::Log(text + "\n(From Action '(" + std::to_string(index) + ") " + GetLabel() + "' in ActionList '" + listName + "')",
                   list ? &list->GetObject() : nullptr);
}

std::string Action::GetLabel() const
{
    if (ActionsManager* m = KickStarter::actionsManager())
        return m->GetActionTypeLabel(*this);
    return std::string(CategoryName(category)) + ": " + title;
}

// Only the fields that belong to the chosen result are filled. Continue and Stop leave skipAction
// at -1 and the links empty.
ActionEnd Action::GenerateActionEnd(ResultAction result, const std::shared_ptr<ActionListAsset>& asset, Cutscene* cutscene, int skip,
                                    const std::shared_ptr<Action>& skipActual, const ActionSequence& actions) const
{
    ActionEnd end;
    end.resultAction = result;
    if (result == ResultAction::Skip) {
        // The target's identity comes first because indices shift when the sequence is edited.
        // With skip = 4 and the target now at index 6, the result is 6; if the target is gone, it
        // is 4; with no target and skip = -1, it is 0, the first action.
        int actual = skipActual ? IndexOfAction(actions, skipActual.get()) : -1;
        if (actual >= 0)
            end.skipAction = actual;
        else if (skip != -1)
            end.skipAction = skip;
        else
            end.skipAction = 0;
        end.skipActionActual = skipActual;
    } else if (result == ResultAction::RunCutscene) {
        end.linkedAsset = asset;
        end.linkedCutscene = cutscene;
    }
    return end;
}

ActionEnd Action::GenerateStopActionEnd() const
{
    ActionEnd end;
    end.resultAction = ResultAction::Stop;
    return end;
}

// Runtime state (isRunning, lastResult) stays out, as do category, title, description, isAssetFile
// and skipActionActual, which CloneAction copies itself. Derived kinds call this first and then
// add their own fields.
void Action::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("id", id);
    v.Field("isDisplayed", isDisplayed);
    v.Field("showComment", showComment);
    v.Field("comment", comment);
    v.Field("showOutputSockets", showOutputSockets);
    v.Field("numSockets", numSockets);
    v.Field("willWait", willWait);
    v.Field("endAction", endAction);
    v.Field("skipAction", skipAction);
    v.Field("linkedCutscene", linkedCutscene);
    v.Field("linkedAsset", linkedAsset);
    v.Field("isEnabled", isEnabled);
    v.Field("isMarked", isMarked);
    v.Field("isBreakPoint", isBreakPoint);
    v.Field("nodeHeight", nodeHeight);
}

ActionParameter* Action::GetParameterWithID(std::vector<ActionParameter>* parameters, int id)
{
    // The namespace must be spelled out: inside the class the bare name finds this same method,
    // which would call itself without end.
    return Vask::GetParameterWithID(parameters, id);
}

std::string Action::AssignString(std::vector<ActionParameter>* parameters, int parameterID, const std::string& field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    // A parameter with the right ID but another type is ignored and the field is used. The other
    // typed helpers follow the same pattern.
    return p && p->parameterType == ParameterType::String ? p->stringValue : field;
}

BoolValue Action::AssignBoolean(std::vector<ActionParameter>* parameters, int parameterID, BoolValue field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    // Booleans are kept in intValue, where 1 alone means true; a stored 0 or 2 both give False.
    if (p && p->parameterType == ParameterType::Boolean)
        return p->intValue == 1 ? BoolValue::True : BoolValue::False;
    return field;
}

int Action::AssignInteger(std::vector<ActionParameter>* parameters, int parameterID, int field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    return p && p->parameterType == ParameterType::Integer ? p->intValue : field;
}

float Action::AssignFloat(std::vector<ActionParameter>* parameters, int parameterID, float field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    return p && p->parameterType == ParameterType::Float ? p->floatValue : field;
}

Engine::Vec3 Action::AssignVector3(std::vector<ActionParameter>* parameters, int parameterID, const Engine::Vec3& field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    return p && p->parameterType == ParameterType::Vector3 ? p->vector3Value : field;
}

int Action::AssignVariableID(std::vector<ActionParameter>* parameters, int parameterID, int field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    // Global and local variable parameters are both accepted, and only the ID is returned, so the
    // caller must know which of the two sets it refers to.
    if (p && (p->parameterType == ParameterType::GlobalVariable || p->parameterType == ParameterType::LocalVariable))
        return p->intValue;
    return field;
}

int Action::AssignInvItemID(std::vector<ActionParameter>* parameters, int parameterID, int field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    return p && p->parameterType == ParameterType::InventoryItem ? p->intValue : field;
}

Engine::Object* Action::AssignFile(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Engine::Object* field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    // A SceneObject parameter settles the result by itself: its constant ID is tried first, then
    // its direct reference. If both fail the result is null, and neither constantID nor field is
    // consulted. An ID of 0 means none is set.
    if (p && p->parameterType == ParameterType::SceneObject) {
        if (p->intValue != 0)
            if (Engine::Object* o = ConstantID::FindObject(p->intValue))
                return o;
        return p->sceneObject.Get();
    }
    return AssignFile(constantID, field);
}

Engine::Object* Action::AssignFileTransform(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Engine::Object* field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    if (p && p->parameterType == ParameterType::SceneObject) {
        if (p->intValue != 0)
            if (Engine::Object* o = ConstantID::FindObject(p->intValue))
                return o;
        // Unlike AssignFile, the set field comes before the parameter's own reference. If the
        // parameter's ID 12 finds nothing, a non-null field is returned, and sceneObject is used
        // only when field is null.
        if (field)
            return field;
        return p->sceneObject.Get();
    }
    return AssignFile(constantID, field);
}

Engine::Object* Action::AssignFile(int constantID, Engine::Object* field)
{
    // An ID that finds nothing falls back to the field, so a direct reference still works when the
    // lookup fails.
    if (constantID != 0)
        if (Engine::Object* o = ConstantID::FindObject(constantID))
            return o;
    return field;
}

std::shared_ptr<Engine::Asset> Action::AssignObject(std::vector<ActionParameter>* parameters, int parameterID,
                                                    const std::shared_ptr<Engine::Asset>& field)
{
    ActionParameter* p = GetParameterWithID(parameters, parameterID);
    return p && p->parameterType == ParameterType::AssetObject ? p->objectValue : field;
}

namespace {

/// Keeps object identities while an action is written out and read back.
class IdentityRefs : public Engine::ObjectRefResolver {
public:
    // An object's ID is its position here, so entries must not be removed or reordered between
    // writing and reading. Objects A, B, A are written as 0, 1, 0; null gets an entry like any
    // other and reads back as null.
    std::vector<Engine::Object*> objects;
    int64_t ToId(Engine::Object* o) override
    {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == o)
                return static_cast<int64_t>(i);
        objects.push_back(o);
        return static_cast<int64_t>(objects.size() - 1);
    }
    Engine::Object* FromId(int64_t id) override
    {
        return id >= 0 && static_cast<size_t>(id) < objects.size() ? objects[static_cast<size_t>(id)] : nullptr;
    }
};

} // namespace

// Copies by writing the fields to JSON and reading them into a new object of the same registered
// kind. The copy keeps its constructed isRunning and lastResult, so it counts as never having
// ended.
std::shared_ptr<Action> CloneAction(const Action* action)
{
    if (!action)
        return nullptr;
    auto made = Engine::TypeRegistry::Instance().CreateAs<Action>(action->TypeName());
    if (!made) {
        VaskDebug::LogWarning("Cannot copy the Action '" + action->GetLabel() + "' because its kind \"" + std::string(action->TypeName()) +
                              "\" is not registered.");
        return nullptr;
    }
    // VisitFields is not const because the same function also reads; here it only writes, so the
    // source is not meant to change.
    Action& src = const_cast<Action&>(*action);
    IdentityRefs refs;
    std::string text = Engine::WriteJsonFields([&](Engine::FieldVisitor& v) { src.VisitFields(v); }, &refs);
    // The same resolver must serve both passes, since the IDs in the text mean nothing outside its
    // object list.
    Engine::ReadJsonFields(text, "copy of " + std::string(action->TypeName()), [&](Engine::FieldVisitor& v) { made->VisitFields(v); }, &refs,
                           false);
    made->category = action->category;
    made->title = action->title;
    made->description = action->description;
    // The jump target is shared, not cloned: the copy still points at the action the original
    // pointed at. In a sequence made of copies that target is not found by identity, and the
    // stored index decides.
    made->skipActionActual = action->skipActionActual;
    made->isAssetFile = action->isAssetFile;
    return std::shared_ptr<Action>(made.release());
}

void VisitActions(Engine::FieldVisitor& v, std::string_view name, ActionSequence& actions)
{
    // Stored as a list of typed values ({"$type": "ActionPause", ...}); null entries stay null.
    std::vector<std::unique_ptr<Action>> typed;
    if (v.IsReading()) {
        size_t count = 0;
        if (!v.BeginArray(name, count))
            return;
        // Entries gather in a separate sequence that replaces the old one only at the end; when
        // the array cannot be opened, the caller's actions stay as they were.
        ActionSequence read;
        read.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            std::string typeName;
            std::shared_ptr<Action> action;
            if (v.BeginTyped({}, typeName)) {
                action = Engine::TypeRegistry::Instance().CreateAs<Action>(typeName);
                if (action) {
                    action->VisitFields(v);
                } else {
                    // Its place is kept: later actions keep their indices and the list runs past it.
                    v.ReportError("unknown type \"" + typeName + "\"; it does nothing and the list goes on");
                    auto unknown = std::make_shared<ActionUnknown>();
                    unknown->unknownType = typeName;
                    action = std::move(unknown);
                }
                // An entry that was opened must be closed for unknown kinds too, or the visitor
                // would not move on to the next one properly.
                v.EndTyped();
            }
            // An entry that cannot be opened as a typed value is added as null, so later indices
            // do not move.
            read.push_back(std::move(action));
        }
        v.EndArray();
        actions = std::move(read);
        return;
    }
    // Writing and inspecting borrow the shared actions for the duration of the call.
    typed.resize(actions.size());
    for (size_t i = 0; i < actions.size(); ++i)
        typed[i].reset(actions[i].get());
    v.Field(name, typed);
    // Ownership has to be given up before typed goes out of scope, or its unique_ptrs would delete
    // actions that the shared pointers still own.
    for (auto& t : typed)
        (void)t.release();
}

void ActionUnknown::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("unknownType", unknownType);
}

int IndexOfAction(const ActionSequence& actions, const Action* action)
{
    // Sequences may hold null entries, so without this test a null query would match the first of
    // them instead of giving -1.
    if (!action)
        return -1;
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].get() == action)
            return static_cast<int>(i);
    return -1;
}

} // namespace Vask
