/*
 * Turns one message into a line of speech and runs it until it ends. The constructor takes bracket
 * tokens out of the text as gaps and, for scrolling lines, rich-text tags as ranges, then starts
 * the voice and works out the display time. After that UpdateInput handles skipping and
 * UpdateDisplay advances timers, scrolling and gaps; both work on the same gapIndex, pauseGap,
 * scrollAmount and endTime. All stored positions count code points in the prepared text, so
 * anything that removes text must also correct them. EndMessage is where a line stops being alive.
 */
#include "framework/dialogue/Speech.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/camera/MainCamera.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/SpeakerLink.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/Hotspot.h"
#include "framework/menus/Menu.h"
#include "framework/save/Options.h"

#include <algorithm>
#include <cmath>

namespace Vask {

namespace {

using Engine::Text::Decode;
using Engine::Text::Encode;

// A token longer than the remaining text compares unequal, so no length check is needed. The
// position must not exceed the text size, or compare throws; both scanners call this only while
// pos is below the size.
bool StartsAt(const std::u32string& text, size_t pos, const std::u32string& token)
{
    return text.compare(pos, token.size(), token) == 0;
}

// Tokens written with a closing bracket are complete as they stand. Those ending in a colon carry
// a value, which the scanner reads up to the next closing bracket.
const std::u32string kContinue = U"[continue]";
const std::u32string kHold = U"[hold]";
const std::u32string kExpression = U"[expression:";
const std::u32string kWait = U"[wait]";
const std::u32string kWaitTimed = U"[wait:";

// RaiseScroll takes a plain int because this enum is local to the file and cannot be named in the
// class declaration.
enum ScrollEvent { StartScroll = 0, EndScroll = 1, CompleteScroll = 2 };

} // namespace

Speech::Speech(Dialog& owner, Char* talker, const std::string& message, int lineID, const std::string& language, bool background,
               bool noAnimation, bool noSkipping)
    : dialog(&owner)
{
    // May be null; the constructor then falls back to an unscrolled line without voice lookup. The
    // steps below depend on their order: direction and speaker are read while gaps are parsed,
    // gaps must exist before tags shift them, and the voice must be tried before the display time
    // is chosen.
    const SpeechManager* sm = Settings();
    // 1. Reading direction, an empty log record, the kind of line
    isRTL = sm && sm->LanguageIsRightToLeft(Options::GetLanguage());
    log = SpeechLog{};
    isBackground = background;
    preventSkipping = noSkipping;
    speaker = talker;
    // Remembers whether the line began with a speaker, so the token scan can tell narration from a
    // speaker reference that no longer resolves.
    hadSpeaker = talker != nullptr;

    // 2. / 3. The speaker: name, expression and lip sync; or the narrator
    if (talker) {
        SpeakerLink::SetTalking(talker, !noAnimation);
        log.speakerName = talker->GetObject().name;
        if (talker->IsPlayer()) {
            SettingsManager* settings = KickStarter::settingsManager();
            // The player's own object name is logged only when player switching is allowed and the
            // settings ask for real names. In other cases the log says "Player", though a
            // non-empty hotspot name replaces either one.
            bool realName = settings && settings->playerSwitching == PlayerSwitching::Allow && sm && sm->usePlayerRealName;
            if (!realName)
                log.speakerName = "Player";
        }
        if (Hotspot* hotspot = talker->GetObject().GetComponent<Hotspot>())
            if (!hotspot->hotspotName.empty())
                log.speakerName = hotspot->hotspotName;
        // The reset comes before the text is parsed or any gap is reached, so expression tokens in
        // this line still take effect afterwards.
        if (sm && sm->resetExpressionsEachLine)
            SpeakerLink::SetExpression(talker, -1);
        if (!noAnimation && sm) {
            switch (sm->lipSyncMode) {
            case LipSyncMode::Off: SpeakerLink::ClearLipSync(talker); break;
            case LipSyncMode::FromSpeechText:
            case LipSyncMode::ReadPamelaFile:
            case LipSyncMode::ReadSapiFile:
            case LipSyncMode::ReadPapagayoFile:
                // Shapes are generated from the raw message, before any tokens or tags are taken
                // out of it.
                SpeakerLink::StartLipSync(talker, owner.GenerateLipSyncShapes(sm->lipSyncMode, lineID, talker, language, message));
                break;
            default: SpeakerLink::ExternalLipSync(talker, sm->lipSyncMode, lineID, message); break;
            }
        }
    } else {
        log.speakerName = "Narrator";
    }

    // 4. A non-positive speed would never finish scrolling, so such a line is shown whole.
    canScroll = sm && (talker ? sm->scrollSubtitles : sm->scrollNarration);
    if (canScroll && sm->textScrollSpeed <= 0.0f) {
        VaskDebug::LogWarning("Text Scroll Speed must be greater than zero - please amend your Speech Manager");
        canScroll = false;
    }

    // 5. Prepared text: speaker names, gaps and rich-text tags
    std::u32string prepared = Decode(message);
    const std::u32string speakerToken = U"[speaker]";
    const std::u32string speakerName = Decode(talker ? talker->GetName(Options::GetLanguage()) : log.speakerName);
    // The search resumes after the inserted name, so a name that itself contains the token is not
    // expanded again and the loop ends.
    for (size_t at = prepared.find(speakerToken); at != std::u32string::npos; at = prepared.find(speakerToken, at + speakerName.size()))
        prepared.replace(at, speakerToken.size(), speakerName);
    // Gaps are taken out first, while tags still count as characters. DetermineRichTextTags then
    // moves the gap positions back as it removes tags. Lines that do not scroll keep their tags in
    // the text, since they are never cut character by character.
    prepared = DetermineGaps(prepared);
    if (canScroll)
        prepared = DetermineRichTextTags(prepared, owner.richTextTags);
    text = prepared;
    // The log and the events get the text without its recognised tokens, and for scrolling lines
    // also without the tags that were taken out.
    log.fullText = Encode(text);
    if (text.empty())
        canScroll = false; // nothing to reveal

    // 6. Gaps and voice clip
    gapIndex = speechGaps.empty() ? -1 : 0;
    // A negative ID marks a line without an entry, so it gets neither a logged ID nor a voice
    // clip.
    if (lineID >= 0) {
        log.lineID = lineID;
        if (!log.speakerName.empty() && sm && sm->searchAudioFiles)
            PlayVoice(lineID);
    }

    // 7. Display time
    float base = 5.0f;
    // The fixed base of 5 stays for voiced lines, and for scrolling lines whose length is not
    // meant to affect the time. Other lines are timed by their text: 40 counted characters without
    // timed gaps, at a factor of 0.1, give 4 seconds.
    if (!hasAudio && !(canScroll && sm && !sm->scrollingTextFactorsLength)) {
        base = static_cast<float>(GetLengthWithoutRichText(text));
        for (const SpeechGap& gap : speechGaps)
            if (gap.waitTime > 0.0f)
                base -= gap.waitTime;
        if (base < 0.0f)
            base = 0.1f;
    }
    // The lower bound of 0.1 seconds also covers empty text and a zero factor.
    endTime = std::max(0.1f, base * ScreenTimeFactor());

    // 8. Start event
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnStartSpeech(talker, log.fullText, lineID);

    // 9. First text shown
    if (canScroll) {
        // A scrolling line starts blank, and UpdateDisplay reveals it from here on.
        displayText.clear();
        RaiseScroll(StartScroll);
    } else {
        // An unscrolled line counts as fully scrolled from the start.
        scrollAmount = 1.0f;
        if (continueIndex >= 1) {
            float speed = sm ? sm->textScrollSpeed : 0.0f;
            continueTime = speed > 0.0f ? static_cast<float>(continueIndex) / speed : static_cast<float>(continueIndex);
        }
        if (speechGaps.empty()) {
            displayText = log.fullText;
        } else {
            // Only the part before the first gap is shown until that gap has passed. With
            // right-to-left text the visible part is the end of the string: a cut at 4 in 10
            // characters shows characters 4 to 9.
            size_t at = std::min(text.size(), static_cast<size_t>(std::max(0, speechGaps[0].characterIndex)));
            displayText = Encode(isRTL ? text.substr(at) : text.substr(0, at));
        }
    }

    // 10. Live, skippable, minimum times
    pauseGap = false;
    isAlive = true;
    isSkippable = true;
    minSkipTime = sm ? sm->skipThresholdTime : 0.0f;
    // The player's minimum line time can only lengthen the settings' minimum.
    minDisplayTime = std::max({0.0f, sm ? sm->minimumDisplayTime : 0.0f, ReadingAids::MinLineTime()});
    if (endTime <= 0.0f)
        EndMessage(false);
}

const SpeechManager* Speech::Settings() const { return KickStarter::speechManager(); }

float Speech::ScreenTimeFactor() const
{
    // Without settings the factor is 0.1, so the fixed base of 5 becomes half a second.
    const SpeechManager* sm = Settings();
    return sm ? sm->screenTimeFactor : 0.1f;
}

void Speech::RaiseScroll(int which) const
{
    EventManager* events = KickStarter::eventManager();
    if (!events)
        return;
    // Narration raises the same events with a null character, so listeners have to expect one.
    Char* who = speaker.Get();
    if (which == StartScroll)
        events->Call_OnStartSpeechScroll(who, log.fullText, log.lineID);
    else if (which == EndScroll)
        events->Call_OnEndSpeechScroll(who, log.fullText, log.lineID);
    else
        events->Call_OnCompleteSpeechScroll(who, log.fullText, log.lineID);
}

// Finds the clip for a line, either from the line's own assigned clips or by building a file name,
// and plays it. It needs a Speech Manager, which the constructor checks before calling. hasAudio
// is set only at the very end, so any early return leaves the line silent and timed as an unvoiced
// one.
void Speech::PlayVoice(int lineID)
{
    const SpeechManager* sm = Settings();
    const SpeechLine* line = sm ? sm->GetLine(lineID) : nullptr;
    const int language = Options::GetLanguage();
    std::shared_ptr<Engine::AudioClip> clip;

    if (!sm->autoNameSpeechFiles) {
        if (line) {
            if (language <= 0 || !sm->translateAudio) {
                clip = line->customAudioClip;
            } else {
                // Language 0 is the original, so translations are stored one place lower: language
                // 2 reads element 1. A list that is too short, or an empty element, gives no clip
                // and leads to the fallback, if that is enabled.
                size_t i = static_cast<size_t>(language - 1);
                if (i < line->customTranslationAudioClips.size())
                    clip = line->customTranslationAudioClips[i];
                if (!clip && sm->fallbackAudio)
                    clip = line->customAudioClip;
            }
        }
    } else {
        // The order of these three choices matters: the owner's name comes first, "Player" may
        // replace it, and the current speaker's name replaces both when players keep separate
        // audio.
        std::string fileName = line && !line->owner.empty() ? line->owner : "Narrator";
        if (line && line->isPlayer && !sm->usePlayerRealName)
            fileName = "Player";
        if (line && line->isPlayer && sm->separateSharedPlayerAudio && speaker.Get())
            fileName = speaker.Get()->GetName(0);
        static const std::string unsafe = "/`'!@£$%^&*(){}:;.|<,>?#-=+\"";
        // Replacement works on code points, so a character that takes several bytes in UTF-8
        // becomes one underscore. For example, "Dr. Who?" becomes "Dr_ Who_".
        std::u32string name32 = Decode(fileName);
        const std::u32string unsafe32 = Decode(unsafe);
        for (char32_t& c : name32)
            if (unsafe32.find(c) != std::u32string::npos)
                c = U'_';
        fileName = Encode(name32);

        std::string folder = sm->autoSpeechFolder;
        if (!folder.empty() && folder.back() != '/')
            folder += "/";
        auto pathFor = [&](bool translated) {
            std::string path = folder;
            if (translated)
                path += sm->GetLanguageName(language) + "/";
            if (sm->placeAudioInSubfolders)
                path += fileName + "/";
            return path + fileName + std::to_string(lineID);
        };
        bool translated = sm->translateAudio && language > 0;
        std::string path = pathFor(translated);
        Engine::Resources& resources = dialog->GetWorld().GetResources();
        // The resource index refuses unsafe names, so a crafted owner name cannot reach outside the content.
        clip = resources.Load<Engine::AudioClip>(path, false);
        if (!clip && translated && sm->fallbackAudio) {
            // Overwriting path makes the warning below name the last file that was tried.
            path = pathFor(false);
            clip = resources.Load<Engine::AudioClip>(path, false);
        }
        if (!clip)
            VaskDebug::LogWarning("Audio file 'Resources/" + path + "' not found in Resources folder.");
    }
    if (!clip)
        return;

    Engine::AudioSource* source = nullptr;
    if (Char* talker = speaker.Get()) {
        // A speaker without an audio source does not borrow the narrator's; the line goes on
        // without a voice.
        source = SpeakerLink::VoiceSource(talker);
        if (!source) {
            VaskDebug::LogWarning(talker->GetName(0) + " has no audio source component!");
            return;
        }
        source->SetVolume(Options::GetSpeechVolume());
    } else {
        // The narrator source keeps whatever volume it has; only a speaker's source is set to the
        // speech volume, here and in UpdateVolume.
        source = dialog->GetNarratorAudioSource();
        if (!source) {
            VaskDebug::LogWarning("Cannot play audio for speech line '" + std::to_string(lineID) +
                                  "' as there is no AudioSource - assign a new 'Default Sound' in the Scene Manager.");
            return;
        }
    }
    source->SetClip(clip);
    source->SetLoop(false);
    source->Play();
    audioSource = source;
    hasAudio = true;
}

// Measures text for timing. Only the listed token openings are cut, from a copy, so the rest of
// such a token still counts: "[var:3] coins" is measured as "3] coins", which is 8.
int Speech::GetLengthWithoutRichText(const std::u32string& text)
{
    static const std::u32string prefixes[] = {U"[var:", U"[localvar:", U"[wait:", U"[continue:", U"[expression:", U"[paramlabel:", U"[param:"};
    std::u32string t = text;
    // After each erase the search goes on from the same position, because the following text has
    // moved back into it.
    for (const std::u32string& p : prefixes)
        for (size_t at = t.find(p); at != std::u32string::npos; at = t.find(p, at))
            t.erase(at, p.size());
    return static_cast<int>(t.size());
}

// Moves stored positions back after length characters were removed at position. With 6 characters
// removed at 10, an index of 20 becomes 14, one of 12 lands on 10 because it lay inside the
// removed part, and 10 or less stays. Unset values of -1 are never above a position, so they are
// left alone.
void Speech::CorrectPreviousGaps(int position, int length)
{
    for (SpeechGap& gap : speechGaps)
        if (gap.characterIndex > position)
            gap.characterIndex = std::max(position, gap.characterIndex - length);
    if (continueIndex > position)
        continueIndex = std::max(position, continueIndex - length);
    for (RichTextTagInstance& tag : richTextTagInstances) {
        if (tag.startIndex > position)
            tag.startIndex = std::max(position, tag.startIndex - length);
        if (tag.endIndex > position)
            tag.endIndex = std::max(position, tag.endIndex - length);
    }
}

// Removes the known tokens from the text and records what each one asks for at the place where it
// stood. It replaces speechGaps and continueIndex, and it reads speaker, hadSpeaker and isRTL, so
// those must be set first.
std::u32string Speech::DetermineGaps(std::u32string t)
{
    speechGaps.clear();
    continueIndex = -1;
    std::vector<std::u32string> keys;
    if (dialog)
        for (const std::string& key : dialog->speechEventTokenKeys)
            if (!key.empty())
                keys.push_back(U"[" + Decode(key) + U":");

    // Tokens are taken out in one forward pass; a kept or unterminated token is passed over as plain text, so
    // the scan always ends.
    size_t pos = 0;
    while (pos < t.size()) {
        if (t[pos] != U'[') {
            ++pos;
            continue;
        }
        const int at = static_cast<int>(pos);
        // Leaves pos where it is, so a token that directly follows the removed one is seen on the
        // next round.
        auto remove = [&](size_t length) {
            t.erase(pos, length);
            CorrectPreviousGaps(at, static_cast<int>(length));
        };
        if (StartsAt(t, pos, kContinue)) {
            // If several of these tokens occur, the last one sets the position.
            continueIndex = at;
            remove(kContinue.size());
            continue;
        }
        if (StartsAt(t, pos, kHold)) {
            // A hold also marks a continue point, but a position already set by an earlier
            // continue token is kept.
            if (continueIndex == -1)
                continueIndex = at;
            holdForever = true;
            remove(kHold.size());
            continue;
        }
        if (StartsAt(t, pos, kExpression)) {
            size_t close = t.find(U']', pos);
            // An expression belongs to a speaker, so without one the token stays in the text as
            // written. A label the character does not know is still recorded, with ID -1, and
            // clears the expression when reached.
            if (close != std::u32string::npos && speaker.Get()) {
                std::string name = Encode(t.substr(pos + kExpression.size(), close - pos - kExpression.size()));
                speechGaps.push_back(SpeechGap::Expression(at, SpeakerLink::ExpressionID(speaker.Get(), name)));
                remove(close - pos + 1);
                continue;
            }
            // Narration passes over the whole token, so nothing inside its brackets is examined.
            // In the other cases only the bracket is passed.
            pos = close != std::u32string::npos && hadSpeaker == false ? close + 1 : pos + 1;
            continue;
        }
        if (StartsAt(t, pos, kWait)) {
            speechGaps.push_back(SpeechGap::IndefinitePause(at));
            remove(kWait.size());
            continue;
        }
        if (StartsAt(t, pos, kWaitTimed)) {
            size_t close = t.find(U']', pos);
            if (close == std::u32string::npos) {
                // Without a closing bracket there is no value to read, so the opening is treated
                // as ordinary text.
                ++pos;
                continue;
            }
            std::string number = Encode(t.substr(pos + kWaitTimed.size(), close - pos - kWaitTimed.size()));
            speechGaps.push_back(SpeechGap::TimedPause(at, Engine::Text::ToFloat(number, 0.0f)));
            remove(close - pos + 1);
            continue;
        }
        bool matched = false;
        for (const std::u32string& key : keys) {
            if (!StartsAt(t, pos, key))
                continue;
            size_t close = t.find(U']', pos);
            if (close == std::u32string::npos)
                break;
            // Cuts the bracket and the colon off again, so a stored "[sfx:" is reported as "sfx".
            std::string keyText = Encode(key.substr(1, key.size() - 2));
            std::string value = Encode(t.substr(pos + key.size(), close - pos - key.size()));
            speechGaps.push_back(SpeechGap::Token(at, keyText, value));
            remove(close - pos + 1);
            matched = true;
            break;
        }
        if (!matched)
            ++pos;
    }
    // Gaps are handled strictly by list order, so they must be in the order the text is revealed:
    // rising positions for left-to-right, falling for right-to-left. The stable sort keeps tokens
    // at the same position in their written order.
    if (speechGaps.size() >= 2) {
        if (isRTL)
            std::stable_sort(speechGaps.begin(), speechGaps.end(), [](const SpeechGap& a, const SpeechGap& b) { return a.characterIndex > b.characterIndex; });
        else
            std::stable_sort(speechGaps.begin(), speechGaps.end(), [](const SpeechGap& a, const SpeechGap& b) { return a.characterIndex < b.characterIndex; });
    }
    return t;
}

// Takes the given tags out of scrolling text and keeps them as ranges, so a cut never falls inside
// a tag. GetTextPortion puts them back. If a tag opens with "<b>" and closes with "</b>",
// "<b>Hi</b> you" becomes "Hi you" with a range from 0 to 2.
std::u32string Speech::DetermineRichTextTags(std::u32string t, const std::vector<std::string>& tagNames)
{
    struct Kind {
        std::u32string open, close;
        std::string closeText;
    };
    std::vector<Kind> kinds;
    std::vector<std::string> seen;
    for (const std::string& name : tagNames) {
        // Empty names and repeats are dropped, so each tag is compared only once per position.
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        RichTextTag tag(name);
        kinds.push_back({Decode(tag.openTag), Decode(tag.closeTag), tag.closeTag});
    }
    size_t pos = 0;
    while (pos < t.size()) {
        if (t[pos] != U'<') {
            ++pos;
            continue;
        }
        const int at = static_cast<int>(pos);
        bool removed = false;
        for (const Kind& kind : kinds) {
            if (StartsAt(t, pos, kind.open)) {
                size_t close = t.find(U'>', pos);
                if (close != std::u32string::npos && close > pos) {
                    RichTextTagInstance instance;
                    // The opening tag is kept in full up to its ">", so a value written inside it
                    // comes back unchanged.
                    instance.openText = Encode(t.substr(pos, close - pos + 1));
                    instance.closeText = kind.closeText;
                    instance.startIndex = at;
                    t.erase(pos, close - pos + 1);
                    // This is where gaps really move. In "<b>Hi</b>[wait] there" the gap is first
                    // recorded at 9; removing "<b>" makes it 6, and removing "</b>" makes it 2,
                    // directly after "Hi".
                    CorrectPreviousGaps(at, static_cast<int>(close - pos + 1));
                    richTextTagInstances.push_back(instance);
                    usingRichText = true;
                    removed = true;
                    break;
                }
            }
            if (StartsAt(t, pos, kind.close)) {
                t.erase(pos, kind.close.size());
                CorrectPreviousGaps(at, static_cast<int>(kind.close.size()));
                // A closing tag ends the ranges with the same closing text that are still open. A
                // closing tag with no open range is removed all the same.
                for (RichTextTagInstance& instance : richTextTagInstances)
                    if (!instance.IsValid() && instance.closeText == kind.closeText)
                        instance.endIndex = at;
                removed = true;
                break;
            }
        }
        if (!removed)
            ++pos;
    }
    return t;
}

// Returns the visible part for a cut at index: the characters before it for left-to-right text,
// those from it onwards for right-to-left. With 10 characters and index 4 that is 0 to 3, or 4 to
// 9. An index below 1 therefore means nothing in the first case and the whole text in the second.
std::string Speech::GetTextPortion(int index) const
{
    const int length = Length();
    if (index < 1) {
        if (!isRTL)
            return "";
        index = 0;
    }
    index = std::min(index, length);
    const int from = isRTL ? index : 0;
    const int to = isRTL ? length : index;
    if (!usingRichText)
        return Encode(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));

