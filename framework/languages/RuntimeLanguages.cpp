/*
 * Keeps the game's languages and a table of authored lines by line ID, and answers requests for
 * translated text and voice clips from it. On waking, the speech settings' JSON text is read into
 * a LanguageSource, which TransferFrom copies into the component. Index 0 is the source language
 * throughout, so language n uses element n - 1 of a line's translations, while the language names,
 * direction flags and bundle names are indexed by n itself. CreateLanguage and
 * ImportRuntimeTranslation extend the same table at run time, and a later transfer replaces their
 * changes.
 */
#include "framework/languages/RuntimeLanguages.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/languages/ITranslatable.h"
#include "framework/save/Options.h"

#include <nlohmann/json.hpp>

namespace Vask {

namespace {

using Json = nlohmann::json;

// Leaves `out` as it was when the key is absent or has another type, so the defaults in the
// settings structs survive incomplete JSON. ReadBool and ReadStrings follow the same rule.
void ReadString(const Json& object, const char* key, std::string& out)
{
    auto it = object.find(key);
    if (it != object.end() && it->is_string())
        out = it->get<std::string>();
}

void ReadBool(const Json& object, const char* key, bool& out)
{
    auto it = object.find(key);
    if (it != object.end() && it->is_boolean())
        out = it->get<bool>();
}

void ReadStrings(const Json& object, const char* key, std::vector<std::string>& out)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return;
    out.clear();
    // A non-string element becomes an empty string instead of being skipped, because positions
    // carry meaning: ["a", null, "c"] must keep "c" at index 2.
    for (const Json& e : *it)
        out.push_back(e.is_string() ? e.get<std::string>() : std::string());
}

// Splitting on '\n' leaves the '\r' of a Windows line ending on the last cell, where it would
// become part of the imported text.
std::string WithoutCarriageReturn(std::string_view row)
{
    if (!row.empty() && row.back() == '\r')
        row.remove_suffix(1);
    return std::string(row);
}

} // namespace

void RuntimeLanguages::OnAwake() { TransferFromManager(); }

void RuntimeLanguages::TransferFromManager()
{
    LanguageSource source;
    SpeechManager* speech = KickStarter::speechManager();
    Engine::World* world = Engine::World::Current();
    if (speech && world && !speech->name.empty()) {
        // The speech settings asset is read from its authored text, so the lines reach this table however the
        // settings class itself stores them.
        if (std::optional<std::string> text = world->GetResources().LoadText(speech->name))
            source = ReadSpeechSettings(*text, speech->name);
    }
    // Runs even when nothing could be read. An empty source still clears the old lines and leaves
    // one language in place.
    TransferFrom(source);
}

LanguageSource RuntimeLanguages::ReadSpeechSettings(std::string_view jsonText, std::string_view label)
{
    LanguageSource source;
    // The final false turns exceptions off, so malformed text yields a discarded value that the
    // next check catches.
    Json root = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        VaskDebug::LogWarning("Cannot read the languages of the speech settings '" + std::string(label) + "': it is not a JSON object.");
        return source;
    }
    ReadStrings(root, "languages", source.languages);
    if (auto it = root.find("languageIsRightToLeft"); it != root.end() && it->is_array())
        for (const Json& e : *it)
            source.languageIsRightToLeft.push_back(e.is_boolean() && e.get<bool>());
    ReadStrings(root, "languageAudioAssetBundles", source.languageAudioAssetBundles);
    ReadStrings(root, "languageLipsyncAssetBundles", source.languageLipsyncAssetBundles);
    VoiceFileSettings& v = source.voice;
    ReadBool(root, "autoNameSpeechFiles", v.autoNameSpeechFiles);
    ReadString(root, "autoSpeechFolder", v.autoSpeechFolder);
    ReadBool(root, "translateAudio", v.translateAudio);
    ReadBool(root, "fallbackAudio", v.fallbackAudio);
    ReadBool(root, "placeAudioInSubfolders", v.placeAudioInSubfolders);
    ReadBool(root, "usePlayerRealName", v.usePlayerRealName);
    ReadBool(root, "separateSharedPlayerAudio", v.separateSharedPlayerAudio);
    if (auto it = root.find("lines"); it != root.end() && it->is_array()) {
        for (const Json& e : *it) {
            if (!e.is_object())
                continue;
            LanguageLine line;
            // Without an integer ID the line keeps -1, and TransferFrom leaves it out of the
            // table.
            if (auto id = e.find("lineID"); id != e.end() && id->is_number_integer())
                line.lineID = id->get<int>();
            ReadBool(e, "isPlayer", line.isPlayer);
            ReadString(e, "owner", line.owner);
            ReadString(e, "text", line.text);
            ReadStrings(e, "translationText", line.translationText);
            ReadString(e, "customAudioClip", line.customAudioClip);
            ReadString(e, "customLipsyncFile", line.customLipsyncFile);
            ReadStrings(e, "customTranslationAudioClips", line.customTranslationAudioClips);
            ReadStrings(e, "customTranslationLipsyncFiles", line.customTranslationLipsyncFiles);
            source.lines.push_back(std::move(line));
        }
    }
    return source;
}

