// Readable text played through the shipped demo: the player's text size grows every label the game draws
// while each stays inside its box, in English and Korean.
#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/GuiPass.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "framework/accessibility/ReadingAids.h"
#include "tests/game/demo/RanchSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace DemoTest;

namespace {

constexpr int kKeyTaken = 12;
constexpr int kOptionSlot1 = 5010; // the conversation menu's first option button

/// Files whose stored options carry a text size, chosen in an earlier run of the game.
std::shared_ptr<MemoryFileSystem> TextSizeChosen(const std::string& language, int percent)
{
    auto files = std::make_shared<MemoryFileSystem>();
    Session earlier(files, language, false);
    Vask::ReadingAids::SetTextSize(percent);
    return files;
}

/// Every label of the frame whose glyphs put ink outside the label's rectangle, each glyph's coverage
/// placed as the rasteriser places it. Counts the labels looked at.
std::vector<std::string> InkOutsideBoxes(Renderer& renderer, int& labels)
{
    std::vector<std::string> outside;
    FontLibrary& fonts = renderer.Fonts();
    for (const GuiDrawRecord& r : renderer.GuiDraws()) {
        if (r.kind != GuiDrawKind::Label || r.text.empty())
            continue;
        ++labels;
        const GuiStyle& st = r.style;
        std::shared_ptr<Font> font = st.font ? st.font : fonts.DefaultFont();
        const float sy = r.scale.y > 0 ? r.scale.y : 1.0f;
        const Rect area{r.position.x + st.padding.left * r.scale.x, r.position.y + st.padding.top * sy,
                        r.position.width - (st.padding.left + st.padding.right) * r.scale.x,
                        r.position.height - (st.padding.top + st.padding.bottom) * sy};
        TextLayoutParams p{.font = font.get(), .size = std::max(1, static_cast<int>(std::lround(st.fontSize * sy))), .style = st.fontStyle,
                           .richText = st.richText, .wrapWidth = st.wordWrap ? area.width : 0};
        TextLayoutResult layout = LayoutText(fonts, r.text, p);
        AlignLayout(layout, area, st.alignment);
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const PlacedGlyph& g : layout.glyphs) {
            const GlyphBitmap* bmp = fonts.Glyph(font.get(), g.size, g.style, g.codePoint);
            if (!bmp)
                continue;
            for (int y = 0; y < bmp->height; ++y)
                for (int x = 0; x < bmp->width; ++x)
                    if (bmp->mask[static_cast<size_t>(y * bmp->width + x)] > 0) {
                        const float px = std::lround(g.x) + x, py = std::lround(g.top) + y;
                        left = std::min(left, px), right = std::max(right, px + 1);
                        top = std::min(top, py), bottom = std::max(bottom, py + 1);
                    }
        }
        // A label drawn around a point has the screen for its box; a pixel of slack for glyph rounding.
        const Rect box = r.position.width > 0 && r.position.height > 0 ? r.position : Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        if (right > left && (left < box.x - 1 || top < box.y - 1 || right > box.x + box.width + 1 || bottom > box.y + box.height + 1))
            outside.push_back("'" + r.text + "' at " + std::to_string(st.fontSize) + " px: ink " + std::to_string(left) + "," + std::to_string(top) +
                              ".." + std::to_string(right) + "," + std::to_string(bottom) + " box " + std::to_string(box.x) + "," +
                              std::to_string(box.y) + " " + std::to_string(box.width) + "x" + std::to_string(box.height));
    }
    return outside;
}

/// The size a label of that text was drawn at this frame, 0 when none was.
int DrawnSize(Renderer& renderer, const std::string& text)
{
    for (const GuiDrawRecord& r : renderer.GuiDraws())
        if (r.kind == GuiDrawKind::Label && r.text == text)
            return r.style.fontSize;
    return 0;
}

/// The font size authored on the interface text showing that text, 0 when none does.
int AuthoredSize(World& world, const std::string& text)
{
    for (UI::Text* t : world.FindObjectsOfType<UI::Text>())
        if (t->text == text)
            return t->fontSize;
    return 0;
}

/// A frame drawn with its pixels; written as a PNG where STORYLOOM_TEST_FRAMES names a folder.
void DrawFrame(World& world, const std::string& name)
{
    Renderer& renderer = *world.GetSystem<Renderer>();
    renderer.rasterize = true;
    world.Step(kFrame);
    renderer.rasterize = false;
    if (const char* dir = std::getenv("STORYLOOM_TEST_FRAMES")) {
        std::string error;
        EXPECT_TRUE(renderer.FrameImage().SavePng((std::filesystem::path(dir) / (name + ".png")).string(), &error)) << error;
    }
}