    // Tags are put back around the visible part: every tag open at the cut is closed at the cut, innermost first.
    std::vector<const RichTextTagInstance*> visible;
    // Ranges that never closed, or that do not overlap the visible part, add no tags.
    for (const RichTextTagInstance& tag : richTextTagInstances)
        if (tag.IsValid() && tag.startIndex < to && tag.endIndex > from)
            visible.push_back(&tag);
    std::vector<const RichTextTagInstance*> open;
    std::u32string out;
    out.reserve(static_cast<size_t>(to - from) + 16 * visible.size());
    int runStart = from;
    // Copies the plain text since the last tag in one piece, so the loop only has to stop at tag
    // positions.
    auto flush = [&](int j) {
        out.append(text, static_cast<size_t>(runStart), static_cast<size_t>(j - runStart));
        runStart = j;
    };
    for (int j = from; j <= to; ++j) {
        // Closing comes before opening at the same position, so adjacent ranges do not overlap.
        // Going backwards closes the innermost tag first and allows erasing during the loop. For
        // "Hi you" with a "<b>" range from 0 to 2, a cut at 1 gives "<b>H</b>".
        for (size_t k = open.size(); k-- > 0;) {
            if (open[k]->endIndex == j || j == to) {
                flush(j);
                out += Decode(open[k]->closeText);
                open.erase(open.begin() + static_cast<long>(k));
            }
        }
        if (j == to)
            break;
        for (const RichTextTagInstance* tag : visible) {
            // A range that began before the visible part is opened at its first visible character,
            // which happens with right-to-left text.
            if (std::max(tag->startIndex, from) == j) {
                flush(j);
                out += Decode(tag->openText);
                open.push_back(tag);
            }
        }
    }
    flush(to);
    return Encode(out);
}

