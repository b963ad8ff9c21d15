#pragma once
// Text tokens: "[var:ID]", "[Var:ID]", "[localvar:ID]", "[param:ID]", "[paramlabel:ID]" and "[token:ID]"
// are replaced by values wherever the framework shows or logs text.
#include <string>
#include <vector>

namespace Vask {

class LocalVariables;
class ActionParameter;

class Tokens {
public:
    /// Replaces the tokens in order (globals, locals, parameters, custom tokens); unknown IDs stay as written.
    /// Nothing is replaced unless the game is playing. Null localVariables means the current scene's.
    static std::string ConvertTokens(const std::string& text, int languageNumber, LocalVariables* localVariables,
                                     const std::vector<ActionParameter>* parameters);
    /// The same with the current language, the current scene's locals and no parameters.
    static std::string ConvertTokens(const std::string& text);
    /// For formulas: as ConvertTokens, but floats are written as plain digits (no exponent to split).
    static std::string ConvertTokensForFormula(const std::string& text, int languageNumber, LocalVariables* localVariables,
                                               const std::vector<ActionParameter>* parameters);
};

} // namespace Vask
