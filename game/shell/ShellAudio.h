#pragma once
// The game's screens play their one-shot sounds through the scene's default sound, when the scene has one.
#include <memory>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

/// The audio source of the scene settings' default sound; null when the scene has none.
Engine::AudioSource* DefaultSoundSource();
/// Plays `clip` once through `source`, or through the default sound's source when `source` is null; nothing
/// when there is neither a clip nor a source.
void PlayThrough(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip);