bool Speech::SkipSpeechInput() const
{
    // No input counts as a skip until the minimum time has run out, which UpdateDisplay counts
    // down. For a line that prevents skipping, this stays false throughout.
    if (minSkipTime > 0.0f || preventSkipping)
        return false;
    const SpeechManager* sm = Settings();
    PlayerInput* input = KickStarter::playerInput();
    if (!input)
        return false;
    if (sm && sm->canSkipWithMouseClicks) {
        MouseState state = input->GetMouseState();
        if (state == MouseState::SingleClick || state == MouseState::RightClick)
            return true;
    }
    return input->InputGetButtonDown("SkipSpeech");
}

void Speech::ResetClick() const
{
    if (PlayerInput* input = KickStarter::playerInput())
        input->ResetMouseClick();
}

// Decides what a skip does in the line's current state: end a pause, finish the scrolling, or end
// the line. The cases are tested in that order and each one returns, so one press does one thing.
void Speech::UpdateInput()
{
    // EndMessage clears this flag, so a line that is only passing its last gaps no longer reacts
    // to input.
    if (!isSkippable)
        return;
    const SpeechManager* sm = Settings();
    if (!sm)
        return;
    StateHandler* state = KickStarter::stateHandler();
    const bool inCutscene = state && state->gameState() == GameState::Cutscene;
    const bool gapValid = gapIndex >= 0 && gapIndex < static_cast<int>(speechGaps.size());

    // 1. Paused at a gap
    if (pauseGap && !isBackground) {
        if (SkipSpeechInput()) {
            // An indefinite pause can always be ended by a skip, as nothing else here would end
            // it. A timed pause runs out by itself, so cutting it short needs the general skipping
            // setting.
            bool timed = gapValid && speechGaps[static_cast<size_t>(gapIndex)].waitTime >= 0.0f && !pauseIsIndefinite;
            if (!timed || sm->allowSpeechSkipping) {
                ResetClick();
                EndPause();
            }
        }
        return;
    }

    // 2. Kept-forever lines
    const bool keptForever = (sm->displayForever && !isBackground) || (sm->displayNarrationForever && IsNarration() && !isBackground);
    if (keptForever) {
        if (!SkipSpeechInput())
            return;
        // A held line can have its scrolling finished, but once it is fully shown a skip has no
        // effect.
        if (holdForever && !IsScrolling())
            return;
        ResetClick();
        if (!inCutscene) {
            VaskDebug::LogWarning("Cannot skip the line " + log.fullText +
                                  " because it is not background speech but the gameState is not a Cutscene! Either mark it as background speech, or "
                                  "initiate a scripted cutscene with Vask.KickStarter.stateHandler.StartCutscene ();");
            return;
        }
        if (sm->endScrollBeforeSkip && IsScrolling()) {
            StopScrolling();
            // The remaining gaps are all passed at once: each one raises its event, but only the
            // last expression change is applied, as the earlier ones would be replaced at once.
            // Moving gapIndex past the end keeps them from being handled again.
            if (gapIndex >= 0) {
                for (size_t i = static_cast<size_t>(gapIndex); i < speechGaps.size(); ++i)
                    speechGaps[i].CallEvent(speaker.Get(), log.lineID);
                for (size_t i = speechGaps.size(); i-- > static_cast<size_t>(gapIndex);) {
                    const SpeechGap& gap = speechGaps[i];
                    if (!gap.pauseIsIndefinite && gap.waitTime < 0.0f) {
                        SpeakerLink::SetExpression(speaker.Get(), gap.expressionID);
                        break;
                    }
                }
                gapIndex = static_cast<int>(speechGaps.size());
            }
            if (continueIndex >= 0) {
                // Clearing the index makes sure the continue point is signalled only once.
                continueIndex = -1;
                continueFromSpeech = true;
            }
        } else {
            EndMessage(true);
        }
        return;
    }

    // 3. Other lines
    if (!SkipSpeechInput())
        return;
    // Background speech needs the gameplay skipping setting as well as one of the others: general
    // skipping, or a setting that would keep the line on screen.
    bool allowed = isBackground ? (sm->allowGameplaySpeechSkipping &&
                                   (sm->allowSpeechSkipping || sm->displayForever || (IsNarration() && sm->displayNarrationForever)))
                                : sm->allowSpeechSkipping;
    if (!allowed)
        return;
    ResetClick();
    // Outside a cutscene a skip counts only during gameplay, and only if the settings allow it
    // there.
    if (!inCutscene && !(sm->allowGameplaySpeechSkipping && state && state->IsInGameplay()))
        return;
    if (sm->endScrollBeforeSkip && IsScrolling()) {
        // Applies the gaps that the skip jumps over, but stops at an indefinite pause, which has
        // to be waited for even when the text is rushed.
        while (gapIndex >= 0 && gapIndex < static_cast<int>(speechGaps.size())) {
            const SpeechGap& gap = speechGaps[static_cast<size_t>(gapIndex)];
            if (gap.pauseIsIndefinite)
                break;
            if (gap.waitTime < 0.0f)
                SpeakerLink::SetExpression(speaker.Get(), gap.expressionID);
            gap.CallEvent(speaker.Get(), log.lineID);
            ++gapIndex;
        }
        if (gapIndex >= 0 && gapIndex < static_cast<int>(speechGaps.size())) {
            const int at = speechGaps[static_cast<size_t>(gapIndex)].characterIndex;
            // Shows the text up to that pause and enters it. A further skip then ends the pause
            // and scrolling goes on from there.
            currentCharIndex = at;
            displayText = GetTextPortion(at);
            SetPauseGap();
        } else {
            // Must run before StopScrolling, which sets scrollAmount to 1 and would leave no
            // unread share to add time for.
            ExtendTime();
            StopScrolling();
        }
        return;
    }
    EndMessage(true);
}