TEST(ReadableTextDemo, AtTheLargestSizeEveryLabelGrowsAndStaysInItsBoxInBothLanguages)
{
    struct Case {
        const char* language;
        const char* line;
        const char* heading;
        const char* readAloud;
    };
    for (const Case& c : {Case{"EN", "A key, under the socks!", "Settings", "Read aloud: Off"},
                          Case{"KO", "양말 밑에 열쇠가 있네!", "설정", "소리 내어 읽기: 꺼짐"}}) {
        SCOPED_TRACE(c.language);
        auto files = TextSizeChosen(c.language, Vask::ReadingAids::MaxTextSize);
        Session s(files, c.language);
        Renderer& renderer = *s.world.GetSystem<Renderer>();
        ASSERT_EQ(Vask::ReadingAids::TextSize(), 200) << "the stored choice holds in the next run";
        int labels = 0;
        std::vector<std::string> outside;
        // Every frame of the way in (disclaimer, title, intro menu, prologue) and of the walk that follows.
        const auto walk = [&](const std::function<bool()>& done, int frames) {
            return s.RunUntil(
                [&] {
                    for (std::string& o : InkOutsideBoxes(renderer, labels))
                        if (outside.size() < 20)
                            outside.push_back(std::move(o));
                    return done();
                },
                frames);
        };
        ASSERT_TRUE(walk([&] { return s.Scene() == "Ranch" && s.HasSave(0); }, 2400)) << s.Scene();

        Object* drawer = s.world.Find("Drawer");
        ASSERT_TRUE(drawer);
        const Vec2 at = Vask::WorldToScreen(drawer->GetComponent<Vask::Hotspot>()->GetIconPosition());
        auto tap = [&](Vec2 p) {
            auto script = std::make_shared<InputScript>();
            ASSERT_TRUE(script->Parse("1 tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n", "tap"));
            InputSystem::Install(s.world).PlayScript(script);
        };
        auto centre = [&](const std::string& name) {
            Object* o = s.world.Find(name);
            const Rect r = o ? o->GetComponent<UI::RectTransform>()->GetScreenRect() : Rect{};
            return Vec2{r.x + r.width / 2, r.y + r.height / 2};
        };
        tap(at);
        // The subtitle scrolls in; once whole it is drawn at twice its authored size, which its box holds.
        ASSERT_TRUE(walk([&] { return DrawnSize(renderer, c.line) > 0; }, 1200));
        DrawFrame(s.world, std::string("readable-") + c.language + "-subtitle");
        EXPECT_EQ(DrawnSize(renderer, c.line), 2 * AuthoredSize(s.world, c.line));

        ASSERT_TRUE(walk([&] { return BoolVariable(kKeyTaken) && Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::Normal; }, 1500));
        walk([] { return false; }, 200);
        tap(centre("SettingsButton"));
        ASSERT_TRUE(walk([&] { return DrawnSize(renderer, c.heading) > 0; }, 120));
        walk([] { return false; }, 30);
        DrawFrame(s.world, std::string("readable-") + c.language + "-settings");
        EXPECT_GT(DrawnSize(renderer, c.heading), AuthoredSize(s.world, c.heading) * 3 / 2);
        // The reading and voice screen behind it, then back and out.
        tap(centre("ReadingButton"));
        ASSERT_TRUE(walk([&] { return DrawnSize(renderer, c.readAloud) > 0; }, 120));
        walk([] { return false; }, 30);
        DrawFrame(s.world, std::string("readable-") + c.language + "-reading");
        tap(centre("BackButton"));
        ASSERT_TRUE(walk([&] { return DrawnSize(renderer, c.heading) > 0; }, 120));
        walk([] { return false; }, 30);
        tap(centre("CloseButton"));
        walk([] { return false; }, 60);

        tap(Vask::WorldToScreen(s.world.Find("Mom")->GetComponent<Vask::Hotspot>()->GetIconPosition()));
        ASSERT_TRUE(walk([&] { return Vask::KickStarter::stateHandler()->gameState() == Vask::GameState::DialogOptions; }, 1500));
        walk([] { return false; }, 40);
        DrawFrame(s.world, std::string("readable-") + c.language + "-conversation");
        Object* option = Vask::ConstantID::FindObject(kOptionSlot1);
        ASSERT_TRUE(option);
        const Rect r = option->GetComponent<UI::RectTransform>()->GetScreenRect();
        tap({r.x + r.width / 2, r.y + r.height / 2});
        walk([] { return false; }, 300);

        EXPECT_GT(labels, 500);
        EXPECT_TRUE(outside.empty()) << outside.size() << " labels out of their box, the first: " << outside.front();
    }
}

TEST(ReadableTextDemo, AsAuthoredUntilThePlayerChoosesASize)
{
    Ranch s("EN");
    EXPECT_EQ(Vask::ReadingAids::TextSize(), 100);
    Renderer& renderer = *s.world.GetSystem<Renderer>();
    s.TapHotspot("Drawer");
    const std::string line = "A key, under the socks!";
    ASSERT_TRUE(s.RunUntil([&] { return DrawnSize(renderer, line) > 0; }, 1200));
    EXPECT_EQ(DrawnSize(renderer, line), AuthoredSize(s.world, line));
}

} // namespace
