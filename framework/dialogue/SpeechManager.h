#pragma once
// Speech settings and authored lines (manager asset).
#include "engine/core/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Vask {

enum class LipSyncMode { Off = 0, FromSpeechText = 1, ReadPamelaFile = 2, ReadSapiFile = 3, ReadPapagayoFile = 4, FaceFX = 5, Salsa2D = 6, RogoLipSync = 7 };
enum class LipSyncOutput { Portrait = 0, PortraitAndGameObject = 1, GameObjectTexture = 2 };

/// One authored line, looked up by ID.
struct SpeechLine {
    bool isPlayer = false;
    int lineID = -1;
    std::string scene;
    std::string owner;
    std::string text;
    std::string description;
    int textType = 0;
    std::vector<std::string> translationText;
    std::shared_ptr<Engine::AudioClip> customAudioClip;
    std::string customLipsyncFile;
    std::vector<std::shared_ptr<Engine::AudioClip>> customTranslationAudioClips;
    std::vector<std::string> customTranslationLipsyncFiles;
    int tagID = 0;
    bool gotCommentFromDescription = false;

    void VisitFields(Engine::FieldVisitor& v);
};

/// A category lines can be tagged with.
struct SpeechTag {
    int ID = 0;
    std::string label;
    void VisitFields(Engine::FieldVisitor& v);
};

/// Mouth shape of one phoneme group for lip sync.
struct LipSyncShape {
    int frame = 0;
    float timeIndex = 0.0f;
};

class SpeechManager : public Engine::Asset {
    ENGINE_TYPE(SpeechManager)
public:
    bool scrollSubtitles = true;
    bool scrollNarration = false;
    float textScrollSpeed = 50.0f;
    std::shared_ptr<Engine::AudioClip> textScrollCLip;
    std::shared_ptr<Engine::AudioClip> narrationTextScrollCLip;
    bool playScrollAudioEveryCharacter = true;
    bool displayForever = false;
    bool displayNarrationForever = false;
    bool playAnimationForever = true;
    bool canSkipWithMouseClicks = true;
    float minimumDisplayTime = 1.0f;
    float screenTimeFactor = 0.1f;
    bool allowSpeechSkipping = false;
    bool allowGameplaySpeechSkipping = false;
    float skipThresholdTime = 0.0f;
    bool endScrollBeforeSkip = false;
    bool scrollingTextFactorsLength = false;
    bool searchAudioFiles = true;
    bool autoNameSpeechFiles = false;
    std::string autoSpeechFolder = "Speech";
    std::string autoLipsyncFolder = "Lipsync";
    bool translateAudio = true;
    bool fallbackAudio = false;
    bool placeAudioInSubfolders = false;
    bool usePlayerRealName = false;
    bool separateSharedPlayerAudio = false;
    bool forceSubtitles = true;
    /// A dialogue-line label keeps the last text after its line ends.
    bool keepTextInBuffer = false;
    bool relegateBackgroundSpeechAudio = false;
    bool separateLines = false;
    float separateLinePause = 1.0f;
    bool resetExpressionsEachLine = true;
    std::vector<SpeechLine> lines;
    std::vector<SpeechTag> speechTags;
    std::vector<std::string> languages;
    std::vector<bool> languageIsRightToLeft;
    LipSyncMode lipSyncMode = LipSyncMode::Off;
    LipSyncOutput lipSyncOutput = LipSyncOutput::Portrait;
    std::vector<std::string> phonemes;
    float lipSyncSpeed = 1.0f;
    float sfxDucking = 0.0f;
    float musicDucking = 0.0f;

    void VisitFields(Engine::FieldVisitor& v) override;

    /// Lines are handed to a lip-sync system outside the framework (FaceFX, Salsa2D, RogoLipSync).
    bool UsesExternalLipSync() const;
    /// The authored line with this ID; null when none.
    const SpeechLine* GetLine(int lineID) const;
    /// The line's text in a language (0 = base); the base text when no translation exists.
    std::string GetLineText(int lineID, int language) const;
    /// Whether a language reads right to left.
    bool LanguageIsRightToLeft(int language) const;
    /// The language's name; "" for the base language or an unknown index.
    std::string GetLanguageName(int language) const;
};

} // namespace Vask