// Gives the reader time for text that a skip reveals at once. Such lines have only the fixed base
// time: with a factor of 0.1 that is 0.5 seconds. For 80 characters skipped a quarter of the way
// through, 0.75 * 0.1 * 80 gives 6 seconds. Time already longer than that is kept.
void Speech::ExtendTime()
{
    const SpeechManager* sm = Settings();
    if (canScroll && !hasAudio && sm && !sm->scrollingTextFactorsLength)
        endTime = std::max(endTime, (1.0f - scrollAmount) * ScreenTimeFactor() * static_cast<float>(GetLengthWithoutRichText(text)));
}

void Speech::SetPauseGap()
{
    if (gapIndex < 0 || gapIndex >= static_cast<int>(speechGaps.size()))
        return;
    const SpeechGap& gap = speechGaps[static_cast<size_t>(gapIndex)];
    // At least 1, so the division below holds for empty text.
    const float length = static_cast<float>(std::max(1, Length()));
    // Puts the scroll back exactly at the gap, even if the frame went past it. A gap at 10 of 40
    // characters gives 0.25, or 0.75 for right-to-left text.
    scrollAmount = static_cast<float>(gap.characterIndex) / length;
    if (isRTL)
        scrollAmount = 1.0f - scrollAmount;
    pauseGap = true;
    pauseIsIndefinite = gap.pauseIsIndefinite;
    pauseEndTime = 0.0f;
    RaiseScroll(EndScroll);
    // A gap that is not indefinite and has a negative wait is an expression change. It leaves
    // pauseEndTime at 0, so the next display update ends the pause straight away.
    if (!gap.pauseIsIndefinite && gap.waitTime < 0.0f) {
        SpeakerLink::SetExpression(speaker.Get(), gap.expressionID);
    } else if (gap.waitTime >= 0.0f) {
        pauseEndTime = gap.waitTime;
        gap.CallEvent(speaker.Get(), log.lineID);
    }
}

