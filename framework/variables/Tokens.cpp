/*
 * Expands bracketed tokens by running the whole text through successive replacements, with all
 * three public functions feeding one Convert. They differ only in the language, scope and
 * parameters they pass and in whether floats are written for a formula. Each pass works on the
 * output of the one before, so a value that itself contains a token of a later kind is expanded as
 * well. Tokens whose source is absent stay in the text as they are.
 */
#include "framework/variables/Tokens.h"

#include "engine/core/Text.h"
#include "framework/actions/ActionParameter.h"
#include "framework/variables/Formula.h"
#include "framework/variables/GVar.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariableLinks.h"

namespace Vask {

namespace {

std::string ValueText(GVar& var, int languageNumber, bool forFormula)
{
    // Formula text is parsed again, so a Float takes the formula form here; an exponent would put
    // a letter and a sign in the middle of a number. Other types give the same text in both modes.
    if (forFormula && var.type == VariableType::Float)
        return Formula::FormatForFormula(var.floatVal);
    return var.GetValue(languageNumber);
}

void ReplaceGlobals(std::string& text, std::string_view marker, std::vector<GVar>& globals, int languageNumber, bool forFormula)
{
    // Leaves early so that a text without this marker does not cost one token string and one
    // search per global.
    if (text.find(marker) == std::string::npos)
        return;
    for (GVar& var : globals) {
        // The closing bracket is part of the search text, so for ID 1 "[var:1]" matches while
        // "[var:12]" is left alone.
        const std::string token = std::string(marker) + std::to_string(var.id) + "]";
        if (text.find(token) == std::string::npos)
            continue;
        // Must come before ValueText, which reads the value. Globals that the text does not
        // mention are not downloaded.
        var.Download();
        text = Engine::Text::ReplaceAll(text, token, ValueText(var, languageNumber, forFormula));
    }
}

std::string Convert(const std::string& input, int languageNumber, LocalVariables* localVariables,
                    const std::vector<ActionParameter>* parameters, bool forFormula)
{
    if (input.empty() || !VariableLinks::IsPlaying())
        return input;
    std::string text = input;
    RuntimeVariables* runtime = VariableLinks::GetRuntimeVariables();

    if (runtime) {
        ReplaceGlobals(text, "[var:", runtime->globalVars, languageNumber, forFormula);
        // The search is case-sensitive, so the second spelling needs its own pass.
        ReplaceGlobals(text, "[Var:", runtime->globalVars, languageNumber, forFormula);
    }

    if (text.find("[localvar:") != std::string::npos) {
        // An explicitly passed set wins over the scene's. With neither, the local tokens remain
        // but the parameter and custom passes still run.
        LocalVariables* locals = localVariables ? localVariables : VariableLinks::GetSceneLocalVariables();
        if (locals) {
            for (GVar& var : locals->localVars) {
                const std::string token = "[localvar:" + std::to_string(var.id) + "]";
                if (text.find(token) != std::string::npos)
                    text = Engine::Text::ReplaceAll(text, token, ValueText(var, languageNumber, forFormula));
            }
        }
    }

    if (parameters && (text.find("[param:") != std::string::npos || text.find("[paramlabel:") != std::string::npos)) {
        for (const ActionParameter& p : *parameters) {
            const std::string id = std::to_string(p.ID);
            const std::string valueToken = "[param:" + id + "]";
            if (text.find(valueToken) != std::string::npos) {
                // Follows the same rule as ValueText: only a Float parameter in a formula bypasses
                // the ordinary save text.
                const std::string value = (forFormula && p.parameterType == ParameterType::Float)
                                              ? Formula::FormatForFormula(p.floatValue)
                                              : p.GetSaveData();
                text = Engine::Text::ReplaceAll(text, valueToken, value);
            }
            const std::string labelToken = "[paramlabel:" + id + "]";
            if (text.find(labelToken) != std::string::npos)
                text = Engine::Text::ReplaceAll(text, labelToken, p.GetLabel());
        }
    }

    // Runs last, so a "[token:ID]" that arrived inside a variable or parameter value is replaced
    // too.
    if (runtime)
        text = runtime->ConvertCustomTokens(text);
    return text;
}

} // namespace

std::string Tokens::ConvertTokens(const std::string& text, int languageNumber, LocalVariables* localVariables,
                                  const std::vector<ActionParameter>* parameters)
{
    return Convert(text, languageNumber, localVariables, parameters, false);
}

std::string Tokens::ConvertTokens(const std::string& text)
{
    return Convert(text, VariableLinks::CurrentLanguage(), nullptr, nullptr, false);
}

std::string Tokens::ConvertTokensForFormula(const std::string& text, int languageNumber, LocalVariables* localVariables,
                                            const std::vector<ActionParameter>* parameters)
{
    return Convert(text, languageNumber, localVariables, parameters, true);
}

} // namespace Vask
