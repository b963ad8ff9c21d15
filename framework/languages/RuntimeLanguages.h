#pragma once
// Translation of the framework's own texts by line ID. Language 0 is the source language; language n >= 1
// reads translation n - 1 of a line. The current language is the options' language index.
#include "engine/core/Component.h"
#include "framework/languages/LanguageLine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Asset;
class AudioClip;
class TextAsset;
} // namespace Engine

namespace Vask {

class ITranslatable;

/// Runtime translation of texts (persistent engine).
class RuntimeLanguages : public Engine::Component {
    ENGINE_TYPE(RuntimeLanguages)
public:
    std::map<int, LanguageLine> speechLinesDictionary;
    std::vector<std::string> languages;
    std::vector<bool> languageIsRightToLeft;
    std::vector<std::string> languageAudioAssetBundles;
    std::vector<std::string> languageLipsyncAssetBundles;
    std::shared_ptr<Engine::Asset> currentAudioAssetBundle;
    std::string currentAudioAssetBundleName;
    std::shared_ptr<Engine::Asset> currentLipsyncAssetBundle;
    std::string currentLipsyncAssetBundleName;
    bool isLoadingBundle = false;
    VoiceFileSettings voiceSettings;

    /// Start-up of the persistent engine: builds the tables from the speech settings.
    virtual void OnAwake();
    /// Rebuilds languages, flags, bundle names and the line table from the registry's speech settings.
    void TransferFromManager();
    /// Rebuilds everything from the given data (a source language "Original" is assumed when none is named).
    void TransferFrom(const LanguageSource& source);
    /// Reads the language fields of a speech settings text ({"languages", "languageIsRightToLeft", "lines", ...}).
    static LanguageSource ReadSpeechSettings(std::string_view jsonText, std::string_view label);

    /// The text in a language: the source text for language 0, "" for a known line without that translation.
    std::string GetTranslation(const std::string& originalText, int lineID, int language) const;
    /// All translations of a line (one per language after the first); none for an unknown line.
    std::optional<std::vector<std::string>> GetTranslations(int lineID) const;
    /// The object's text at a text index, in the current language of the options.
    std::string GetTranslatableText(const ITranslatable& translatable, int index = 0) const;

    /// Sets one translation of a known line; languageIndex must name an existing language after the first.
    void UpdateRuntimeTranslation(int lineID, int languageIndex, const std::string& text);
    /// Imports a "|"-separated table (ID in column 0) into a language, creating it when its name is new.
    void ImportRuntimeTranslation(const Engine::TextAsset* textAsset, const std::string& languageName, int newTextColumn,
                                  bool ignoreEmptyCells, bool isRTL);
    /// Adds a language at the end; every line gets an empty translation for it.
    void CreateLanguage(const std::string& languageName, bool isRTL);

    /// The stored right-to-left flag (false for an index out of range).
    bool LanguageReadsRightToLeft(int languageIndex) const;
    /// The flag of the language with that name (false when no language has it).
    bool LanguageReadsRightToLeft(std::string_view languageName) const;
    /// Index of a language by name; -1 when none.
    int LanguageIndex(std::string_view languageName) const;

    /// Every "[break]" becomes a line break.
    static std::string AddLineBreaks(std::string_view text);

    /// The voice clip of a line in the current language; null (with a warning) when it cannot be found.
    std::shared_ptr<Engine::AudioClip> GetSpeechAudioClip(int lineID, const Engine::Component* speaker = nullptr);
    /// The line's authored clip for a language (language 0: its own clip); null when none is set or found.
    std::shared_ptr<Engine::AudioClip> GetLineCustomAudioClip(int lineID, int language);
    /// Switches the voice bundles to those named for a language ("" names none).
    void LoadAssetBundle(int language);

    /// Language names; index 0 is the source language.
    const std::vector<std::string>& Languages() const { return languages; }
    /// The options' current language index (0 without options).
    static int CurrentLanguage();

private:
    const LanguageLine* FindLine(int lineID) const;
    std::shared_ptr<Engine::AudioClip> LoadClipFromResources(const std::string& path, bool warn) const;
    std::string VoiceFileName(const LanguageLine& line, const Engine::Component* speaker) const;
    std::string AutoVoicePath(const LanguageLine& line, const Engine::Component* speaker, int language) const;
};

} // namespace Vask