void Speech::EndPause()
{
    pauseEndTime = 0.0f;
    pauseGap = false;
    pauseIsIndefinite = false;
    // Only here does a finished pause move on to the next gap; without this step the same gap
    // would be entered again.
    ++gapIndex;
    if (canScroll)
        RaiseScroll(StartScroll);
}

void Speech::StopScrolling()
{
    scrollAmount = 1.0f;
    // For right-to-left text an index of 0 is the whole string, which is why the two directions
    // pass opposite ends.
    displayText = GetTextPortion(isRTL ? 0 : Length());
    if (holdForever)
        continueFromSpeech = true;
    RaiseScroll(EndScroll);
    RaiseScroll(CompleteScroll);
}

bool Speech::PausesThisFrame() const
{
    // A shown line stops at its next pause in this very frame, so the frame is the pause's, not display time:
    // otherwise a line of tokens alone would lose its 0.1 seconds before its first pause in a long frame.
    if (canScroll || gapIndex < 0 || gapIndex >= static_cast<int>(speechGaps.size()))
        return false;
    const SpeechGap& gap = speechGaps[static_cast<size_t>(gapIndex)];
    // Expression changes are left out because an unscrolled line passes them without pausing.
    return gap.waitTime >= 0.0f || gap.pauseIsIndefinite;
}

