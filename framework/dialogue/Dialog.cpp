/*
 * Keeps the list of spoken lines and carries each from start to removal. Both StartDialog
 * overloads lead to Begin, which ends the speaker's earlier line, appends the new one, and hands
 * it to the log, the menus and the volume update. Each frame _Update feeds input to the live
 * lines, then _LateUpdate refreshes their display and takes out a line that has finished.
 * EndSpeech is the immediate way out, used by the kill methods and by Begin. New lines go to the
 * back of speechList, so its order is the order of starting, and the queries depend on that.
 */
#include "framework/dialogue/Dialog.h"

#include "framework/menus/PlayerMenus.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/SettingsManager.h"
#include "framework/audio/Sound.h"
#include "framework/characters/Char.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/SpeakerLink.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/save/Options.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/RuntimeVariables.h"

namespace Vask {

// The list of lines and the two audio source references are not visited. They are runtime state,
// filled by Begin, OnAwake and GetNarratorAudioSource.
void Dialog::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("narratorSound", narratorSound);
    v.Field("conversationDelay", conversationDelay);
    v.Field("richTextTags", richTextTags);
    v.Field("speechEventTokenKeys", speechEventTokenKeys);
}

// Without scene settings or a default sound the reference stays unset, and PlayScrollAudio then
// logs a warning instead of playing.
void Dialog::OnAwake()
{
    if (SceneSettings* settings = KickStarter::sceneSettings())
        if (Sound* sound = settings->defaultSound.Get())
            defaultAudioSource = sound->GetObject().GetComponent<Engine::AudioSource>();
}

void Dialog::_Update()
{
    StateHandler* state = KickStarter::stateHandler();
    if (state && state->gameState() == GameState::Paused)
        return;
    // A line may end others while taking input, so the list is walked by a copy.
    std::vector<std::shared_ptr<Speech>> lines = speechList;
    // The copy still holds lines that an earlier line's input ended in this same pass. EndSpeech
    // clears isAlive, so they are skipped here.
    for (const std::shared_ptr<Speech>& speech : lines)
        if (speech->isAlive)
            speech->UpdateInput();
}

// Has no pause check, so display updates and removal go on while _Update is held back by the
// Paused state.
void Dialog::_LateUpdate()
{
    std::vector<std::shared_ptr<Speech>> lines = speechList;
    for (const std::shared_ptr<Speech>& speech : lines)
        speech->UpdateDisplay();

    // At most one dead line leaves per frame.
    for (size_t i = 0; i < speechList.size(); ++i) {
        if (speechList[i]->isAlive)
            continue;
        // This reference keeps the line alive past the erase, as the menus, the volume update and
        // the stop event below still use it.
        std::shared_ptr<Speech> speech = speechList[i];
        speechList.erase(speechList.begin() + static_cast<long>(i));
        if (PlayerMenus* menus = KickStarter::playerMenus())
            menus->RemoveSpeechFromMenu(speech.get());
        if (speech->hasAudio)
            UpdateAllMaxVolumes();
        if (EventManager* events = KickStarter::eventManager())
            events->Call_OnStopSpeech(speech->GetSpeakingCharacter());
        break;
    }
}

void Dialog::UpdateAllMaxVolumes()
{
    if (StateHandler* state = KickStarter::stateHandler())
        state->UpdateAllMaxVolumes();
}

std::shared_ptr<Speech> Dialog::StartDialog(Char* speaker, const std::string& text, bool isBackground, int lineID, bool noAnimation,
                                            bool preventSkipping)
{
    // A line started while the player has control never holds up the game.
    ActionListManager* lists = KickStarter::actionListManager();
    StateHandler* state = KickStarter::stateHandler();
    // With nothing blocking gameplay and no scripted cutscene, a caller's false becomes true. When
    // gameplay is blocked, the caller's value is kept. A missing state handler counts as no
    // cutscene.
    if (!(lists && lists->IsGameplayBlocked()))
        isBackground |= !(state && state->IsInScriptedCutscene());
    return Begin(speaker, text, isBackground, lineID, noAnimation, preventSkipping);
}

