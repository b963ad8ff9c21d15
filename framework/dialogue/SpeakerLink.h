#pragma once
// What speech asks of a speaking character beyond its name. Characters fill these in; each slot may be
// empty, and every call is null-safe, so speech works with bare characters too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogue/SpeechManager.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Vask {

class Char;

struct SpeakerLink {
    /// Starts (true) or ends (false) the talking animation flag.
    static inline std::function<void(Char*, bool)> setTalking;
    static inline std::function<bool(Char*)> isTalking;
    /// Ends talking and lip sync.
    static inline std::function<void(Char*)> stopSpeaking;
    /// Sets the expression by ID; -1 clears it.
    static inline std::function<void(Char*, int)> setExpression;
    /// The character's expression ID for a name; -1 when unknown.
    static inline std::function<int(Char*, const std::string&)> expressionID;
    /// The character's voice output; empty slot: an audio source on the character's own object.
    static inline std::function<Engine::AudioSource*(Char*)> voiceSource;
    /// The character's own text-scroll click.
    static inline std::function<std::shared_ptr<Engine::AudioClip>(Char*)> textScrollClip;

    static void SetTalking(Char* speaker, bool on);
    static bool IsTalking(Char* speaker);
    static void StopSpeaking(Char* speaker);
    static void SetExpression(Char* speaker, int id);
    static int ExpressionID(Char* speaker, const std::string& name);
    static Engine::AudioSource* VoiceSource(Char* speaker);
    static std::shared_ptr<Engine::AudioClip> TextScrollClip(Char* speaker);
    /// Plays mouth shapes made for a line.
    static inline std::function<void(Char*, const std::vector<LipSyncShape>&)> startLipSync;
    /// Clears the character's lip-sync flag (lip sync off).
    static inline std::function<void(Char*)> clearLipSync;
    /// Hands a line to an outside lip-sync system.
    static inline std::function<void(Char*, LipSyncMode, int lineID, const std::string& text)> externalLipSync;

    static void StartLipSync(Char* speaker, const std::vector<LipSyncShape>& shapes);
    static void ClearLipSync(Char* speaker);
    static void ExternalLipSync(Char* speaker, LipSyncMode mode, int lineID, const std::string& text);
    /// Empties every slot.
    static void Reset();
};

} // namespace Vask
