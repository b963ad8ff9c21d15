/*
 * Declares a logging action that keeps its authored text apart from the expanded text it prints.
 */
#pragma once
#include "framework/actions/Action.h"

#include <string>

namespace Vask {

/// "ActionList: Comment" — logs a text with its tokens expanded.
class ActionComment : public Action {
    ENGINE_TYPE(ActionComment)
public:
    enum class VaskLogType : int { No = 0, AsInfo = 1, AsWarning = 2, AsError = 3 };

    std::string commentText;
    VaskLogType vaskLogType = VaskLogType::AsInfo;

    ActionComment();

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    // Filled by AssignValues and left out of VisitFields, so it is rebuilt from commentText and
    // not stored.
    std::string convertedText;
};

} // namespace Vask