bool Speech::IsVoicePlaying() const
{
    Engine::AudioSource* source = audioSource.Get();
    return hasAudio && source && source->IsPlaying();
}

// Advances the line by one frame: timers first, then a running pause, then the text and its next
// gap, and last the check for the end. Returning early from a pause or from unfinished scrolling
// means the line cannot end normally in that frame.
void Speech::UpdateDisplay()
{
    const SpeechManager* sm = Settings();
    const float dt = Engine::Time::DeltaTime();

    // A line whose time ran out passes its remaining gaps, one a frame, without pausing at them.
    if (!isSkippable && isAlive && !holdForever) {
        if (gapIndex >= 0 && gapIndex < static_cast<int>(speechGaps.size())) {
            const SpeechGap& gap = speechGaps[static_cast<size_t>(gapIndex)];
            if (!gap.pauseIsIndefinite && gap.waitTime < 0.0f)
                SpeakerLink::SetExpression(speaker.Get(), gap.expressionID);
            gap.CallEvent(speaker.Get(), log.lineID);
        }
        // EndMessage moves gapIndex on until no gap is left. With three gaps and time running out
        // at gap 0, it steps to 1, the next two updates pass gaps 1 and 2, and the line then dies.
        EndMessage(false);
        return;
    }

    // 1. Timers
    if (minSkipTime > 0.0f)
        minSkipTime -= dt;
    if (minDisplayTime > 0.0f)
        minDisplayTime -= dt;
    if (pauseEndTime > 0.0f)
        pauseEndTime -= dt;

    // 2. Gap pause, or display time running down
    if (pauseGap) {
        // Display time stands still during a pause. When the wait is over, the code goes on in the
        // same frame, so scrolling resumes without a lost update.
        if (pauseIsIndefinite || pauseEndTime > 0.0f)
            return;
        EndPause();
    } else if (!IsVoicePlaying() && !(!hasAudio && IsScrolling()) && !PausesThisFrame()) {
        // Time runs only when nothing holds it back: no voice is playing, an unvoiced line has
        // finished scrolling, and no pause is about to begin.
        endTime -= dt;
    }

    const int length = Length();
    if (canScroll) {
        if (scrollAmount < 1.0f) {
            // 3. Scrolling, not fully shown
            if (pauseGap)
                return;
            const float speed = sm ? sm->textScrollSpeed : 0.0f;
            // The length cannot be 0, as the constructor turns scrolling off for empty text. Half
            // the speed setting is the number of characters per second: a speed of 20 reveals 10 a
            // second, so 40 characters take 4 seconds.
            scrollAmount += speed * dt * 0.5f / static_cast<float>(length);
            if (scrollAmount >= 1.0f)
                StopScrolling();
            const float fraction = std::clamp(isRTL ? 1.0f - scrollAmount : scrollAmount, 0.0f, 1.0f);
            // For right-to-left text the index falls from the length to 0 while scrollAmount
            // rises.
            const int index = static_cast<int>(std::floor(fraction * static_cast<float>(length)));
            // The text is rebuilt only when another character appears, which also limits the
            // scroll sound to one per step. Voiced lines play no scroll sound.
            if (index == 0 || index != currentCharIndex) {
                currentCharIndex = index;
                displayText = GetTextPortion(index);
                if (!hasAudio && dialog)
                    dialog->PlayScrollAudio(speaker.Get());
            }
            // Tests for passing a position, not for hitting it, because a long frame can move the
            // index by several characters at once.
            auto reached = [&](int at) { return isRTL ? index <= at : index >= at; };
            if (gapIndex >= 0 && gapIndex < static_cast<int>(speechGaps.size()) && reached(speechGaps[static_cast<size_t>(gapIndex)].characterIndex)) {
                // Only one gap is entered per update. As the scroll is set back to that gap, later
                // ones are still ahead and are not missed.
                SetPauseGap();
                return;
            }
            if (continueIndex >= 0 && reached(continueIndex)) {
                continueIndex = -1;
                // Tested after the gaps, so a continue point behind a pause waits until that pause
                // is over.
                continueFromSpeech = true;
            }
            return;
        }
        // 4. Scrolling, fully shown
        displayText = GetTextPortion(isRTL ? 0 : length);
    } else {
        // 5. Not scrolling
        if (gapIndex < 0 || gapIndex >= static_cast<int>(speechGaps.size())) {
            displayText = log.fullText;
        } else {
            // Unscrolled text is shown in pieces, up to the next gap. That gap is entered in this
            // same frame, and EndPause later moves on to the next piece.
            const SpeechGap& gap = speechGaps[static_cast<size_t>(gapIndex)];
            const size_t at = std::min(text.size(), static_cast<size_t>(std::max(0, gap.characterIndex)));
            displayText = Encode(isRTL ? text.substr(at) : text.substr(0, at));
            if (gap.waitTime >= 0.0f) {
                pauseEndTime = gap.waitTime;
                pauseGap = true;
                gap.CallEvent(speaker.Get(), log.lineID);
            } else if (gap.pauseIsIndefinite) {
                pauseGap = true;
                pauseIsIndefinite = true;
            } else {
                SpeakerLink::SetExpression(speaker.Get(), gap.expressionID);
                // An expression change needs no pause, so the index moves on here; several in a
                // row take one update each.
                ++gapIndex;
            }
        }
        if (continueIndex >= 0 && continueTime > 0.0f)
            continueFromSpeech = true;
    }

    // 6. Ending
    if (endTime <= 0.0f && minDisplayTime <= 0.0f && sm) {
        // Lines end here unless the settings keep them: all lines that are not background speech,
        // or only narration. A kept line stays on screen, but its speaker stops talking once the
        // voice has finished, unless the animation is set to go on.
        if (!sm->displayForever) {
            if (!(IsNarration() && sm->displayNarrationForever))
                EndMessage(false);
        } else if (!isBackground) {
            if (!IsVoicePlaying() && !sm->playAnimationForever && SpeakerLink::IsTalking(speaker.Get()))
                SpeakerLink::StopSpeaking(speaker.Get());
        } else {
            EndMessage(false);
        }
    } else if (endTime <= 0.0f && minDisplayTime <= 0.0f && !sm) {
        EndMessage(false);
    }
}