// Replaces everything held so far, including languages and translations added at run time.
// Pointers obtained from FindLine do not survive the call.
void RuntimeLanguages::TransferFrom(const LanguageSource& source)
{
    languages = source.languages;
    // Without a named source language the first created language would become index 0 and never be shown.
    if (languages.empty())
        languages.push_back("Original");
    languageIsRightToLeft = source.languageIsRightToLeft;
    // Cuts or pads the flags to one per language. Three languages with one authored flag give that
    // flag followed by two false values.
    languageIsRightToLeft.resize(languages.size(), false);
    languageAudioAssetBundles = source.languageAudioAssetBundles;
    languageLipsyncAssetBundles = source.languageLipsyncAssetBundles;
    voiceSettings = source.voice;

    speechLinesDictionary.clear();
    for (const LanguageLine& line : source.lines) {
        if (line.lineID < 0)
            continue;
        if (!speechLinesDictionary.emplace(line.lineID, line).second)
            VaskDebug::LogWarning("The speech settings hold more than one line with ID " + std::to_string(line.lineID) +
                                  "; the first is used for translation.");
    }
}

const LanguageLine* RuntimeLanguages::FindLine(int lineID) const
{
    auto it = speechLinesDictionary.find(lineID);
    return it == speechLinesDictionary.end() ? nullptr : &it->second;
}

// The fallback depends on what is missing. Text with no usable ID, or an ID absent from the table,
// comes back untranslated, while a known line without a slot for this language gives an empty
// string. A slot that exists but is empty is returned as it is, without a warning.
std::string RuntimeLanguages::GetTranslation(const std::string& originalText, int lineID, int language) const
{
    if (language == 0 || originalText.empty())
        return originalText;
    if (lineID < 0 || language < 1) {
        VaskDebug::Log("Cannot find translation for '" + originalText + "' because the text has not been added to the Speech Manager.");
        return originalText;
    }
    const LanguageLine* line = FindLine(lineID);
    if (!line) {
        VaskDebug::LogWarning("Cannot find translation for '" + originalText + "' because it's Line ID (" + std::to_string(lineID) +
                              ") was not found in the Speech Manager.");
        return originalText;
    }
    // Language 2 needs at least two translations and reads element 1; with only one stored, the
    // request falls through to the warning.
    if (static_cast<int>(line->translationText.size()) >= language)
        return line->translationText[static_cast<size_t>(language - 1)];
    VaskDebug::LogWarning("A translation is being requested that does not exist!");
    return {};
}

// No value means the line is unknown, whereas an empty vector means a known line without
// translations. The result is a copy, so changing it does not affect the table.
std::optional<std::vector<std::string>> RuntimeLanguages::GetTranslations(int lineID) const
{
    const LanguageLine* line = FindLine(lineID);
    if (!line)
        return std::nullopt;
    return line->translationText;
}

std::string RuntimeLanguages::GetTranslatableText(const ITranslatable& translatable, int index) const
{
    return GetTranslation(translatable.GetTranslatableString(index), translatable.GetTranslationID(index), CurrentLanguage());
}

