#pragma once
// Value records and filters shared by spoken lines, the dialogue component and the speech menus.
#include <string>

namespace Vask {

enum class SpeechMenuLimit { All = 0, BlockingOnly = 1, BackgroundOnly = 2 };
enum class SpeechMenuType { All = 0, CharactersOnly = 1, NarrationOnly = 2, SpecificCharactersOnly = 3, AllExceptSpecificCharacters = 4 };
enum class SpeechProximityLimit { NoLimit = 0, LimitByDistanceToPlayer = 1, LimitByDistanceToCamera = 2 };

class Char;

/// A pause, expression change or event token inside a line, by character position.
struct SpeechGap {
    int characterIndex = 0;
    float waitTime = -1.0f;
    bool pauseIsIndefinite = false;
    int expressionID = -1;
    std::string tokenKey;
    std::string tokenValue;

    static SpeechGap TimedPause(int index, float seconds) { return {index, seconds, false, -1, {}, {}}; }
    static SpeechGap IndefinitePause(int index) { return {index, -1.0f, true, -1, {}, {}}; }
    static SpeechGap Expression(int index, int expressionID) { return {index, -1.0f, false, expressionID, {}, {}}; }
    static SpeechGap Token(int index, std::string key, std::string value) { return {index, 0.0f, false, -1, std::move(key), std::move(value)}; }

    /// Raises OnSpeechToken when this gap carries a token key.
    void CallEvent(Char* speaker, int lineID) const;
};

/// One rich-text tag kind, built from a name such as "b" or "size=".
struct RichTextTag {
    bool usesParameters = false;
    std::string openTag;
    std::string closeTag;

    explicit RichTextTag(const std::string& name);
};

/// A rich-text tag taken out of scrolling text.
struct RichTextTagInstance {
    int startIndex = 0;
    int endIndex = 0;
    std::string openText;
    std::string closeText;

    /// Both texts set and the tag closes after it opens.
    bool IsValid() const { return !openText.empty() && !closeText.empty() && endIndex > startIndex; }
};

} // namespace Vask
