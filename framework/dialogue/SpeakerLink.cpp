#include "framework/dialogue/SpeakerLink.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "framework/characters/Char.h"

namespace Vask {

void SpeakerLink::SetTalking(Char* speaker, bool on)
{
    if (speaker && setTalking)
        setTalking(speaker, on);
}

bool SpeakerLink::IsTalking(Char* speaker) { return speaker && isTalking ? isTalking(speaker) : false; }

void SpeakerLink::StopSpeaking(Char* speaker)
{
    if (!speaker)
        return;
    if (stopSpeaking)
        stopSpeaking(speaker);
    else
        SetTalking(speaker, false);
}

void SpeakerLink::SetExpression(Char* speaker, int id)
{
    if (speaker && setExpression)
        setExpression(speaker, id);
}

int SpeakerLink::ExpressionID(Char* speaker, const std::string& name)
{
    return speaker && expressionID ? expressionID(speaker, name) : -1;
}

Engine::AudioSource* SpeakerLink::VoiceSource(Char* speaker)
{
    if (!speaker)
        return nullptr;
    if (voiceSource)
        return voiceSource(speaker);
    return speaker->GetObject().GetComponent<Engine::AudioSource>();
}

std::shared_ptr<Engine::AudioClip> SpeakerLink::TextScrollClip(Char* speaker)
{
    return speaker && textScrollClip ? textScrollClip(speaker) : nullptr;
}

void SpeakerLink::StartLipSync(Char* speaker, const std::vector<LipSyncShape>& shapes)
{
    if (speaker && startLipSync)
        startLipSync(speaker, shapes);
}

void SpeakerLink::ClearLipSync(Char* speaker)
{
    if (speaker && clearLipSync)
        clearLipSync(speaker);
}

void SpeakerLink::ExternalLipSync(Char* speaker, LipSyncMode mode, int lineID, const std::string& text)
{
    if (speaker && externalLipSync)
        externalLipSync(speaker, mode, lineID, text);
}

void SpeakerLink::Reset()
{
    startLipSync = nullptr;
    clearLipSync = nullptr;
    externalLipSync = nullptr;
    setTalking = nullptr;
    isTalking = nullptr;
    stopSpeaking = nullptr;
    setExpression = nullptr;
    expressionID = nullptr;
    voiceSource = nullptr;
    textScrollClip = nullptr;
}

} // namespace Vask
