// Voiced lines of the demo's other characters: Mom's welcome in the Ranch plays her clips from her own voice.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/characters/NPC.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "tests/game/demo/DemoSession.h"

#include <gtest/gtest.h>

using namespace DemoTest;

namespace {

TEST(NpcVoice, MomsWelcomeInTheRanchPlaysHerClipInEachLanguage)
{
    struct Case {
        const char* language;
        const char* voice;
    };
    // The two paths are told apart by a substring search further down: "speech/Mom126" does not
    // occur in "speech/Korean/Mom126", nor the other way round, so neither case can pass on the
    // other language's clip.
    for (const Case& c : {Case{"EN", "speech/Mom126"}, Case{"KO", "speech/Korean/Mom126"}}) {
        SCOPED_TRACE(c.language);
        // Each language gets a new session on its own memory file system, so no options or saves
        // carry over from the EN pass to the KO pass.
        Session s(std::make_shared<MemoryFileSystem>(), c.language);
        std::shared_ptr<Vask::Speech> line;
        Vask::Char* speaker = nullptr;
        const int token = Vask::EventManager::OnStartSpeech.Add([&](Vask::Char* who, const std::string&, int lineID) {
            if (lineID == 126)
                speaker = who;
        });
        // The line is listed once it has started, at the end of the frame's speech step.
        const bool spoke = s.RunUntil([&] {
            Vask::Dialog* dialog = Vask::KickStarter::dialog();
            line = speaker && dialog ? dialog->GetLiveSpeechWithID(126) : nullptr;
            return line != nullptr;
        }, 3000);
        // Must come before the assertions: a failed ASSERT returns from the test, and the handler
        // would keep a reference to the dead local speaker.
        Vask::EventManager::OnStartSpeech.Remove(token);
        ASSERT_TRUE(spoke) << "Mom's welcome never started; scene " << s.Scene();
        ASSERT_NE(speaker, nullptr);
        EXPECT_EQ(speaker->GetObject().name, "Mom");
        EXPECT_NE(dynamic_cast<Vask::NPC*>(speaker), nullptr);
        EXPECT_TRUE(line->hasAudio) << "her line found and started its clip";
        Engine::AudioSource* voice = speaker->GetObject().GetComponent<Engine::AudioSource>();
        ASSERT_NE(voice, nullptr) << "Mom speaks from her own audio source";
        ASSERT_NE(voice->GetClip(), nullptr);
        EXPECT_NE(voice->GetClip()->Name().find(c.voice), std::string::npos) << voice->GetClip()->Name();
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_FALSE(s.log->Contains("has no audio source component", LogLevel::Warning));
    }
}

} // namespace
