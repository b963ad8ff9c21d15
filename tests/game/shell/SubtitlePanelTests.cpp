// The subtitle panel of the Ranch's first visit, on the design screen and on phones held either way, in both
// languages: at the bottom edge it holds Mom's line whole and leaves the characters standing above it in view.
#include "../minigames/MinigameSession.h"

#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/interaction/InteractionSupport.h"
#include "game/shell/SpeechScreens.h"

#include <gtest/gtest.h>

#include <algorithm>

using MinigameTest::Session;
using namespace Engine;

namespace {

bool Overlaps(const Rect& a, const Rect& b) { return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height; }

/// The character's picture on screen, pixels; empty when it draws nothing.
Rect OnScreen(World& world, const std::string& name)
{
    Object* o = world.Find(name);
    SpriteRenderer* sprite = o ? o->GetComponentInChildren<SpriteRenderer>() : nullptr;
    Vec3 lo, hi;
    if (!sprite || !sprite->GetWorldBounds(lo, hi))
        return {};
    const Vec2 a = Vask::WorldToScreen(lo), b = Vask::WorldToScreen(hi);
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

struct PanelCase {
    const char* device;
    const char* language;
    std::vector<std::string> inView; ///< characters the Ranch's camera shows on that screen
    /// Share of each picture's height the panel may hide from below: none, or on a phone, where the ground the
    /// characters walk on is too low for a line under their feet, less than the lower half (faces and bodies show).
    float mayCover = 0;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << (*c.device ? c.device : "design screen") << " " << c.language; }

class SubtitlePanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(SubtitlePanel, AtTheBottomItHoldsTheLineAndLeavesTheCharactersInView)
{
    const PanelCase& c = GetParam();
    Session s("Ranch", {}, {}, {}, c.language, c.device);
    SubtitlesUI* panel = nullptr;
    auto lineShown = [&] {
        for (SubtitlesUI* p : s.world.FindObjectsOfType<SubtitlesUI>())
            if (UI::Text* line = p->lineText.Get(); line && line->GetObject().ActiveInHierarchy() && !line->text.empty())
                panel = p;
        return panel != nullptr;
    };
    // Mom's welcome, the first line of the visit, is shown at the bottom edge.
    ASSERT_TRUE(s.RunUntil(lineShown, 900));
    s.Step(2);
    ASSERT_TRUE(lineShown());
    UI::Text* line = panel->lineText.Get();
    const Rect box = panel->rt.Get()->GetScreenRect();
    const Rect safe = Screen::SafeArea();
    SCOPED_TRACE(line->text);

    // On the bottom edge of the safe area, 25 units up, no taller than the edge allows.
    EXPECT_NEAR(box.y, safe.y + 25, 0.5f);
    EXPECT_LE(box.height, 275.5f);
    // Its texts are whole: the line fits its rectangle at its own size.
    const Rect lineBox = line->GetObject().GetComponent<UI::RectTransform>()->GetScreenRect();
    EXPECT_TRUE(Gui::Fits(line->text, line->Style(), lineBox)) << lineBox.height;
    UI::Text* speaker = panel->speakerText.Get();
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(Gui::Fits(speaker->text, speaker->Style(), speaker->GetObject().GetComponent<UI::RectTransform>()->GetScreenRect()));

    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (const std::string& who : c.inView) {
        SCOPED_TRACE(who);
        const Rect body = OnScreen(s.world, who);
        ASSERT_GT(body.width, 0);
        EXPECT_TRUE(Overlaps(body, screen)) << "the camera shows " << who;
        const float hidden = Overlaps(body, box) ? std::min(body.y + body.height, box.y + box.height) - body.y : 0;
        EXPECT_LE(hidden, c.mayCover * body.height)
            << who << " " << body.y << ".." << body.y + body.height << " under the panel up to " << box.y + box.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SubtitlePanel,
                         ::testing::Values(PanelCase{"", "EN", {"Hana", "Mom"}}, PanelCase{"", "KO", {"Hana", "Mom"}},
                                           PanelCase{"phone-landscape", "EN", {"Hana", "Mom"}, 0.5f},
                                           PanelCase{"phone-portrait", "EN", {"Hana", "Mom"}, 0.5f},
                                           PanelCase{"phone-portrait", "KO", {"Hana", "Mom"}, 0.5f}),
                         [](const auto& info) {
                             std::string device = *info.param.device ? info.param.device : "design";
                             for (char& ch : device)
                                 if (ch == '-')
                                     ch = '_';
                             return device + "_" + info.param.language;
                         });

} // namespace
