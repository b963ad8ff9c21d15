// The text-only cutscenes of the demo: their lines pop up one after another in the current language, and the
// next scene follows three seconds after the last line.
#include "../minigames/MinigameSession.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/KickStarter.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "game/shell/CustomLanguageText.h"
#include "game/shell/InventoryUI.h"

#include <gtest/gtest.h>

using MinigameTest::Session;

namespace {

std::vector<Engine::Object*> Lines(Session& s)
{
    Engine::Object* parent = s.world.Find("CutsceneCanvas/Lines");
    EXPECT_NE(parent, nullptr);
    return parent ? parent->Children() : std::vector<Engine::Object*>{};
}

std::vector<bool> Popups(Session& s)
{
    std::vector<bool> out;
    for (Engine::Object* line : Lines(s))
        out.push_back(line->GetComponent<Engine::Animator>()->GetBool("Popup"));
    return out;
}

std::vector<std::string> Texts(Session& s)
{
    std::vector<std::string> out;
    for (Engine::Object* line : Lines(s))
        out.push_back(line->GetComponent<Engine::UI::Text>()->text);
    return out;
}

} // namespace

TEST(TextCutscene, PrologueLinesPopUpInTurnThenTheRanchLoads)
{
    Session s("Prologue");
    s.Step(2);
    ASSERT_EQ(Lines(s).size(), 3u);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"That summer we went to the ranch.", "Dad had not come home.", "Mom said he would come soon."}));
    // One second per line from the start.
    struct Moment {
        int frame;
        std::vector<bool> popups;
    };
    for (const Moment& m : {Moment{30, {true, false, false}}, Moment{90, {false, true, false}}, Moment{150, {false, false, true}},
                            Moment{200, {false, false, false}}}) {
        s.Step(m.frame - s.frame);
        EXPECT_EQ(Popups(s), m.popups) << "frame " << m.frame;
    }
    // Three seconds after the last line (at 3 s) the next scene loads.
    s.Step(350 - s.frame);
    EXPECT_EQ(s.Scene(), "Prologue");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 60));
}

TEST(TextCutscene, EndingMarksTheGameFinishedAndReturnsToTheIntro)
{
    Session s("Ending");
    s.Step(2);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"We made it across the river.", "To be continued."}));
    Vask::GVar* finished = Vask::GlobalVariables::GetVariableByLabel("Game_Finished");
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->BooleanValue());
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Intro"; }, 60 * 6));
}

TEST(TextCutscene, ChangingTheLanguageChangesEveryLineAtOnce)
{
    Session s("Prologue");
    s.Step(2);
    Vask::Options::SetLanguage(1);
    s.Step(1);
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"그해 여름, 우리는 목장에 갔다.", "아빠는 돌아오지 않았다.", "엄마는 곧 오실 거라고 했다."}));
    Vask::Options::SetLanguage(0);
    s.Step(1);
    EXPECT_EQ(Texts(s)[0], "That summer we went to the ranch.");
}

namespace {

/// Pixels of the frame about to be drawn, inside a HUD or bag button, bright enough to be its picture rather
/// than the dark backdrop of a text-only scene.
int BrightPixelsOn(Session& s, Engine::Object* button)
{
    EXPECT_NE(button, nullptr);
    if (!button)
        return 0;
    Engine::Renderer* r = s.world.GetSystem<Engine::Renderer>();
    r->rasterize = true;
    s.Step();
    r->rasterize = false;
    const Engine::Bitmap& frame = r->FrameImage();
    const Engine::Rect rect = button->GetComponent<Engine::UI::RectTransform>()->GetScreenRect();
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            Engine::Rgba8 p = frame.At(x, frame.Height() - 1 - y);
            if (p.r + p.g + p.b > 3 * 90)
                ++n;
        }
    return n;
}

Engine::Object* BagButton() { return InventoryUI::instance ? &InventoryUI::instance->inventoryButton.Get()->GetObject() : nullptr; }
Engine::Object* JournalButton() { return InventoryUI::instance ? &InventoryUI::instance->journalButton.Get()->GetObject() : nullptr; }

} // namespace

TEST(TextCutscene, TheBagAndJournalStayHiddenWhileTheStoryIsTextOnlyAndTheSettingsButtonStays)
{
    // The prologue follows a new game from the title; the ending follows the last room with a full bag.
    for (const char* scene : {"Prologue", "Ending"}) {
        for (const char* device : {"", "phone-portrait"}) {
            SCOPED_TRACE(std::string(scene) + " " + (*device ? device : "design screen"));
            Session s(scene, {}, {}, {}, "EN", device);
            s.Step(60); // past the opening fade
            ASSERT_NE(InventoryUI::instance, nullptr);
            ASSERT_NE(InventoryUI::instance->inventoryButton.Get(), nullptr);
            ASSERT_NE(InventoryUI::instance->journalButton.Get(), nullptr);
            EXPECT_EQ(BrightPixelsOn(s, BagButton()), 0);
            EXPECT_EQ(BrightPixelsOn(s, JournalButton()), 0);
            // The settings button still pauses and changes the language here.
            EXPECT_GT(BrightPixelsOn(s, s.world.Find("SettingsButton")), 200);
        }
    }
}

TEST(TextCutscene, TheBagComesBackWhenThePrologueGivesWayToTheRanch)
{
    Session s("Prologue");
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == "Ranch"; }, 60 * 8));
    s.Step(90); // the Ranch fades in
    ASSERT_NE(InventoryUI::instance, nullptr);
    EXPECT_FALSE(InventoryUI::instance->inventoryIconAnim.Get()->GetBool("Invisible"));
    Vask::MenuElement* bag = Vask::KickStarter::playerMenus()->GetElementWithName("Inventory", "Open");
    ASSERT_NE(bag, nullptr);
    EXPECT_TRUE(bag->isVisible);
    EXPECT_GT(BrightPixelsOn(s, BagButton()), 200);
}
