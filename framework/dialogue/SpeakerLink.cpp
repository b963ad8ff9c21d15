/*
 * Passes speech requests on to a character and turns them into a no-op, or a neutral result such
 * as false, -1 or nullptr, when the speaker is null. The functions keep no state of their own;
 * what they change lives on the character.
 */
#include "framework/dialogue/SpeakerLink.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "framework/characters/Char.h"
#include "framework/core/Hooks.h"

namespace Vask::SpeakerLink {

void SetTalking(Char* speaker, bool on)
{
    if (speaker)
        speaker->isTalking = on;
}

bool IsTalking(Char* speaker) { return speaker && speaker->isTalking; }

void StopSpeaking(Char* speaker)
{
    if (speaker)
        speaker->StopSpeaking();
}

void SetExpression(Char* speaker, int id)
{
    if (speaker)
        speaker->SetExpression(id);
}

int ExpressionID(Char* speaker, const std::string& label) { return speaker ? speaker->GetExpressionID(label) : -1; }

Engine::AudioSource* VoiceSource(Char* speaker)
{
    if (!speaker)
        return nullptr;
    // The result can still be null when neither source exists, so callers have to test it.
    if (Engine::AudioSource* own = speaker->speechAudioSource.Get())
        return own;
    return speaker->GetObject().GetComponent<Engine::AudioSource>();
}

void StartLipSync(Char* speaker, const std::vector<LipSyncShape>& shapes)
{
    if (!speaker)
        return;
    std::vector<CharLipSyncFrame> frames;
    frames.reserve(shapes.size());
    for (const LipSyncShape& shape : shapes)
        frames.push_back({shape.frame, shape.timeIndex});
    speaker->StartLipSync(std::move(frames));
}

void ClearLipSync(Char* speaker)
{
    if (speaker) {
        // Drops the frames together with the flag but leaves isTalking alone, unlike StopSpeaking.
        speaker->isLipSyncing = false;
        speaker->lipSyncFrames.clear();
    }
}

void ExternalLipSync(Char* speaker, LipSyncMode mode, int lineID, const std::string& text)
{
    auto& external = PlatformHooks::Current().externalLipSync;
    // The platform hook is optional; while it is unset the line is simply not passed on.
    if (speaker && external)
        external(speaker, mode, lineID, text);
}

} // namespace Vask::SpeakerLink