// Goes straight to Begin, so isBackground is used exactly as passed, without the gameplay check of
// the text overload. The text comes from the stored line, and skipping is not prevented.
std::shared_ptr<Speech> Dialog::StartDialog(Char* speaker, int lineID, bool isBackground, bool noAnimation)
{
    const SpeechManager* sm = KickStarter::speechManager();
    const SpeechLine* line = sm ? sm->GetLine(lineID) : nullptr;
    if (!line) {
        VaskDebug::LogWarning("Cannot start dialog because the line ID " + std::to_string(lineID) + " was not found in the Speech Manager.");
        return nullptr;
    }
    return Begin(speaker, line->text, isBackground, lineID, noAnimation, false);
}

void Dialog::EndSpeechOfSpeaker(Char* speaker, bool isNarration)
{
    // Backwards, so removing a line never skips its neighbour.
    for (size_t i = speechList.size(); i-- > 0;) {
        // Ending a line reaches menus and event listeners, so the list may have shrunk by more
        // than one entry since i was set.
        if (i >= speechList.size())
            continue;
        const Speech& line = *speechList[i];
        // Decided before EndSpeech, because the reference into the list must not be used once the
        // entry is erased. A narration line is never matched through a speaker pointer.
        bool same = isNarration ? line.IsNarration() : (!line.IsNarration() && line.GetSpeakingCharacter() == speaker);
        if (same)
            EndSpeech(i, false);
    }
}

std::shared_ptr<Speech> Dialog::Begin(Char* speaker, const std::string& text, bool isBackground, int lineID, bool noAnimation,
                                      bool preventSkipping)
{
    const SpeechManager* sm = KickStarter::speechManager();
    const int language = Options::GetLanguage();
    // Language 0 gives an empty name, as does a missing speech manager. Only indexes from 1 up are
    // looked up.
    const std::string languageName = language >= 1 && sm ? sm->GetLanguageName(language) : "";

    // Has to come before the append below, or the new line would match its own speaker and be
    // ended at once. The character is not told to stop, since it is about to speak again.
    EndSpeechOfSpeaker(speaker, speaker == nullptr);

    auto speech = std::make_shared<Speech>(*this, speaker, text, lineID, languageName, isBackground, noAnimation, preventSkipping);
    speechList.push_back(speech);

    if (RuntimeVariables* variables = KickStarter::runtimeVariables())
        variables->AddToSpeechLog(speech->log);
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->AssignSpeechToMenu(speech);

    // The new line is already in the list here, so the loop must exclude it or it would relegate
    // its own audio.
    if (speech->hasAudio) {
        if (sm && sm->relegateBackgroundSpeechAudio)
            for (const std::shared_ptr<Speech>& other : speechList)
                if (other != speech)
                    other->EndBackgroundSpeechAudio(speaker);
        UpdateAllMaxVolumes();
    }
    return speech;
}

// Removes the line without waiting for _LateUpdate. The stop event is raised last, when the line
// is dead and no longer listed, so a listener that queries the list does not find it.
void Dialog::EndSpeech(size_t i, bool stopCharacter)
{
    if (i >= speechList.size())
        return;
    // Holds the line through the erase, since its audio flag and speaker are read afterwards.
    std::shared_ptr<Speech> speech = speechList[i];
    if (stopCharacter) {
        if (Char* speaker = speech->GetSpeakingCharacter())
            SpeakerLink::StopSpeaking(speaker);
        else if (speech->IsNarration() && speech->hasAudio)
            if (Engine::AudioSource* source = speech->audioSource.Get())
                source->Stop();
    }
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->RemoveSpeechFromMenu(speech.get());
    // Tells a pass that is walking a copy of the list, such as _Update, that this line is over.
    speech->isAlive = false;
    speechList.erase(speechList.begin() + static_cast<long>(i));
    if (speech->hasAudio)
        UpdateAllMaxVolumes();
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnStopSpeech(speech->GetSpeakingCharacter());
}

