// Variable formulas and text tokens, as the set-variable action and every shown text read them.
#include "framework/variables/Formula.h"
#include "framework/variables/Tokens.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Demo();
    std::string text(Fuzz::Text(data, size));
    (void)Vask::Formula::Calculate(text);
    std::string converted = Vask::Tokens::ConvertTokens(text);
    (void)Vask::Tokens::ConvertTokensForFormula(text, 1, nullptr, nullptr);
    (void)Vask::Formula::Calculate(converted);
    return 0;
}
