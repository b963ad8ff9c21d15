/*
 * Plays, waits for and stops dialogue lines as steps of an action list. For the play and wait
 * steps, AssignValues first settles which character is meant, and Run then works through the
 * Dialog that KickStarter supplies. Playing is a small state machine: Run starts a speech, hands
 * back a wait time, and on later calls moves through split lines and pauses until it returns 0
 * with isRunning false. Waiting polls the Dialog on each call, while stopping finishes in a single
 * call.
 */
#include "framework/dialogue/SpeechActions.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListType.h"
#include "framework/actions/library/LibrarySupport.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeakerLink.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/save/Options.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/Tokens.h"

namespace Vask {

namespace {

// Turns the two typed characters backslash and n into one real newline. The search resumes one
// character on, just past the newline it wrote.
std::string MakeLineBreaks(std::string text)
{
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// The player flag wins: when it is set, the parameter, constant ID and field are not looked at. An
// object without a Char component gives null, which the play action treats as the narrator and the
// wait action as an error.
Char* ResolveSpeaker(std::vector<ActionParameter>* parameters, int parameterID, int constantID, const Engine::Ref<Char>& field, bool isPlayer)
{
    if (isPlayer)
        return KickStarter::player();
    Engine::Object* fieldObject = field.Get() ? &field.Get()->GetObject() : nullptr;
    Engine::Object* object = Action::AssignFile(parameters, parameterID, constantID, fieldObject);
    return object ? object->GetComponent<Char>() : nullptr;
}

} // namespace

// ---- Play speech ----

ActionSpeech::ActionSpeech()
{
    isDisplayed = true;
    category = ActionCategory::Dialogue;
    title = "Play speech";
    description = "Makes a Character talk, or – if no Character is specified – displays a message. Subtitles only appear if they are "
                  "enabled from the Options menu. A 'thinking' effect can be produced by opting to not play any animation.";
}

// A list that runs in the background makes its lines background speech even when isBackground is
// off. A null list counts as a foreground one.
void ActionSpeech::AssignParentList(ActionList* list)
{
    listInBackground = list && list->actionListType == ActionListType::RunInBackground;
    localVariables = LibrarySupport::LocalVariablesFor(list);
}

// Only the pointer to the parameters is kept, and StartSpeech reads it again for every split line,
// so the list has to stay alive until the run ends.
void ActionSpeech::AssignValues(std::vector<ActionParameter>* parameters)
{
    runParameters = parameters;
    runSpeaker = ResolveSpeaker(parameters, parameterID, constantID, speaker, isPlayer);
    messageText = AssignString(parameters, messageParameterID, messageText);
}

void ActionSpeech::Reset(ActionList* list)
{
    Action::Reset(list);
    speech.reset();
    splitIndex = 0;
    pendingNextLine = false;
    waitingExtra = false;
}

// The fallback is used for language 0, a negative or unknown ID, or an empty result. In other
// languages a known line without a translation gives the manager's base text, which then takes
// precedence over the fallback.
std::string ActionSpeech::TranslatedText(int id, const std::string& fallback) const
{
    const SpeechManager* sm = KickStarter::speechManager();
    const int language = Options::GetLanguage();
    std::string text = fallback;
    if (sm && id >= 0 && language > 0 && sm->GetLine(id)) {
        std::string translated = sm->GetLineText(id, language);
        if (!translated.empty())
            text = translated;
    }
    return MakeLineBreaks(text);
}

// Cuts the translated message at each newline and returns at least one part. "A\nB" gives "A" and
// "B"; a trailing newline adds an empty last part.
std::vector<std::string> ActionSpeech::SplitLines() const
{
    std::vector<std::string> parts;
    std::string text = MakeLineBreaks(TranslatedText(lineID, messageText));
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Starts the part chosen by splitIndex. The old speech is dropped first, so any early return
// leaves speech null and Run can tell that nothing was started.
void ActionSpeech::StartSpeech()
{
    speech.reset();
    Dialog* dialog = KickStarter::dialog();
    const SpeechManager* sm = KickStarter::speechManager();
    if (!dialog || !sm)
        return;
    std::string text = TranslatedText(lineID, messageText);
    int id = lineID;
    if (sm->separateLines) {
        std::vector<std::string> parts = SplitLines();
        if (parts.size() >= 2 && static_cast<size_t>(splitIndex) < parts.size()) {
            text = parts[static_cast<size_t>(splitIndex)];
            if (splitIndex >= 1) {
                // Part 0 uses lineID, so later parts are shifted by one: with multiLineIDs {7} and
                // three parts, part 1 takes ID 7, while part 2 gets -1 and keeps the text cut from
                // the message.
                size_t slot = static_cast<size_t>(splitIndex - 1);
                id = slot < multiLineIDs.size() ? multiLineIDs[slot] : -1;
                text = TranslatedText(id, text);
            }
        }
    }
    if (text.empty())
        return;
    // Tokens are converted after the translation is chosen, so those inside translated text are
    // replaced too.
    text = Tokens::ConvertTokens(text, Options::GetLanguage(), localVariables, runParameters);
    speech = dialog->StartDialog(runSpeaker.Get(), text, isBackground || listInBackground, id, noAnimation, false);
}

// Each call handles one stage and returns the time to wait before the next. For "A\nB" with
// separateLines on and a pause of 1: A starts, Run polls until it ends, splitIndex becomes 1 and
// 1.0 is returned, the next call starts B, and once B ends waitTimeOffset is served, if positive.
float ActionSpeech::Run()
{
    const SpeechManager* sm = KickStarter::speechManager();
    if (!sm) {
        VaskDebug::LogWarning("No Speech Manager present");
        isRunning = false;
        return 0.0f;
    }
    if (!KickStarter::dialog() || !KickStarter::stateHandler()) {
        isRunning = false;
        return 0.0f;
    }

    if (!isRunning) {
        isRunning = true;
        splitIndex = 0;
        pendingNextLine = false;
        waitingExtra = false;
        StartSpeech();
        // Background speech is not waited for: the action ends here, so later split lines and
        // waitTimeOffset are not used.
        if (!speech || speech->isBackground) {
            if (speech && sm->separateLines) {
                std::vector<std::string> parts = SplitLines();
                if (parts.size() >= 2)
                    VaskDebug::LogWarning("Cannot separate multiple speech lines when 'Is Background?' is checked - will only play '" + parts[0] + "'");
            }
            isRunning = false;
            return 0.0f;
        }
        return defaultPauseTime();
    }

    if (waitingExtra) {
        waitingExtra = false;
        isRunning = false;
        return 0.0f;
    }
    // This has to come before the isAlive test. The previous speech is already over, so falling
    // through would raise splitIndex again and skip a line.
    if (pendingNextLine) {
        pendingNextLine = false;
        StartSpeech();
        return defaultPauseTime();
    }
    // The flag is cleared as it is read and ends the action even if the speech is still alive;
    // remaining split lines and the extra wait are dropped.
    if (speech && speech->continueFromSpeech) {
        speech->continueFromSpeech = false;
        isRunning = false;
        return 0.0f;
    }
    if (speech && speech->isAlive)
        return defaultPauseTime();

    if (sm->separateLines) {
        std::vector<std::string> parts = SplitLines();
        // An empty part starts no speech, so the next poll arrives here again and moves on to the
        // part after it.
        if (parts.size() >= 2 && static_cast<size_t>(splitIndex + 1) < parts.size()) {
            ++splitIndex;
            if (sm->separateLinePause > 0.0f) {
                pendingNextLine = true;
                return sm->separateLinePause;
            }
            StartSpeech();
            return defaultPauseTime();
        }
    }
    if (waitTimeOffset > 0.0f) {
        waitingExtra = true;
        return waitTimeOffset;
    }
    isRunning = false;
    return 0.0f;
}

// Writes one log entry for the whole message, with tokens and typed line breaks unconverted, even
// if playing it would have split it into several lines.
void ActionSpeech::Skip()
{
    isRunning = false;
    if (Dialog* dialog = KickStarter::dialog())
        dialog->KillDialog(true, true, SpeechMenuLimit::All, SpeechMenuType::All, "");
    Char* talker = runSpeaker.Get();
    if (talker && !noAnimation)
        SpeakerLink::SetTalking(talker, false);
    if (RuntimeVariables* variables = KickStarter::runtimeVariables()) {
        SpeechLog record;
        record.fullText = messageText;
        record.speakerName = talker ? talker->GetObject().name : "Narrator";
        record.lineID = lineID;
        variables->AddToSpeechLog(record);
    }
}

// Only the authored settings are visited. The resolved speaker, the current speech and the split
// progress belong to a single run.
void ActionSpeech::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("messageParameterID", messageParameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("speaker", speaker);
    v.Field("messageText", messageText);
    v.Field("lineID", lineID);
    v.Field("multiLineIDs", multiLineIDs);
    v.Field("isBackground", isBackground);
    v.Field("noAnimation", noAnimation);
    v.Field("waitTimeOffset", waitTimeOffset);
}

// ---- Wait for speech ----

ActionSpeechWait::ActionSpeechWait()
{
    isDisplayed = true;
    category = ActionCategory::Dialogue;
    title = "Wait for speech";
    description = "Waits until a particular character has stopped speaking.";
}

void ActionSpeechWait::AssignValues(std::vector<ActionParameter>* parameters)
{
    runSpeaker = ResolveSpeaker(parameters, parameterID, constantID, speaker, isPlayer);
}

// isRunning is recomputed on every call, so the wait ends at the first poll that finds the
// character silent. Without a speaker or a Dialog it ends at once and cannot hold up the list.
float ActionSpeechWait::Run()
{
    Char* talker = runSpeaker.Get();
    if (!talker) {
        VaskDebug::LogWarning("No speaker set.");
        isRunning = false;
        return 0.0f;
    }
    Dialog* dialog = KickStarter::dialog();
    isRunning = dialog && dialog->CharacterIsSpeaking(talker);
    return isRunning ? defaultPauseTime() : 0.0f;
}

void ActionSpeechWait::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("isPlayer", isPlayer);
    v.Field("speaker", speaker);
}

// ---- Stop speech ----

ActionSpeechStop::ActionSpeechStop()
{
    isDisplayed = true;
    category = ActionCategory::Dialogue;
    title = "Stop speech";
    description = "Ends any currently-playing speech instantly.";
}

// The filter fields go to KillDialog unchanged. isRunning is not touched, and 0 is returned
// because there is nothing to wait for.
float ActionSpeechStop::Run()
{
    if (Dialog* dialog = KickStarter::dialog())
        dialog->KillDialog(true, forceMenus, speechMenuLimit, speechMenuType, limitToCharacters);
    return 0.0f;
}

void ActionSpeechStop::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("forceMenus", forceMenus);
    v.Field("speechMenuLimit", speechMenuLimit);
    v.Field("speechMenuType", speechMenuType);
    v.Field("limitToCharacters", limitToCharacters);
}

void RegisterDialogueTypes()
{
    RegisterAction<ActionSpeech>();
    RegisterAction<ActionSpeechWait>();
    RegisterAction<ActionSpeechStop>();
}

} // namespace Vask