void Dialog::KillDialog(bool stopCharacter, bool forceMenusOff, SpeechMenuLimit speechMenuLimit, SpeechMenuType speechMenuType,
                        const std::string& limitToCharacters)
{
    bool any = false;
    // Backwards, so adjacent matching lines all end.
    for (size_t i = speechList.size(); i-- > 0;) {
        if (i >= speechList.size())
            continue;
        if (speechList[i]->HasConditions(speechMenuLimit, speechMenuType, limitToCharacters, SpeechProximityLimit::NoLimit, 0.0f)) {
            EndSpeech(i, stopCharacter);
            any = true;
        }
    }
    // When no line matched, the subtitle menus are left alone even if forceMenusOff is set.
    if (!any)
        return;
    UpdateAllMaxVolumes();
    if (forceMenusOff)
        if (PlayerMenus* menus = KickStarter::playerMenus())
            menus->ForceOffSubtitles(speechMenuLimit);
}

void Dialog::KillDialog(const std::shared_ptr<Speech>& speech)
{
    for (size_t i = 0; i < speechList.size(); ++i) {
        if (speechList[i] == speech) {
            EndSpeech(i, true);
            UpdateAllMaxVolumes();
            return;
        }
    }
    // Reached when the line has already left the list or the pointer is null. A null pointer gives
    // an empty text in the message.
    VaskDebug::LogError("Cannot kill dialog '" + (speech ? speech->log.fullText : std::string()) + "' because it is not in the speech list.");
}

void Dialog::EndSpeechByCharacter(Char* character)
{
    // Walks from the front and stops after one match, so the oldest line goes first. A null
    // character matches nothing, which leaves narration running.
    for (size_t i = 0; i < speechList.size(); ++i) {
        if (character && speechList[i]->GetSpeakingCharacter() == character) {
            EndSpeech(i, true);
            return;
        }
    }
}

std::shared_ptr<Speech> Dialog::GetLatestSpeech() const
{
    // Searches from the back because Begin appends. Dead lines can remain listed until _LateUpdate
    // removes them, hence the isAlive test.
    for (size_t i = speechList.size(); i-- > 0;)
        if (speechList[i]->isAlive)
            return speechList[i];
    return nullptr;
}

std::shared_ptr<Speech> Dialog::GetLiveSpeechWithID(int lineID) const
{
    for (const std::shared_ptr<Speech>& speech : speechList)
        if (speech->isAlive && speech->LineID() == lineID)
            return speech;
    return nullptr;
}

bool Dialog::IsAnySpeechPlaying(bool ignoreBackgroundSpeech) const
{
    StateHandler* state = KickStarter::stateHandler();
    // During gameplay the flag settles the answer without looking at the list.
    if (ignoreBackgroundSpeech && state && state->IsInGameplay())
        return false;
    for (const std::shared_ptr<Speech>& speech : speechList)
        if (speech->isAlive && (!ignoreBackgroundSpeech || !speech->isBackground))
            return true;
    return false;
}

bool Dialog::CharacterIsSpeaking(const Char* character) const
{
    // A null must not reach the comparison below, where it would match a line that has no speaking
    // character.
    if (!character)
        return false;
    for (const std::shared_ptr<Speech>& speech : speechList)
        if (speech->GetSpeakingCharacter() == character)
            return true;
    return false;
}

Char* Dialog::GetSpeakingCharacter() const
{
    std::shared_ptr<Speech> latest = GetLatestSpeech();
    return latest ? latest->GetSpeakingCharacter() : nullptr;
}

std::string Dialog::GetSpeaker(int languageNumber) const
{
    std::shared_ptr<Speech> latest = GetLatestSpeech();
    return latest ? latest->GetSpeaker(languageNumber) : "";
}

bool Dialog::FoundAudio() const
{
    for (const std::shared_ptr<Speech>& speech : speechList)
        if (speech->hasAudio)
            return true;
    return false;
}

bool Dialog::AudioIsPlaying() const
{
    for (const std::shared_ptr<Speech>& speech : speechList)
        if (speech->IsVoicePlaying())
            return true;
    return false;
}

void Dialog::UpdateSpeechVolumes()
{
    for (const std::shared_ptr<Speech>& speech : speechList)
        speech->UpdateVolume();
}