// Ends the line, or moves it one step closer to its end. With forceOff set, the remaining gaps are
// dropped; otherwise the line stays alive and UpdateDisplay passes them first. A held line only
// signals that the conversation may continue and stays as it is.
void Speech::EndMessage(bool forceOff)
{
    // 1. Held forever: never ended here
    if (holdForever) {
        continueFromSpeech = true;
        return;
    }
    // 2. Stop time, talking and voice
    endTime = 0.0f;
    // This flag does double duty: it stops UpdateInput and sends UpdateDisplay into its branch for
    // leftover gaps.
    isSkippable = false;
    SpeakerLink::StopSpeaking(speaker.Get());
    if (hasAudio)
        if (Engine::AudioSource* source = audioSource.Get())
            source->Stop();
    // 3. Remaining gaps keep the line alive
    if (!forceOff && gapIndex >= 0 && gapIndex + 1 < static_cast<int>(speechGaps.size())) {
        ++gapIndex;
        return;
    }
    // 4. Dead, removed at the next late pass
    isAlive = false;
    if (StateHandler* state = KickStarter::stateHandler())
        state->UpdateAllMaxVolumes();
}

std::string Speech::GetSpeaker(int languageNumber) const
{
    Char* talker = speaker.Get();
    return talker ? talker->GetName(languageNumber) : "";
}

