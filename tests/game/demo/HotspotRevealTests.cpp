// The finder's reveal on the shipped Ranch: holding the HUD's finder (or the reveal key) shows every hotspot
// that is on with its name in the player's language, greys those whose interactions have all run, and the
// grey marks come back when a save is loaded in a later run.
#include "engine/render/Gui.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/save/SaveSystem.h"
#include "game/shell/CustomGameController.h"
#include "tests/game/demo/RanchSession.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace DemoTest;

namespace {

constexpr int kKeyTaken = 12;

// The Ranch's hotspot names (the speech asset's lines 201 to 207).
const std::map<std::string, std::pair<std::string, std::string>> kNames = {
    {"Drawer", {"Drawer", "서랍"}},          {"BarnDoor", {"Barn door", "헛간 문"}},  {"Frame", {"Picture frame", "액자"}},
    {"AppleTree", {"Apple tree", "사과나무"}}, {"Mom", {"Mom", "엄마"}},               {"Girls", {"Girls", "여자아이들"}},
    {"PathToReeds", {"Path to the reeds", "갈대밭 가는 길"}},
};

/// What the reveal shows in one frame: each marked hotspot's name label and its marker's tint.
struct Shown {
    std::map<std::string, Color> labels;  // name → text colour
    std::map<std::string, Color> markers; // hotspot object → marker tint
};

enum class Hold { Finger, Key };

void Press(Ranch& s, Hold how, bool down)
{
    Object* finder = s.world.Find("GameShell/HUD/SafePanel/FinderButton");
    ASSERT_NE(finder, nullptr);
    const Rect r = finder->GetComponent<UI::RectTransform>()->GetScreenRect();
    const std::string at = std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
    const std::string line = how == Hold::Finger ? (down ? "1 touchdown 0 " + at : "1 touchup 0 " + at) : (down ? "1 keydown Tab" : "1 keyup Tab");
    auto script = std::make_shared<InputScript>();
    std::string error;
    ASSERT_TRUE(script->Parse(line + "\n", "finder", &error)) << error;
    InputSystem::Install(s.world).PlayScript(script);
    s.RunUntil([] { return false; }, 3);
}

Shown WhatShows(Ranch& s)
{
    Shown shown;
    std::set<std::string> names;
    for (const auto& [object, name] : kNames)
        names.insert(name.first), names.insert(name.second);
    for (const GuiDrawRecord& d : s.world.GetSystem<Renderer>()->GuiDraws())
        if (d.kind == GuiDrawKind::Label && names.count(d.text)) {
            EXPECT_FALSE(shown.labels.count(d.text)) << d.text << " drawn twice";
            shown.labels[d.text] = d.style.textColor;
        }
    for (auto& marker : CustomGameController::instance->cursorList)
        if (Object* m = marker.Get())
            shown.markers[m->Parent()->name] = m->GetComponent<SpriteRenderer>()->color;
    return shown;
}

std::set<std::string> Keys(const auto& map)
{
    std::set<std::string> keys;
    for (const auto& [k, v] : map)
        keys.insert(k);
    return keys;
}

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

TEST(HotspotReveal, HoldingShowsEveryHotspotThatIsOnWithItsNameAndReleasingHidesThem)
{
    struct Case {
        const char* language;
        Hold how;
    };
    for (const Case& c : {Case{"EN", Hold::Finger}, Case{"KO", Hold::Key}}) {
        SCOPED_TRACE(c.language);
        Ranch s(c.language);
        ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 2400));
        const bool korean = std::string(c.language) == "KO";
        // `inView`: how many of them the camera shows at least, so that the named ones are a real choice.
        auto expectShown = [&](const std::set<std::string>& objects, size_t inView) {
            // Every marker in view is named; those out of view (the camera follows Hana) are not.
            std::set<std::string> labels;
            for (const std::string& o : objects)
                if (const Vec2 at = Vask::WorldToScreen(s.world.Find(o)->transform.GetPosition());
                    at.x >= 0 && at.y >= 0 && at.x <= Screen::Width() && at.y <= Screen::Height())
                    labels.insert(korean ? kNames.at(o).second : kNames.at(o).first);
            EXPECT_GE(labels.size(), inView) << "the view shows several hotspots";
            const Shown shown = WhatShows(s);
            EXPECT_EQ(Keys(shown.markers), objects);
            EXPECT_EQ(Keys(shown.labels), labels);
            for (const auto& [name, colour] : shown.labels)
                EXPECT_TRUE(Same(colour, Color{1, 1, 1, 1})) << name << ": nothing has been used yet";
        };
        std::set<std::string> all = Keys(kNames);

