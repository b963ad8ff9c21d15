#pragma once
// A headless framework world with simulated audio, stepped at 0.1 s per frame, and a track list of
// silent clips at 1000 samples per second (track n lasts 10 s unless given).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "framework/core/SettingsManager.h"
#include "framework/audio/MusicCrossfade.h"
#include "framework/audio/Sound.h"
#include "framework/audio/Soundtrack.h"
#include "framework/save/Options.h"
#include "tests/framework/core/SpineTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AudioTest {

inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds)
{
    return Engine::AudioClip::Create(name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
}

class AudioFixture : public ::testing::Test {
protected:
    SpineTest::World w;
    Engine::World& world = *w.world;

    void SetUp() override
    {
        Engine::InstallAudio(world);
        w.settings->defaultMusicVolume = 1.0f;
        w.settings->defaultSfxVolume = 1.0f;
        w.settings->defaultSpeechVolume = 1.0f;
        w.LoadStandardScene();
    }

    /// Adds track `id` to the music (or ambience) list.
    std::shared_ptr<Engine::AudioClip> AddTrack(int id, float seconds = 10.0f, float relativeVolume = 1.0f, bool music = true)
    {
        auto clip = Clip("track" + std::to_string(id), seconds);
        auto& list = music ? w.settings->musicStorages : w.settings->ambienceStorages;
        list.push_back({id, clip, relativeVolume});
        return clip;
    }
    Vask::Music& MusicEngine() { return *w.State().GetMusicEngine(); }
    Engine::AudioSource& MusicSource() { return *MusicEngine().audioSource.Get(); }
    Engine::AudioSource& FaderSource() { return *MusicEngine().crossfade->_audioSource.Get(); }

    /// A scene object with an audio source playing nothing yet and a Sound of the given type.
    Vask::Sound* MakeSound(const char* name, Vask::SoundType type, float seconds = 5.0f)
    {
        Engine::Object* o = world.CreateObject(name);
        o->AddComponent<Engine::AudioSource>()->SetClip(Clip(name, seconds));
        auto* s = o->AddComponent<Vask::Sound>();
        s->soundType = type;
        return s;
    }
    /// Runs frames of 0.1 s.
    void Run(float seconds)
    {
        int frames = static_cast<int>(seconds * 10.0f + 0.5f);
        w.Step(0.1f, frames);
    }
};

} // namespace AudioTest
