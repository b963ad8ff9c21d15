#pragma once
// What speech asks of a speaking character, null-safe so that narration (no speaker) goes through the same
// calls. Lines the framework does not animate itself go out to the platform's lip-sync system.
#include <string>
#include <vector>

#include "framework/dialogue/SpeechManager.h"

namespace Engine {
class AudioSource;
} // namespace Engine

namespace Vask {

class Char;

namespace SpeakerLink {
/// Starts (true) or ends (false) the talking animation flag.
void SetTalking(Char* speaker, bool on);
bool IsTalking(Char* speaker);
/// Ends talking and lip sync.
void StopSpeaking(Char* speaker);
/// Sets the expression by ID; -1 clears it.
void SetExpression(Char* speaker, int id);
/// The character's expression ID for a label; -1 when unknown.
int ExpressionID(Char* speaker, const std::string& label);
/// The character's voice output: its speech audio source, else an audio source on its own object.
Engine::AudioSource* VoiceSource(Char* speaker);
/// Plays mouth shapes made for a line.
void StartLipSync(Char* speaker, const std::vector<LipSyncShape>& shapes);
/// Clears the character's lip-sync flag (lip sync off).
void ClearLipSync(Char* speaker);
/// Hands a line to the platform's outside lip-sync system.
void ExternalLipSync(Char* speaker, LipSyncMode mode, int lineID, const std::string& text);
} // namespace SpeakerLink

} // namespace Vask