        Press(s, c.how, true);
        expectShown(all, 3);
        EXPECT_FALSE(Vask::KickStarter::stateHandler()->CanInteract()) << "a tap while revealing does not interact";
        Press(s, c.how, false);
        expectShown({}, 0);
        EXPECT_TRUE(Vask::KickStarter::stateHandler()->CanInteract());

        // The drawer's list switches it off: it no longer shows.
        s.TapHotspot("Drawer");
        ASSERT_TRUE(s.RunUntil([&] { return BoolVariable(kKeyTaken) && !s.Spot("Drawer")->IsOn(); }, 1500));
        ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 900));
        Press(s, c.how, true);
        all.erase("Drawer");
        // Hana stands at the drawer now, and the camera with her: fewer of them are in view.
        expectShown(all, 2);
        Press(s, c.how, false);
    }
}

TEST(HotspotReveal, HotspotsWhoseInteractionsAllRanAreMarkedAndStayMarkedAfterLoadingASave)
{
    const Color used = Color{0.45f, 0.45f, 0.45f, 0.8f};
    auto files = std::make_shared<MemoryFileSystem>();
    // `inView`: hotspots that must be named, the camera showing them.
    auto expectMarks = [&](Ranch& s, const std::set<std::string>& usedOnes, const std::set<std::string>& inView) {
        Press(s, Hold::Finger, true);
        const Shown shown = WhatShows(s);
        ASSERT_FALSE(shown.markers.empty());
        for (const auto& [object, tint] : shown.markers) {
            const bool isUsed = usedOnes.count(object) > 0;
            EXPECT_EQ(Same(tint, used), isUsed) << object;
            EXPECT_EQ(Same(tint, Color{1, 1, 1, 1}), !isUsed) << object;
            if (shown.labels.count(kNames.at(object).first))
                EXPECT_EQ(Same(shown.labels.at(kNames.at(object).first), used), isUsed) << object;
            else
                EXPECT_FALSE(inView.count(object)) << object << " is in view and must be named";
        }
        Press(s, Hold::Finger, false);
    };
    {
        Ranch s("EN", files);
        ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 2400));
        // The girls have one interaction; the barn door also answers the key, which has not been tried.
        for (const char* spot : {"BarnDoor", "Girls"}) {
            SCOPED_TRACE(spot);
            const size_t before = s.lines.size();
            ASSERT_TRUE(s.BringOnScreen(spot));
            s.TapHotspot(spot);
            ASSERT_TRUE(s.RunUntil([&] { return s.lines.size() > before; }, 900));
            ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 900));
        }
        expectMarks(s, {"Girls"}, {"Girls"});
        Vask::KickStarter::saveSystem()->SaveGame(1, true, "");
        ASSERT_TRUE(Vask::KickStarter::saveSystem()->DoesSaveExist(1));
    }
    // A new run on the same files: a fresh Ranch marks nothing until the save is loaded.
    Ranch s("EN", files);
    ASSERT_TRUE(s.RunUntil([] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 2400));
    expectMarks(s, {}, {"BarnDoor"});
    int loads = 0;
    const int token = Vask::EventManager::OnFinishLoading.Add([&loads] { ++loads; });
    Vask::KickStarter::saveSystem()->LoadGame(1);
    ASSERT_TRUE(s.RunUntil([&] {
        return loads > 0 && Vask::KickStarter::saveSystem()->loadingGame == Vask::LoadingGame::No &&
               Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal;
    }, 900));
    Vask::EventManager::OnFinishLoading.Remove(token);
    s.RunUntil([] { return false; }, 120); // the camera finds Hana where the save left her
    expectMarks(s, {"Girls"}, {"Girls"});
}
