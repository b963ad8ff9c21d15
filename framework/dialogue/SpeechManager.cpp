/*
 * Holds the project-wide speech settings and the authored lines, and answers lookups by line ID
 * and language number. VisitFields passes each setting and list to a field visitor, and the
 * visited lines and language lists are what the lookups read. Language 0 is the base language,
 * whose text sits in the line itself, while translations are stored from language 1 on. Lookups
 * given an unknown ID or index return null, false, an empty string or the base text, so callers
 * need no range checks of their own.
 */
#include "framework/dialogue/SpeechManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Serialize.h"

namespace Vask {

void SpeechLine::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("isPlayer", isPlayer);
    v.Field("lineID", lineID);
    v.Field("scene", scene);
    v.Field("owner", owner);
    v.Field("text", text);
    v.Field("description", description);
    v.Field("textType", textType);
    v.Field("translationText", translationText);
    v.Field("customAudioClip", customAudioClip);
    v.Field("customLipsyncFile", customLipsyncFile);
    v.Field("customTranslationAudioClips", customTranslationAudioClips);
    v.Field("customTranslationLipsyncFiles", customTranslationLipsyncFiles);
    v.Field("tagID", tagID);
    v.Field("gotCommentFromDescription", gotCommentFromDescription);
}

void SpeechTag::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("ID", ID);
    v.Field("label", label);
}

void SpeechManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("scrollSubtitles", scrollSubtitles);
    v.Field("scrollNarration", scrollNarration);
    v.Field("textScrollSpeed", textScrollSpeed);
    v.Field("textScrollCLip", textScrollCLip);
    v.Field("narrationTextScrollCLip", narrationTextScrollCLip);
    v.Field("playScrollAudioEveryCharacter", playScrollAudioEveryCharacter);
    v.Field("displayForever", displayForever);
    v.Field("displayNarrationForever", displayNarrationForever);
    v.Field("playAnimationForever", playAnimationForever);
    v.Field("canSkipWithMouseClicks", canSkipWithMouseClicks);
    v.Field("minimumDisplayTime", minimumDisplayTime);
    v.Field("screenTimeFactor", screenTimeFactor);
    v.Field("allowSpeechSkipping", allowSpeechSkipping);
    v.Field("allowGameplaySpeechSkipping", allowGameplaySpeechSkipping);
    v.Field("skipThresholdTime", skipThresholdTime);
    v.Field("endScrollBeforeSkip", endScrollBeforeSkip);
    v.Field("scrollingTextFactorsLength", scrollingTextFactorsLength);
    v.Field("searchAudioFiles", searchAudioFiles);
    v.Field("autoNameSpeechFiles", autoNameSpeechFiles);
    v.Field("autoSpeechFolder", autoSpeechFolder);
    v.Field("autoLipsyncFolder", autoLipsyncFolder);
    v.Field("translateAudio", translateAudio);
    v.Field("fallbackAudio", fallbackAudio);
    v.Field("placeAudioInSubfolders", placeAudioInSubfolders);
    v.Field("usePlayerRealName", usePlayerRealName);
    v.Field("separateSharedPlayerAudio", separateSharedPlayerAudio);
    v.Field("forceSubtitles", forceSubtitles);
    v.Field("keepTextInBuffer", keepTextInBuffer);
    v.Field("relegateBackgroundSpeechAudio", relegateBackgroundSpeechAudio);
    v.Field("separateLines", separateLines);
    v.Field("separateLinePause", separateLinePause);
    v.Field("resetExpressionsEachLine", resetExpressionsEachLine);
    v.Field("lines", lines);
    v.Field("speechTags", speechTags);
    v.Field("languages", languages);
    v.Field("languageIsRightToLeft", languageIsRightToLeft);
    v.Field("lipSyncMode", lipSyncMode);
    v.Field("lipSyncOutput", lipSyncOutput);
    v.Field("phonemes", phonemes);
    v.Field("lipSyncSpeed", lipSyncSpeed);
    v.Field("sfxDucking", sfxDucking);
    v.Field("musicDucking", musicDucking);
}

// FromSpeechText and the modes that read Pamela, SAPI or Papagayo files count as internal and give
// false, as does Off.
bool SpeechManager::UsesExternalLipSync() const
{
    return lipSyncMode == LipSyncMode::FaceFX || lipSyncMode == LipSyncMode::Salsa2D || lipSyncMode == LipSyncMode::RogoLipSync;
}

// Scans the list from the start, so the first entry wins if an ID occurs twice. The pointer refers
// into lines and becomes invalid when that vector is resized or replaced.
const SpeechLine* SpeechManager::GetLine(int lineID) const
{
    for (const SpeechLine& line : lines)
        if (line.lineID == lineID)
            return &line;
    return nullptr;
}

std::string SpeechManager::GetLineText(int lineID, int language) const
{
    const SpeechLine* line = GetLine(lineID);
    if (!line)
        return "";
    // translationText has no slot for the base language, so language 2 reads entry 1. With just
    // one translation stored, 1 is out of range and the base text is returned; an empty
    // translation is treated the same way.
    if (language >= 1 && static_cast<size_t>(language - 1) < line->translationText.size() && !line->translationText[language - 1].empty())
        return line->translationText[language - 1];
    return line->text;
}

// Indexed by the language number itself, with no shift, unlike translationText: slot 0 is the base
// language. A list that is too short means left to right.
bool SpeechManager::LanguageIsRightToLeft(int language) const
{
    return language >= 0 && static_cast<size_t>(language) < languageIsRightToLeft.size() && languageIsRightToLeft[language];
}

// languages also keeps a slot for the base language, so language 1 reads entry 1. Slot 0 is never
// returned.
std::string SpeechManager::GetLanguageName(int language) const
{
    if (language < 1 || static_cast<size_t>(language) >= languages.size())
        return "";
    return languages[language];
}

} // namespace Vask