// Accepts indices from 1 to the last existing language; the source text at index 0 cannot be
// changed here. A rejected call leaves the table untouched.
void RuntimeLanguages::UpdateRuntimeTranslation(int lineID, int languageIndex, const std::string& text)
{
    if (languageIndex <= 0) {
        VaskDebug::LogWarning("The language index must be greater than zero.");
        return;
    }
    if (languageIndex >= static_cast<int>(languages.size())) {
        VaskDebug::LogWarning("Cannot update the translation of line " + std::to_string(lineID) + ": there is no language " +
                              std::to_string(languageIndex) + ".");
        return;
    }
    auto it = speechLinesDictionary.find(lineID);
    if (it == speechLinesDictionary.end()) {
        VaskDebug::LogWarning("Cannot update the translation of line " + std::to_string(lineID) +
                              " because it was not found in the Speech Manager.");
        return;
    }
    std::vector<std::string>& translations = it->second.translationText;
    // Fills any gap with empty strings. Writing language 3 to a line with one translation grows
    // the list to three and sets element 2.
    if (static_cast<int>(translations.size()) < languageIndex)
        translations.resize(static_cast<size_t>(languageIndex));
    translations[static_cast<size_t>(languageIndex - 1)] = text;
}

void RuntimeLanguages::CreateLanguage(const std::string& languageName, bool isRTL)
{
    languages.push_back(languageName);
    // Sizes the flags to the languages that existed before this one, so the push below lands on
    // the new language's index. Going from two languages to three, the flags are set to two
    // entries and the new one becomes entry 2.
    languageIsRightToLeft.resize(languages.size() - 1, false);
    languageIsRightToLeft.push_back(isRTL);
    // Lines authored before this language existed get an empty slot, so indices stay aligned.
    const size_t wanted = languages.size() - 1;
    for (auto& [id, line] : speechLinesDictionary)
        if (line.translationText.size() < wanted)
            line.translationText.resize(wanted);
}

void RuntimeLanguages::ImportRuntimeTranslation(const Engine::TextAsset* textAsset, const std::string& languageName, int newTextColumn,
                                                bool ignoreEmptyCells, bool isRTL)
{
    const std::string assetName = textAsset ? textAsset->name : std::string();
    if (newTextColumn <= 0) {
        VaskDebug::LogError("Error importing language from " + assetName +
                            " - newTextColumn must be greater than zero, as the first column is reserved for ID numbers.");
        return;
    }
    if (!textAsset) {
        VaskDebug::LogWarning("Cannot import translation file, as no text asset was given.");
        return;
    }

    std::vector<std::vector<std::string>> rows;
    for (const std::string& rawRow : Engine::Text::Split(textAsset->text, '\n')) {
        std::string row = WithoutCarriageReturn(rawRow);
        if (Engine::Text::Trim(row).empty())
            continue;
        rows.push_back(Engine::Text::Split(row, '|'));
    }
    // Check the whole table first, so a bad file changes nothing.
    for (const std::vector<std::string>& cells : rows) {
        // Column indices start at 0, so column 2 needs three cells. One short row rejects the
        // table before any language is created.
        if (static_cast<int>(cells.size()) <= newTextColumn) {
            VaskDebug::LogError("Cannot import translation file, as it does not have enough columns - searching for column index " +
                                std::to_string(newTextColumn));
            return;
        }
    }

    int languageIndex = LanguageIndex(languageName);
    if (languageIndex < 0) {
        CreateLanguage(languageName, isRTL);
        languageIndex = static_cast<int>(languages.size()) - 1;
        VaskDebug::Log("Created new language " + languageName);
    } else {
        languageIsRightToLeft.resize(languages.size(), false);
        languageIsRightToLeft[static_cast<size_t>(languageIndex)] = isRTL;
        VaskDebug::Log("Updated language " + languageName);
    }
    if (languageIndex == 0) {
        VaskDebug::LogWarning("The language index must be greater than zero.");
        return;
    }

    for (const std::vector<std::string>& cells : rows) {
        int lineID = -1;
        // Only this row is dropped when its ID is not a number; the rest are still imported. A
        // heading row such as "ID|Text" ends up here and is logged as an error.
        if (!Engine::Text::ParseInt(Engine::Text::Trim(cells[0]), lineID)) {
            VaskDebug::LogError("Error importing translation (ID:" + cells[0] + ") - make sure that the CSV file is delimited by a '|' character.");
            continue;
        }
        if (!FindLine(lineID)) {
            VaskDebug::LogWarning("Skipped importing translation (ID:" + cells[0] + ") - no line with that ID is in the Speech Manager.");
            continue;
        }
        const std::string& text = cells[static_cast<size_t>(newTextColumn)];
        // With ignoreEmptyCells the existing translation stays; without it, an empty cell
        // overwrites that translation with an empty string.
        if (ignoreEmptyCells && text.empty())
            continue;
        UpdateRuntimeTranslation(lineID, languageIndex, text);
    }
}

