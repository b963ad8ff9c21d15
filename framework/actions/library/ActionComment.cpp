/*
 * Expands the tokens in a note and writes it to the log at a chosen level. AssignValues stores the
 * expanded text in convertedText and Run only reads that, so AssignValues has to come first.
 */
#include "framework/actions/library/ActionComment.h"

#include "framework/core/VaskDebug.h"
#include "framework/variables/Tokens.h"

namespace Vask {

ActionComment::ActionComment()
{
    isDisplayed = true;
    category = ActionCategory::ActionList;
    title = "Comment";
    description = "Writes a note to the log.";
}

void ActionComment::AssignValues(std::vector<ActionParameter>* parameters)
{
    // With no component given, [localvar:] tokens read the current scene's locals.
    convertedText = Tokens::ConvertTokens(commentText, 0, nullptr, parameters);
}

float ActionComment::Run()
{
    // An empty result is not logged, whether the note was blank or its tokens expanded to nothing.
    if (convertedText.empty())
        return 0.0f;
    switch (vaskLogType) {
    case VaskLogType::AsInfo: VaskDebug::Log(convertedText); break;
    case VaskLogType::AsWarning: VaskDebug::LogWarning(convertedText); break;
    case VaskLogType::AsError: VaskDebug::LogError(convertedText); break;
    // VaskLogType::No ends up here, so the note stays in the action data without being logged.
    default: break;
    }
    return 0.0f;
}

void ActionComment::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("commentText", commentText);
    v.Field("vaskLogType", vaskLogType);
}

} // namespace Vask