// Tells whether a menu with these limits may show this line. Distance is tested first, then
// background or blocking, then the kind of speaker; the first failed test decides.
bool Speech::HasConditions(SpeechMenuLimit limit, SpeechMenuType type, const std::string& limitToCharacters, SpeechProximityLimit proximityLimit,
                           float proximityDistance) const
{
    Char* talker = speaker.Get();
    // A distance of 0 or less turns the check off, and narration has no position to measure from.
    // If the player or camera is missing, the distance does not rule the line out.
    if (proximityDistance > 0.0f && talker) {
        const Engine::Vec3 at = talker->GetTransform().GetPosition();
        if (proximityLimit == SpeechProximityLimit::LimitByDistanceToPlayer) {
            if (Player* player = KickStarter::player())
                if (Engine::Distance(player->GetTransform().GetPosition(), at) > proximityDistance)
                    return false;
        } else if (proximityLimit == SpeechProximityLimit::LimitByDistanceToCamera) {
            if (MainCamera* camera = KickStarter::mainCamera())
                if (Engine::Distance(camera->GetTransform().GetPosition(), at) > proximityDistance)
                    return false;
        }
    }
    if (limit == SpeechMenuLimit::BlockingOnly && isBackground)
        return false;
    if (limit == SpeechMenuLimit::BackgroundOnly && !isBackground)
        return false;

    auto listed = [&]() {
        if (!talker)
            return false;
        // The semicolons on both sides force whole names to match: ";Ann;" is not found in
        // ";Anna;Bob;". The first and last names in the list therefore need them too. Names are
        // compared in language 0, whatever language is shown.
        if (limitToCharacters.find(";" + GetSpeaker(0) + ";") != std::string::npos)
            return true;
        return talker->IsPlayer() && limitToCharacters.find(";Player;") != std::string::npos;
    };
    switch (type) {
    case SpeechMenuType::All: return true;
    case SpeechMenuType::CharactersOnly: return talker != nullptr;
    case SpeechMenuType::NarrationOnly: return IsNarration();
    case SpeechMenuType::SpecificCharactersOnly: return listed();
    // Narration is excluded here as well, so this is not the plain opposite of the specific list.
    case SpeechMenuType::AllExceptSpecificCharacters: return talker != nullptr && !listed();
    }
    return false;
}

bool Speech::MenuCanShow(const Menu* menu) const
{
    return menu != nullptr &&
           HasConditions(menu->speechMenuLimit, menu->speechMenuType, menu->limitToCharacters, menu->speechProximityLimit, menu->speechProximityDistance);
}

void Speech::EndBackgroundSpeechAudio(Char* newSpeaker)
{
    Char* talker = speaker.Get();
    // Silences a background voice when someone else starts to speak. The same speaker is left
    // alone, as is narration, and the line itself stays alive with its text.
    if (isBackground && hasAudio && talker && talker != newSpeaker)
        if (Engine::AudioSource* source = audioSource.Get())
            source->Stop();
}

void Speech::UpdateVolume()
{
    if (hasAudio && speaker.Get())
        if (Engine::AudioSource* source = audioSource.Get())
            source->SetVolume(Options::GetSpeechVolume());
}

} // namespace Vask