bool RuntimeLanguages::LanguageReadsRightToLeft(int languageIndex) const
{
    if (languageIndex < 0 || languageIndex >= static_cast<int>(languageIsRightToLeft.size()))
        return false;
    return languageIsRightToLeft[static_cast<size_t>(languageIndex)];
}

// An unknown name gives index -1, which the overload above answers with false.
bool RuntimeLanguages::LanguageReadsRightToLeft(std::string_view languageName) const
{
    return LanguageReadsRightToLeft(LanguageIndex(languageName));
}

int RuntimeLanguages::LanguageIndex(std::string_view languageName) const
{
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == languageName)
            return static_cast<int>(i);
    return -1;
}

std::string RuntimeLanguages::AddLineBreaks(std::string_view text) { return Engine::Text::ReplaceAll(text, "[break]", "\n"); }

int RuntimeLanguages::CurrentLanguage() { return Options::GetLanguage(); }

// ---- Voice files ----

std::shared_ptr<Engine::AudioClip> RuntimeLanguages::LoadClipFromResources(const std::string& path, bool warn) const
{
    Engine::World* world = Engine::World::Current();
    std::shared_ptr<Engine::AudioClip> clip;
    if (world && !path.empty())
        clip = world->GetResources().Load<Engine::AudioClip>(path, false);
    if (!clip && warn)
        VaskDebug::LogWarning("Audio file 'Resources/" + path + "' not found in Resources folder.");
    return clip;
}

// Builds the name used for both the file and its optional subfolder. Player lines use the
// speaker's object name when shared players have separate audio and a speaker is given; otherwise
// they use "Player", unless real names are on, in which case the owner's name stays.
std::string RuntimeLanguages::VoiceFileName(const LanguageLine& line, const Engine::Component* speaker) const
{
    std::string name = line.owner.empty() ? std::string("Narrator") : line.owner;
    if (line.isPlayer) {
        if (voiceSettings.separateSharedPlayerAudio && speaker)
            name = speaker->GetObject().name;
        else if (!voiceSettings.usePlayerRealName)
            name = "Player";
    }
    static const char* const unsafe[] = {"/", "`", "'", "!", "@", "\xC2\xA3", "$", "%", "^", "&", "*", "(", ")", "{",
                                         "}", ":", ";", ".", "|", "<", ",", ">", "?", "#", "-", "=", "+", "\""};
    // Replacing '/' keeps the name to a single path component. Each match becomes one underscore
    // and spaces are kept, so "Dr. Vane" gives "Dr_ Vane".
    for (const char* u : unsafe)
        name = Engine::Text::ReplaceAll(name, u, "_");
    return name;
}

std::string RuntimeLanguages::AutoVoicePath(const LanguageLine& line, const Engine::Component* speaker, int language) const
{
    std::string path = voiceSettings.autoSpeechFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    const std::string fileName = VoiceFileName(line, speaker);
    if (voiceSettings.translateAudio && language > 0 && language < static_cast<int>(languages.size()))
        path += languages[static_cast<size_t>(language)] + "/";
    if (voiceSettings.placeAudioInSubfolders)
        path += fileName + "/";
    return path + fileName + std::to_string(line.lineID);
}

