#pragma once
#include "framework/actions/Action.h"

namespace Vask {

/// An action with a true and a false outcome.
class ActionCheck : public Action {
public:
    ResultAction resultActionTrue = ResultAction::Continue;
    int skipActionTrue = -1;
    std::shared_ptr<Action> skipActionTrueActual;
    Engine::Ref<Cutscene> linkedCutsceneTrue;
    std::shared_ptr<ActionListAsset> linkedAssetTrue;
    ResultAction resultActionFail = ResultAction::Stop;
    int skipActionFail = -1;
    std::shared_ptr<Action> skipActionFailActual;
    Engine::Ref<Cutscene> linkedCutsceneFail;
    std::shared_ptr<ActionListAsset> linkedAssetFail;

    ActionCheck();
    std::string_view TypeName() const override { return "ActionCheck"; }
    bool IsCheck() const override { return true; }

    /// Base: false.
    virtual bool CheckCondition();
    /// ProcessResult(CheckCondition(), actions).
    ActionEnd End(const ActionSequence& actions) override;
    /// The true or false outcome, by the rules of Action::End.
    ActionEnd ProcessResult(bool result, const ActionSequence& actions) const;

    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
