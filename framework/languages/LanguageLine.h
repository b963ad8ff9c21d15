#pragma once
// The part of a speech line that translation and voice lookup need, as the speech settings author it.
#include <string>
#include <vector>

namespace Vask {

/// One authored line: its source text and one translation (and voice file) per language after the first.
struct LanguageLine {
    int lineID = -1;
    bool isPlayer = false;
    std::string owner;
    std::string text;
    /// Translation for language n >= 1 is element n - 1.
    std::vector<std::string> translationText;
    std::string customAudioClip;
    std::string customLipsyncFile;
    std::vector<std::string> customTranslationAudioClips;
    std::vector<std::string> customTranslationLipsyncFiles;
};

/// How voice files are named and found (speech settings).
struct VoiceFileSettings {
    bool autoNameSpeechFiles = false;
    std::string autoSpeechFolder = "Speech/";
    bool translateAudio = true;
    bool fallbackAudio = false;
    bool placeAudioInSubfolders = false;
    bool usePlayerRealName = false;
    bool separateSharedPlayerAudio = false;
};

/// Everything the languages component copies from the speech settings.
struct LanguageSource {
    std::vector<std::string> languages;
    std::vector<bool> languageIsRightToLeft;
    std::vector<std::string> languageAudioAssetBundles;
    std::vector<std::string> languageLipsyncAssetBundles;
    std::vector<LanguageLine> lines;
    VoiceFileSettings voice;
};

} // namespace Vask