// Finds the clip for the current language, with the source-language clip as a second choice when
// fallbackAudio is on. Null means that the line is unknown, has no voice here or its file could
// not be loaded.
std::shared_ptr<Engine::AudioClip> RuntimeLanguages::GetSpeechAudioClip(int lineID, const Engine::Component* speaker)
{
    const LanguageLine* line = FindLine(lineID);
    if (!line)
        return nullptr;
    const int language = CurrentLanguage();
    // With translateAudio off, every language uses the source-language voice path, even though the
    // text is translated.
    const bool translated = language > 0 && voiceSettings.translateAudio;

    std::string path;
    std::string basePath;
    if (voiceSettings.autoNameSpeechFiles) {
        path = AutoVoicePath(*line, speaker, translated ? language : 0);
        // The source-language path is worked out as well, for the fallback at the end.
        basePath = AutoVoicePath(*line, speaker, 0);
    } else {
        basePath = line->customAudioClip;
        if (translated) {
            const size_t i = static_cast<size_t>(language - 1);
            path = i < line->customTranslationAudioClips.size() ? line->customTranslationAudioClips[i] : std::string();
        } else {
            path = basePath;
        }
        // An empty translated path goes on only when fallback is enabled, since the source clip
        // may still be used.
        if (path.empty() && (!translated || !voiceSettings.fallbackAudio))
            return nullptr; // the line has no voice in this language
    }

    // Bundle names have an entry for the source language, so they are indexed by `language` and
    // not by language - 1.
    const std::string bundle = language >= 0 && language < static_cast<int>(languageAudioAssetBundles.size())
                                   ? languageAudioAssetBundles[static_cast<size_t>(language)]
                                   : std::string();
    // A bundle named for this language rules out the Resources folder: the request ends here,
    // without trying either path.
    if (!bundle.empty()) {
        if (isLoadingBundle) {
            VaskDebug::LogWarning("Cannot load audio file from AssetBundle as the AssetBundle is still being loaded.");
            return nullptr;
        }
        // Bundles hold no clips in this engine, so a clip is never found in one.
        VaskDebug::LogWarning("Audio file '" + path + "' not found in Asset Bundle '" + bundle + "'.");
        return nullptr;
    }

    if (!path.empty())
        if (std::shared_ptr<Engine::AudioClip> clip = LoadClipFromResources(path, !(translated && voiceSettings.fallbackAudio)))
            return clip;
    if (translated && voiceSettings.fallbackAudio && !basePath.empty())
        return LoadClipFromResources(basePath, true);
    // Reached when fallback is on but the line has no source clip to try. The failed load above
    // was silent, so it is reported here.
    if (translated && voiceSettings.fallbackAudio && !path.empty())
        VaskDebug::LogWarning("Audio file 'Resources/" + path + "' not found in Resources folder.");
    return nullptr;
}

// Looks only at the clips authored on the line, ignoring automatic names, bundles and the fallback
// setting. A missing clip gives null without a warning.
std::shared_ptr<Engine::AudioClip> RuntimeLanguages::GetLineCustomAudioClip(int lineID, int language)
{
    const LanguageLine* line = FindLine(lineID);
    if (!line || language < 0)
        return nullptr;
    if (language == 0)
        return LoadClipFromResources(line->customAudioClip, false);
    const size_t i = static_cast<size_t>(language - 1);
    if (i >= line->customTranslationAudioClips.size())
        return nullptr;
    return LoadClipFromResources(line->customTranslationAudioClips[i], false);
}

void RuntimeLanguages::LoadAssetBundle(int language)
{
    // An index outside the list gives an empty name, which the code below treats as no bundle
    // wanted.
    auto nameFor = [language](const std::vector<std::string>& names) {
        return language >= 0 && language < static_cast<int>(names.size()) ? names[static_cast<size_t>(language)] : std::string();
    };
    const std::string audio = nameFor(languageAudioAssetBundles);
    const std::string lipsync = nameFor(languageLipsyncAssetBundles);
    isLoadingBundle = false;
    // This engine offers no resource bundles: naming one is a failed load, and the previous bundle is let go.
    if (audio != currentAudioAssetBundleName) {
        currentAudioAssetBundle.reset();
        currentAudioAssetBundleName.clear();
        if (!audio.empty())
            VaskDebug::LogWarning("Failed to load AssetBundle '" + audio + "'");
    }
    if (lipsync != currentLipsyncAssetBundleName) {
        currentLipsyncAssetBundle.reset();
        currentLipsyncAssetBundleName.clear();
        if (!lipsync.empty())
            VaskDebug::LogWarning("Failed to load AssetBundle '" + lipsync + "'");
    }
}

} // namespace Vask
