// What a character does while it speaks: talking, expressions and lip sync.
#include "framework/characters/Char.h"

#include <algorithm>
#include <cctype>

namespace Vask {

namespace {

bool SameLabel(const std::string& a, const std::string& b)
{
    // The length test comes first because std::equal reads as many characters from b as a holds.
    // The unsigned char parameters keep negative values out of std::tolower, where they are
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

int Char::GetExpressionID(const std::string& label) const
{
    // If two expressions share a label, the first in the list wins.
    for (const Expression& expression : expressions)
        if (SameLabel(expression.label, label))
            return expression.ID;
    return -1;
}

void Char::SetExpression(int ID)
{
    // Cleared before the search, so an ID that matches nothing leaves -1 behind.
    currentExpressionID = -1;
    for (const Expression& expression : expressions)
        if (expression.ID == ID)
            currentExpressionID = ID;
}

void Char::StartLipSync(std::vector<CharLipSyncFrame> frames)
{
    lipSyncFrames = std::move(frames);
    isLipSyncing = true;
}

void Char::StopSpeaking()
{
    isTalking = false;
    isLipSyncing = false;
    lipSyncFrames.clear();
}

} // namespace Vask
