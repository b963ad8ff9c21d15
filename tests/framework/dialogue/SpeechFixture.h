#pragma once
// A headless scene with simulated audio, a dialogue component and two characters ("Bob", "Ann"),
// stepped at 0.1 s per frame. Lines show at once (no scrolling), 0.1 s per character, no minimum time.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/core/Object.h"
#include "framework/core/SettingsManager.h"
#include "framework/characters/Char.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/PlayerInput.h"
#include "framework/save/Options.h"
#include "tests/framework/core/SpineTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SpeechTest {

inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds)
{
    return Engine::AudioClip::Create(name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
}

class SpeechFixture : public ::testing::Test {
protected:
    SpineTest::World w;
    Vask::SpeechManager* sm = nullptr;
    Vask::Dialog* dialog = nullptr;
    Vask::Char* bob = nullptr;
    Vask::Char* ann = nullptr;
    Engine::InputSystem* input = nullptr;

    void SetUp() override
    {
        Engine::InstallAudio(*w.world);
        input = &Engine::InputSystem::Install(*w.world);
        input->SetInputMap(Engine::InputMap::CreateDefault());
        w.settings->defaultSpeechVolume = 1.0f;
        sm = w.references->speechManager.get();
        sm->scrollSubtitles = false;
        sm->scrollNarration = false;
        sm->minimumDisplayTime = 0.0f;
        sm->screenTimeFactor = 0.1f;
        sm->canSkipWithMouseClicks = false;
        w.LoadStandardScene(R"({"name": "Bob", "components": [{"$type": "NPC"}, {"$type": "AudioSource"}]},
                               {"name": "Ann", "components": [{"$type": "NPC"}]})");
        dialog = Vask::KickStarter::dialog();
        bob = w.world->Find("Bob")->GetComponent<Vask::Char>();
        ann = w.world->Find("Ann")->GetComponent<Vask::Char>();
    }

    /// A frame with the skip button pressed, then one in which it is let go, so the next press is a new one.
    void Skip()
    {
        Engine::InputEvent e;
        e.kind = Engine::InputEventKind::ButtonDown;
        e.text = "SkipSpeech";
        input->Push(e);
        w.Step(0.1f);
        e.kind = Engine::InputEventKind::ButtonUp;
        input->Push(e);
        w.Step(0.1f);
    }
    /// Frames until the line has left the list (at most maxFrames); the number of frames taken.
    int FramesUntilGone(const std::shared_ptr<Vask::Speech>& speech, int maxFrames = 500)
    {
        for (int i = 1; i <= maxFrames; ++i) {
            w.Step(0.1f);
            if (!InList(speech))
                return i;
        }
        return -1;
    }
    bool InList(const std::shared_ptr<Vask::Speech>& speech) const
    {
        for (auto& s : dialog->speechList)
            if (s == speech)
                return true;
        return false;
    }
};

} // namespace SpeechTest
