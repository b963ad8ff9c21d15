#pragma once
// One step of an action list. Every kind is a registered class (kind name = class name) that declares its
// fields once in VisitFields; the runner (ActionList) calls Run until it reports done, then End.
//
//   class ActionPause : public Action {
//       ENGINE_TYPE(ActionPause)
//   public:
//       float timeToPause = 0;
//       int parameterID = -1;
//       void VisitFields(Engine::FieldVisitor& v) override { Action::VisitFields(v); v.Field("timeToPause", timeToPause); ... }
//       float Run() override;
//   };
//   Vask::RegisterAction<ActionPause>();
#include "engine/core/Handle.h"
#include "engine/core/Serialize.h"
#include "engine/math/Vector.h"
#include "framework/actions/ActionCategory.h"
#include "framework/actions/ActionEnd.h"
#include "framework/actions/ActionParameter.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
class Asset;
} // namespace Engine

namespace Vask {

class ActionList;
class Cutscene;
class ActionListAsset;

using ActionSequence = std::vector<std::shared_ptr<Action>>;

/// Value of skipAction in lastResult for an action that has never ended normally.
constexpr int kNeverEnded = -10;

class Action : public Engine::Serializable {
public:
    int id = 0;
    ActionCategory category = ActionCategory::Custom;
    std::string title;
    std::string description;
    bool isDisplayed = false;
    bool showComment = false;
    std::string comment;
    bool showOutputSockets = true;
    /// 1 for plain actions, 2 for checks, any number for multiple checks.
    int numSockets = 1;
    bool willWait = false;
    /// Run-time: the action asks to be called again.
    bool isRunning = false;
    /// Outcome of the last normal run; skipAction == kNeverEnded until then.
    ActionEnd lastResult;
    ResultAction endAction = ResultAction::Continue;
    int skipAction = -1;
    std::shared_ptr<Action> skipActionActual;
    Engine::Ref<Cutscene> linkedCutscene;
    std::shared_ptr<ActionListAsset> linkedAsset;
    bool isEnabled = true;
    bool isAssetFile = false;
    bool isMarked = false;
    bool isBreakPoint = false;
    int nodeHeight = 0;

    Action();
    ~Action() override;
    std::string_view TypeName() const override { return "Action"; }

    /// Performs the action: 0 = done, > 0 = call again after that many seconds, < 0 = call again at the end of the frame.
    virtual float Run();
    /// Applies the end effect at once (a list being skipped). Base: Run once.
    virtual void Skip();
    /// The outcome, given the list's actions.
    virtual ActionEnd End(const ActionSequence& actions);
    /// Told which list runs it.
    virtual void AssignParentList(ActionList* list);
    /// Resolves parameter-linked fields (parameters null when the list has none). Base forwards to AssignValues().
    virtual void AssignValues(std::vector<ActionParameter>* parameters);
    virtual void AssignValues();
    /// Clears isRunning.
    virtual void Reset(ActionList* list);
    virtual void SetLastResult(const ActionEnd& end);

    /// True for kinds that start several branches at once; the runner then follows every outcome of Ends.
    virtual bool RunsInParallel() const { return false; }
    /// Every outcome of a parallel kind (skip targets resolved).
    virtual std::vector<ActionEnd> Ends(const ActionSequence& actions, bool doSkip) { return {End(actions)}; }
    /// Told whether the calling list is skippable (kinds that start other lists).
    virtual void SetCallerSkippable(bool skippable) {}
    /// Checks follow their stored branch while a list is skipped.
    virtual bool IsCheck() const { return false; }

    /// The value Run returns to be polled again at the next resume point.
    float defaultPauseTime() const { return -1.0f; }

    /// Logs the comment (tokens expanded) when showComment is set.
    void PrintComment(ActionList* list);
    /// "Category: Title" from the actions manager's catalogue, else from the action itself.
    std::string GetLabel() const;

    ActionEnd GenerateActionEnd(ResultAction result, const std::shared_ptr<ActionListAsset>& asset, Cutscene* cutscene,
                                int skip, const std::shared_ptr<Action>& skipActual, const ActionSequence& actions) const;
    ActionEnd GenerateStopActionEnd() const;

    void VisitFields(Engine::FieldVisitor& v) override;

    // Parameter resolution: each returns the parameter's value when one of the matching type has that ID, else the field.
    static std::string AssignString(std::vector<ActionParameter>* parameters, int parameterID, const std::string& field);
    static BoolValue AssignBoolean(std::vector<ActionParameter>* parameters, int parameterID, BoolValue field);
    static int AssignInteger(std::vector<ActionParameter>* parameters, int parameterID, int field);
    static float AssignFloat(std::vector<ActionParameter>* parameters, int parameterID, float field);
    static Engine::Vec3 AssignVector3(std::vector<ActionParameter>* parameters, int parameterID, const Engine::Vec3& field);
    static int AssignVariableID(std::vector<ActionParameter>* parameters, int parameterID, int field);
    static int AssignInvItemID(std::vector<ActionParameter>* parameters, int parameterID, int field);
    /// Scene object: a SceneObject parameter wins, then the object with the constant ID, then the field.
    static Engine::Object* AssignFile(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Engine::Object* field);
    /// Transform form: keeps the set field when the parameter's constant ID finds nothing, before the parameter's object.
    static Engine::Object* AssignFileTransform(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Engine::Object* field);
    static Engine::Object* AssignFile(int constantID, Engine::Object* field);
    static std::shared_ptr<Engine::Asset> AssignObject(std::vector<ActionParameter>* parameters, int parameterID,
                                                       const std::shared_ptr<Engine::Asset>& field);
    static ActionParameter* GetParameterWithID(std::vector<ActionParameter>* parameters, int id);
};

/// Stands in for an action whose kind is not registered, so that the actions after it keep their indices (and
/// skip targets their meaning) and still run: it does nothing and continues.
class ActionUnknown : public Action {
    ENGINE_TYPE(ActionUnknown)
public:
    /// The kind named in the data.
    std::string unknownType;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers an action kind under its class name.
template <class T>
void RegisterAction()
{
    Engine::TypeRegistry::Instance().Register<T>();
}

/// A fresh copy of an action (same kind, same declared fields); null for null.
std::shared_ptr<Action> CloneAction(const Action* action);

/// Reads and writes an action sequence as [{"$type": "ActionPause", ...}, null, ...].
void VisitActions(Engine::FieldVisitor& v, std::string_view name, ActionSequence& actions);

/// Index of an action in a sequence, -1 when absent.
int IndexOfAction(const ActionSequence& actions, const Action* action);

} // namespace Vask
