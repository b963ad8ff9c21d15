#pragma once
// One live spoken line: its processed text, gaps, scrolling, timing and skip rules.
#include "engine/core/Handle.h"
#include "framework/dialogue/SpeechTypes.h"
#include "framework/variables/RuntimeVariables.h"

#include <string>
#include <vector>

namespace Engine {
class AudioSource;
}

namespace Vask {

class Char;
class Dialog;
class Menu;
class SpeechManager;

class Speech {
public:
    SpeechLog log;
    std::string displayText;
    bool isBackground = false;
    bool isAlive = false;
    bool hasAudio = false;
    bool continueFromSpeech = false;
    int gapIndex = -1;
    int continueIndex = -1;
    std::vector<SpeechGap> speechGaps;
    float endTime = 0.0f;
    float continueTime = 0.0f;
    float minSkipTime = 0.0f;
    bool preventSkipping = false;
    bool usingRichText = false;
    Engine::Ref<Char> speaker;
    bool isSkippable = false;
    bool pauseGap = false;
    bool holdForever = false;
    float scrollAmount = 0.0f;
    float pauseEndTime = 0.0f;
    bool pauseIsIndefinite = false;
    Engine::Ref<Engine::AudioSource> audioSource;
    bool isRTL = false;
    std::vector<RichTextTagInstance> richTextTagInstances;
    int currentCharIndex = 0;
    float minDisplayTime = 0.0f;

    /// Builds and starts a line (narration when speaker is null).
    Speech(Dialog& dialog, Char* speaker, const std::string& message, int lineID, const std::string& language, bool isBackground,
           bool noAnimation, bool preventSkipping);

    /// Skip input for this frame; called while the line is alive.
    void UpdateInput();
    /// Countdown, scrolling and gaps for this frame.
    void UpdateDisplay();
    /// Ends the line (a line held forever only lets its script go on).
    void EndMessage(bool forceOff);
    /// Whether this line passes a menu's filters.
    bool HasConditions(SpeechMenuLimit limit, SpeechMenuType type, const std::string& limitToCharacters,
                       SpeechProximityLimit proximityLimit, float proximityDistance) const;
    /// The filters of a menu; false for no menu.
    bool MenuCanShow(const Menu* menu) const;
    /// The speaker's display name in a language; "" for narration.
    std::string GetSpeaker(int languageNumber = 0) const;
    Char* GetSpeakingCharacter() const { return speaker.Get(); }
    bool IsPaused() const { return pauseGap; }
    bool IsBackgroundSpeech() const { return isBackground; }
    /// A voiced background line of another character goes silent.
    void EndBackgroundSpeechAudio(Char* newSpeaker);
    /// Re-applies the voice volume from the speech volume option.
    void UpdateVolume();
    /// The voice clip is still audible.
    bool IsVoicePlaying() const;
    /// Started without a speaker.
    bool IsNarration() const { return !hadSpeaker; }
    bool IsScrolling() const { return canScroll && scrollAmount < 1.0f; }

    const std::string& FullText() const { return log.fullText; }
    const std::string& SpeakerName() const { return log.speakerName; }
    int LineID() const { return log.lineID; }

    // Text processing, usable on their own.
    /// Number of characters, token prefixes not counted.
    static int GetLengthWithoutRichText(const std::u32string& text);
    /// Takes pauses, expressions, continue points and event tokens out of the text.
    std::u32string DetermineGaps(std::u32string text);
    /// Takes rich-text tags out of the text, remembering where they were.
    std::u32string DetermineRichTextTags(std::u32string text, const std::vector<std::string>& tagNames);
    /// The text revealed at a character index, with rich-text tags kept intact.
    std::string GetTextPortion(int index) const;

private:
    /// A non-scrolling line reaches a pause at its next gap in this frame's display step.
    bool PausesThisFrame() const;
    Dialog* dialog = nullptr;
    std::u32string text;
    bool canScroll = false;
    bool hadSpeaker = false;

    const SpeechManager* Settings() const;
    bool SkipSpeechInput() const;
    void ResetClick() const;
    void SetPauseGap();
    void EndPause();
    void StopScrolling();
    void ExtendTime();
    void CorrectPreviousGaps(int position, int length);
    int Length() const { return static_cast<int>(text.size()); }
    float ScreenTimeFactor() const;
    void RaiseScroll(int which) const;
    void PlayVoice(int lineID);
};

} // namespace Vask