void Dialog::PlayScrollAudio(Char* speaker)
{
    const SpeechManager* sm = KickStarter::speechManager();
    if (!sm)
        return;
    std::shared_ptr<Engine::AudioClip> clip = speaker ? sm->textScrollCLip : sm->narrationTextScrollCLip;
    if (!clip)
        return;
    Engine::AudioSource* source = defaultAudioSource.Get();
    if (!source) {
        VaskDebug::LogWarning("Cannot play text scroll audio clip as no 'Default' sound prefab has been defined in the Scene Manager");
        return;
    }
    // Unless a click per character is wanted, a click is dropped while the default source is still
    // playing, so clicks do not pile up.
    if (!sm->playScrollAudioEveryCharacter && source->IsPlaying())
        return;
    source->PlayOneShot(clip, 1.0f);
}

// Compares only the first letter of each phoneme with each character of the text, ignoring ASCII
// case. With the entries "", "B/M/P" and "A" and 0.1 per character, "bma" gives frame 1 at 0 and
// frame 2 at 0.2; the m adds nothing because the frame is unchanged.
std::vector<LipSyncShape> Dialog::GenerateLipSyncShapes(LipSyncMode mode, int lineID, Char* speaker, const std::string& language,
                                                        const std::string& text) const
{
    (void)lineID;
    (void)speaker;
    (void)language;
    std::vector<LipSyncShape> shapes;
    const SpeechManager* sm = KickStarter::speechManager();
    if (!sm || mode != LipSyncMode::FromSpeechText)
        return shapes;
    // Each phoneme group is one mouth frame; characters outside every group rest the mouth (frame 0).
    std::vector<std::vector<std::u32string>> groups;
    for (const std::string& entry : sm->phonemes) {
        std::vector<std::u32string> parts;
        std::u32string all = Engine::Text::Decode(entry);
        size_t start = 0;
        // Splits at slashes. "B/M/P" is cut at positions 1 and 3, and the final pass, finding no
        // slash, takes "P" and leaves the loop. Empty parts are dropped.
        for (size_t at = all.find(U'/'); ; at = all.find(U'/', start)) {
            std::u32string part = all.substr(start, at == std::u32string::npos ? std::u32string::npos : at - start);
            if (!part.empty())
                parts.push_back(part);
            if (at == std::u32string::npos)
                break;
            start = at + 1;
        }
        // Pushed even when it has no parts, because a group's index is its frame number and
        // skipping one would shift those after it.
        groups.push_back(parts);
    }
    auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
    const std::u32string chars = Engine::Text::Decode(text);
    // Time per character falls as either speed rises: a scroll speed of 50 and a lip sync speed of
    // 1 give 2 / 50 = 0.04. The fixed 0.1 avoids dividing by zero.
    const float perChar = sm->lipSyncSpeed > 0.0f && sm->textScrollSpeed > 0.0f ? 2.0f / (sm->textScrollSpeed * sm->lipSyncSpeed) : 0.1f;
    // No frame is -1, so the first character always produces a shape.
    int lastFrame = -1;
    for (size_t i = 0; i < chars.size(); ++i) {
        int frame = 0;
        for (size_t g = 0; g < groups.size() && frame == 0; ++g)
            for (const std::u32string& part : groups[g])
                if (!part.empty() && lower(part[0]) == lower(chars[i])) {
                    frame = static_cast<int>(g);
                    break;
                }
        if (frame != lastFrame) {
            shapes.push_back({frame, static_cast<float>(i) * perChar});
            lastFrame = frame;
        }
    }
    return shapes;
}

// Looks up the source once and keeps it. An assigned narratorSound is preferred; otherwise one is
// created and stored, so later calls reuse it. The maximum volume is refreshed on each call,
// cached or not.
Engine::AudioSource* Dialog::GetNarratorAudioSource()
{
    if (!narratorAudioSource.Get()) {
        if (Sound* sound = narratorSound.Get()) {
            narratorAudioSource = sound->GetObject().GetComponent<Engine::AudioSource>();
        } else {
            Sound* made = Sound::CreateVoiceOutput(GetWorld(), "Narrator");
            narratorSound = made;
            narratorAudioSource = made->audioSource;
        }
    }
    if (Sound* sound = narratorSound.Get())
        sound->SetMaxVolume();
    return narratorAudioSource.Get();
}

} // namespace Vask
