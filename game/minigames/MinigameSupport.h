#pragma once
// Small pieces shared by the minigame scripts.
#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class Component;
} // namespace Engine

namespace Vask {
class GVar;
class Sound;
} // namespace Vask

/// Plays a clip once over the sound's audio source, leaving its own clip alone; nothing without either.
void PlayClipOnce(Vask::Sound* sound, const std::shared_ptr<Engine::AudioClip>& clip);

/// The current scene's local variable with that label. A missing one is an error naming the component and
/// the label (the caller then stays idle rather than read a missing variable every frame).
Vask::GVar* FindLocalVariable(const std::string& label, const Engine::Component& owner, const char* field);
