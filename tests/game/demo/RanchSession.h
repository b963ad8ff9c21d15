#pragma once
// The shipped demo played from its first scene to the Ranch, past the opening list, with every spoken line
// recorded and helpers that tap hotspots and controls where they show.
#include "engine/input/InputScript.h"
#include "engine/ui/RectTransform.h"
#include "framework/characters/Player.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/InteractionSupport.h"
#include "framework/save/ConstantID.h"
#include "tests/game/demo/DemoSession.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace DemoTest {

/// A session in the Ranch, after its opening list, that records every line spoken.
struct Ranch : Session {
    std::vector<std::pair<int, std::string>> lines;
    int speechToken = 0;

    explicit Ranch(const std::string& language, std::shared_ptr<MemoryFileSystem> files = std::make_shared<MemoryFileSystem>())
        : Session(std::move(files), language)
    {
        EXPECT_TRUE(RunUntil([&] { return Scene() == "Ranch" && HasSave(0); }, 2400)) << Scene();
        speechToken = Vask::EventManager::OnStartSpeech.Add([this](Vask::Char*, const std::string& text, int lineID) {
            lines.emplace_back(lineID, text);
        });
    }
    ~Ranch() { Vask::EventManager::OnStartSpeech.Remove(speechToken); }

    Vask::Hotspot* Spot(const std::string& name)
    {
        Object* o = world.Find(name);
        return o ? o->GetComponent<Vask::Hotspot>() : nullptr;
    }
    /// Taps the screen where a world point shows now.
    void TapWorld(const Vec3& at)
    {
        const Vec2 s = Vask::WorldToScreen(at);
        auto script = std::make_shared<InputScript>();
        std::string error;
        ASSERT_TRUE(script->Parse("1 tap " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n", "tap", &error)) << error;
        InputSystem::Install(world).PlayScript(script);
    }
    void TapHotspot(const std::string& name)
    {
        Vask::Hotspot* h = Spot(name);
        ASSERT_NE(h, nullptr) << name;
        TapWorld(h->GetIconPosition());
    }
    /// Walks Hana right by taps on the ground until the hotspot shows well inside the screen.
    bool BringOnScreen(const std::string& name)
    {
        Vask::Hotspot* h = Spot(name);
        for (int leg = 0; h && leg < 6; ++leg) {
            if (Vask::WorldToScreen(h->GetIconPosition()).x < 1200.0f)
                return true;
            // Low on the path, below the well.
            const float groundY = Vask::WorldToScreen({0, -3.1f, 0}).y;
            auto script = std::make_shared<InputScript>();
            script->Parse("1 tap 1150 " + std::to_string(groundY) + "\n", "walk");
            InputSystem::Install(world).PlayScript(script);
            if (!RunUntil([&] { return Vask::KickStarter::player()->GetPath() != nullptr; }, 10) ||
                !RunUntil([&] { return Vask::KickStarter::player()->GetPath() == nullptr; }, 900))
                return false;
            RunUntil([] { return false; }, 60); // the camera catches up
        }
        return false;
    }
    /// Taps the middle of the interface control with that constant ID (a conversation option's button).
    void TapControl(int constantID)
    {
        Object* control = Vask::ConstantID::FindObject(constantID);
        ASSERT_NE(control, nullptr) << constantID;
        auto* rect = control->GetComponent<UI::RectTransform>();
        ASSERT_NE(rect, nullptr) << constantID;
        const Rect r = rect->GetScreenRect();
        auto script = std::make_shared<InputScript>();
        // The menu fades in first.
        RunUntil([] { return false; }, 30);
        ASSERT_TRUE(script->Parse("1 tap " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2) + "\n", "tap"));
        InputSystem::Install(world).PlayScript(script);
    }
    bool InConversation() const
    {
        Vask::StateHandler* state = Vask::KickStarter::stateHandler();
        return state && state->gameState() == Vask::GameState::DialogOptions;
    }
    bool Spoke(int lineID) const
    {
        return std::any_of(lines.begin(), lines.end(), [lineID](const auto& l) { return l.first == lineID; });
    }
    Vec3 HanaAt() const { return Vask::KickStarter::player()->GetTransform().GetPosition(); }
};

} // namespace DemoTest
