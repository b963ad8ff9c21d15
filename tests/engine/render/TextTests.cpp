/*
 * Draws labels through a real renderer and compares lit pixels, layout results and draw records,
 * mostly one measurement against another rather than stored images. A test either queries the
 * fonts and the layout directly, or puts a callback in the shared probe, runs a frame, and then
 * reads the frame image or the recorded draws. The callback stays in the probe until it is
 * replaced, and the text scale stays on the GUI pass until it is set back, so the order of steps
 * within a test matters. Glyph tests compare two independent routes to the same glyph, such as a
 * mapped file against bytes in memory.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/render/Font.h"
#include "engine/render/Gui.h"
#include "engine/render/GuiPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/RenderFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <unistd.h>

using namespace Engine;
using namespace RenderTest;

namespace {

/// The ink of one label drawn alone on a black frame, as a set of lit pixel positions.
std::vector<int> InkOf(const Bitmap& img)
{
    // Positions are row-major, y * width + x, so two results compare equal only when the same
    // pixels are lit in frames of the same width. The threshold on red ignores the faint edges of
    // antialiased glyphs.
    std::vector<int> lit;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.At(x, y).r > 128)
                lit.push_back(y * img.Width() + x);
    return lit;
}

} // namespace

class RenderText : public RenderFixture {
protected:
    // Owned by the world's "Gui" object; the fixture only borrows it to swap the draw callback.
    GuiProbe* probe = nullptr;
    RenderText() { probe = world.CreateObject("Gui")->AddComponent<GuiProbe>(); }
    std::vector<int> DrawLabel(const std::string& text, GuiStyle style = {})
    {
        // Text and style are captured by value because the callback stays in the probe after this
        // function returns, and a later frame may run it again.
        probe->draw = [text, style] { Gui::Label(Rect{10, 10, 180, 80}, text, style); };
        Frame();
        return InkOf(renderer->FrameImage());
    }
    FontLibrary& Fonts() { return renderer->Fonts(); }
};

TEST_F(RenderText, HangulLabelsDrawRealGlyphsNotMissingGlyphBoxes)
{
    // Keeping the shared pointer in a local holds the font alive while its raw pointer is passed
    // to the library.
    auto font = Fonts().DefaultFont();
    ASSERT_TRUE(font) << "NanumGothic (fonts-nanum) is required";
    ASSERT_TRUE(Fonts().HasGlyph(font.get(), U'가'));
    GuiStyle style;
    style.fontSize = 40;
    const std::vector<int> ga = DrawLabel("가", style);
    const std::vector<int> na = DrawLabel("나", style);
    const std::vector<int> missing = DrawLabel("\xEE\x80\x80", style); // U+E000, which the font lacks
    // The floor on lit pixels is needed because the inequalities below would also hold if one of
    // the labels drew nothing.
    EXPECT_GT(ga.size(), 60u);
    EXPECT_NE(ga, na) << "two syllables must not render the same shape";
    EXPECT_NE(ga, missing) << "a Hangul syllable must not render as the missing-glyph box";
    EXPECT_NE(na, missing);
    // Latin and Hangul in one label both draw.
    EXPECT_GT(DrawLabel("Hi 안녕", style).size(), DrawLabel("Hi", style).size());
}

TEST_F(RenderText, RichTextTagsStyleRunsAndMalformedTagsStayText)
{
    struct Case {
        const char* text;
        std::vector<std::string> runs;
        std::vector<int> sizes;
    };
    // Each row lists the expected runs and their sizes from a base of 14, so
    // "x<size=30>big</size>y" gives three runs of 14, 30 and 14. A tag with an unreadable value
    // stays as text together with its closing tag, and so does a closing tag that opens nothing. A
    // valid tag left unclosed is still consumed and lasts to the end of the text.
    const Case cases[] = {
        {"plain", {"plain"}, {14}},
        {"a<b>b</b>c", {"a", "b", "c"}, {14, 14, 14}},
        {"x<size=30>big</size>y", {"x", "big", "y"}, {14, 30, 14}},
        {"<color=#ff0000>red</color>", {"red"}, {14}},
        {"<color=nonsense>t</color>", {"<color=nonsense>t</color>"}, {14}},
        {"<size=abc>t", {"<size=abc>t"}, {14}},
        {"stray </b> close", {"stray </b> close"}, {14}},
        {"<b>unclosed", {"unclosed"}, {14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = ParseRichText(c.text, 14, FontStyle::Normal, Color{1, 1, 1, 1}, true);
        // Stops here on a mismatch, since the loop below indexes the expected runs and sizes by
        // the parsed count.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(Text::Encode(runs[i].text), c.runs[i]);
            EXPECT_EQ(runs[i].size, c.sizes[i]);
        }
    }
    // Three tags open before the first character and still give a single run: no empty runs appear
    // between them, and bold and italic add up instead of the inner one replacing the outer. The
    // last two hex digits are alpha, 0x80 = 128, so 128 / 255 is about 0.502.
    auto nested = ParseRichText("<b><i><color=#00FF0080>x</color></i></b>", 14, FontStyle::Normal, Color{1, 1, 1, 1}, true);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].style, FontStyle::BoldAndItalic);
    EXPECT_TRUE(nested[0].colorTagged);
    EXPECT_NEAR(nested[0].color.g, 1, 1e-6);
    EXPECT_NEAR(nested[0].color.a, 128 / 255.0f, 1e-6);
    // With the last argument false nothing is parsed, and the tags come through as ordinary
    // characters.
    auto off = ParseRichText("<b>x</b>", 14, FontStyle::Normal, Color{1, 1, 1, 1}, false);
    EXPECT_EQ(Text::Encode(off[0].text), "<b>x</b>");
    EXPECT_EQ(StripRichText("a<b>b</b><size=3>c</size>"), "abc");
}

TEST_F(RenderText, WrappingBreaksAtSpacesAndSplitsLongWords)
{
    auto font = Fonts().DefaultFont();
    ASSERT_TRUE(font);
    TextLayoutParams p;
    p.font = font.get();
    p.size = 20;
    // The wrap width is still at its default here, which leaves all three words on one line.
    const TextLayoutResult one = LayoutText(Fonts(), "word word word", p);
    ASSERT_EQ(one.lines.size(), 1u);
    const float wordWidth = LayoutText(Fonts(), "word", p).size.x;
    // 2.2 word widths hold two words and the space between them, but not a third word.
    p.wrapWidth = wordWidth * 2.2f;
    const TextLayoutResult wrapped = LayoutText(Fonts(), "word word word", p);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    // The text has 14 characters and the lines keep 9 + 4 = 13 glyphs; the missing one is the
    // space at the break.
    EXPECT_EQ(wrapped.lines[0].glyphCount, 9u) << "\"word word\" stays together, the space before the break is dropped";
    EXPECT_EQ(wrapped.lines[1].glyphCount, 4u);
    // Half a word's width leaves no space to break at, so the word itself has to be cut.
    p.wrapWidth = wordWidth * 0.5f;
    const TextLayoutResult split = LayoutText(Fonts(), "word", p);
    EXPECT_GE(split.lines.size(), 2u) << "a word wider than the line is split";
    // A cut must take at least one glyph per line, or the layout would make no progress through
    // the word.
    for (const auto& line : split.lines)
        EXPECT_GE(line.glyphCount, 1u);
    // Zero turns wrapping off, so only the newlines break. The trailing one opens an empty third
    // line.
    p.wrapWidth = 0;
    EXPECT_EQ(LayoutText(Fonts(), "a\nb\n", p).lines.size(), 3u);
}

TEST_F(RenderText, LinesBreakBetweenWordsAndBetweenKoreanSyllablesNeverInsideALatinWord)
{
    auto font = Fonts().DefaultFont();
    ASSERT_TRUE(font);
    TextLayoutParams p;
    p.font = font.get();
    p.size = 20;
    // Measures on a copy with wrapping off. The loop below keeps changing p.wrapWidth, and without
    // the reset each box would be measured under the wrap width of the previous case.
    auto width = [&](const char* s) {
        TextLayoutParams oneLine = p;
        oneLine.wrapWidth = 0;
        return LayoutText(Fonts(), s, oneLine).size.x;
    };
    struct Case {
        const char* text;
        const char* boxHolds; ///< the box is just wider than this text
        std::vector<std::string> lines;
        bool splitsAWord;
    };
    // Box widths are given as text, so the cases don't depend on the font's exact advances. A
    // space is preferred over a break between syllables: a box for "효과음 크" still moves all of "크기"
    // down. Without a usable space, Hangul parts at the last syllable that fits. In "안녕하세요." five
    // syllables fit, but the full stop may not start a line, so "요" moves down with it.
    const Case cases[] = {
        {"Sound Effects", "Sound Effec", {"Sound", "Effects"}, false},
        {"Sound Effects volume", "Sound Effects", {"Sound Effects", "volume"}, false},
        {"Follow us on Instagram", "Follow us on Insta", {"Follow us on", "Instagram"}, false},
        {"Instagram", "Instagram", {"Instagram"}, false},
        {"Instagram", "Instag", {"Instag", "ram"}, true}, // alone wider than the box
        {"인스타그램", "인스타", {"인스타", "그램"}, true}, // parts between syllables
        {"효과음 크기", "효과음 크", {"효과음", "크기"}, false}, // a space first
        {"안녕하세요.", "안녕하세요", {"안녕하세", "요."}, true}, // a full stop never starts a line
        {"Instagram에서 만나요", "Instagram에", {"Instagram에", "서 만나요"}, true},
        {"다른 이야기", "다른 이야", {"다른", "이야기"}, false},
        {"음악 Music", "음악 Mus", {"음악", "Music"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One extra pixel keeps rounding from pushing out the text that the box is meant to hold.
        p.wrapWidth = width(c.boxHolds) + 1;
        const TextLayoutResult layout = LayoutText(Fonts(), c.text, p);
        std::vector<std::string> lines;
        for (const LayoutLine& line : layout.lines) {
            // Rebuilds each line from its slice of the glyph array. Spaces dropped at a break are
            // outside these slices, so the expected lines carry none at the break.
            std::u32string cps;
            for (size_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k)
                cps += layout.glyphs[k].codePoint;
            lines.push_back(Text::Encode(cps));
        }
        EXPECT_EQ(lines, c.lines);
        // The flag is true both for a cut Latin word and for a Korean word parted between
        // syllables, and false when the breaks fall at spaces.
        EXPECT_EQ(layout.brokeInsideWord, c.splitsAWord);
    }
}

TEST_F(RenderText, AWrappedLabelTooNarrowForOneOfItsWordsShrinksUntilTheWordFits)
{
    // The upright settings screen: a 24 px label whose box is narrower than one word.
    GuiStyle style;
    style.fontSize = 24;
    style.wordWrap = true;
    struct Case {
        const char* text;
        const char* word; ///< the widest word
    };
    const Case cases[] = {{"Effects", "Effects"}, {"Instagram", "Instagram"}, {"Sound Effects", "Effects"}, {"인스타그램", "인스타그램"}, {"다른 이야기", "이야기"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float wordWidth = Gui::CalcSize(c.word, style).x;
        // Four fifths of the word's width at 24 px: a word 100 wide gets a box of 80, so it can't
        // stay at the authored size.
        const Rect box{0, 0, std::floor(wordWidth * 0.8f), 90};
        // Captures the loop's locals by reference, which holds only because the frame runs in the
        // same iteration. The callback must be replaced before a frame runs after these locals are
        // gone.
        probe->draw = [&] { Gui::Label(box, c.text, style); };
        Frame();
        ASSERT_EQ(renderer->GuiDraws().size(), 1u);
        const int drawn = renderer->GuiDraws().front().style.fontSize;
        EXPECT_LT(drawn, 24);
        // Measures the word again at the size that was drawn, then one pixel larger. The first
        // must fit and the second must not, which pins the result to the largest size that fits
        // instead of any smaller one.
        GuiStyle at = style;
        at.fontSize = drawn;
        EXPECT_LE(Gui::CalcSize(c.word, at).x, box.width + 0.5f) << "the word fits the box on one line";
        at.fontSize = drawn + 1;
        EXPECT_GT(Gui::CalcSize(c.word, at).x, box.width) << "no smaller than needed";
    }
    // A box that holds every word keeps the authored size and wraps between the words.
    probe->draw = [&] { Gui::Label(Rect{0, 0, Gui::CalcSize("Effects", style).x + 2, 90}, "Sound Effects", style); };
    Frame();
    EXPECT_EQ(renderer->GuiDraws().front().style.fontSize, 24);
}

TEST_F(RenderText, MeasurementMatchesWhatIsDrawn)
{
    GuiStyle style;
    style.fontSize = 24;
    const Vec2 size = Gui::CalcSize("Measure 측정", style);
    EXPECT_GT(size.x, 60);
    EXPECT_GT(size.y, 20);
    style.wordWrap = true;
    // At 60 px the six words stack up over several lines, while at 1000 px they share one, so the
    // narrow height must be more than double.
    const float narrow = Gui::CalcHeight("one two three four five six", style, 60);
    const float wide = Gui::CalcHeight("one two three four five six", style, 1000);
    EXPECT_GT(narrow, wide * 2);

    // Right alignment puts the ink against the rectangle's right edge.
    style.wordWrap = false;
    style.alignment = TextAnchor::MiddleRight;
    probe->draw = [&] { Gui::Label(Rect{0, 0, 200, 100}, "Right", style); };
    Frame();
    // The band at the right edge must hold ink and the left half none; together they tell right
    // alignment from centred or left-aligned text.
    EXPECT_GT(InkPixels(renderer->FrameImage(), Rgb(0, 0, 0), 150, 30, 200, 70), 30);
    EXPECT_EQ(InkPixels(renderer->FrameImage(), Rgb(0, 0, 0), 0, 0, 100, 100), 0);
}

// Doubles the text scale and checks both outcomes: a label with room grows from 20 to 40, and one
// without room stops at the largest size its box still holds.
TEST_F(RenderText, ATextScaleGrowsLabelsAsFarAsTheirBoxesHold)
{
    struct Case {
        const char* text;
        Rect box;
        bool wrap;
        int expectedAtMost; ///< 0: exactly twice the authored 20 px
    };
    const Case cases[] = {
        {"Roomy", {0, 0, 400, 120}, false, 0},             // room for twice the size
        {"No box", {0, 0, 0, 0}, false, 0},                 // drawn around a point: nothing to cut
        {"A long label in a short box", {0, 0, 220, 40}, false, 39}, // gives way to stay inside
        {"Words that wrap onto more lines", {0, 0, 160, 90}, true, 39},
        {"한국어 글자도 줄어든다", {0, 0, 180, 40}, false, 39},
    };
    // Stays set for every case in the loop and is put back to 1 before the last check.
    renderer->GetGuiPass().textScale = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GuiStyle style;
        style.fontSize = 20;
        style.wordWrap = c.wrap;
        probe->draw = [&] { Gui::Label(c.box, c.text, style); };
        Frame();
        ASSERT_EQ(renderer->GuiDraws().size(), 1u);
        const GuiDrawRecord& drawn = renderer->GuiDraws().front();
        if (c.expectedAtMost == 0) {
            EXPECT_EQ(drawn.style.fontSize, 40);
            // Full growth is the whole expectation for these cases, and the zero-sized box has no
            // room to test a fit against.
            continue;
        }
        EXPECT_LE(drawn.style.fontSize, c.expectedAtMost);
        GuiStyle at = style;
        at.fontSize = drawn.style.fontSize;
        // Fitting at the drawn size and failing one pixel above it proves the largest fit, with no
        // font-dependent size written into the table.
        EXPECT_TRUE(Gui::Fits(c.text, at, c.box)) << drawn.style.fontSize;
        at.fontSize = drawn.style.fontSize + 1;
        EXPECT_FALSE(Gui::Fits(c.text, at, c.box)) << "the largest size that fits";
    }
    // At the authored scale nothing is refitted, even a label too big for its box.
    renderer->GetGuiPass().textScale = 1.0f;
    GuiStyle style;
    // 30 px text is taller than the 20 px box, so any refitting at scale 1 would show up as a
    // smaller recorded size.
    style.fontSize = 30;
    probe->draw = [&] { Gui::Label(Rect{0, 0, 50, 20}, "Too big as authored", style); };
    Frame();
    EXPECT_EQ(renderer->GuiDraws().front().style.fontSize, 30);
}

TEST_F(RenderText, OutlineAndShadowDrawInTheEffectColourAroundTheText)
{
    GuiStyle style;
    style.fontSize = 30;
    style.textColor = Color{1, 1, 1, 1};
    // The style is captured by reference on purpose: the effect set further down reaches the
    // second frame without a new callback.
    probe->draw = [&] { Gui::Label(Rect{10, 10, 180, 80}, "Ab", style); };
    Frame();
    const int plain = InkPixels(renderer->FrameImage(), Rgb(0, 0, 0));
    style.effect = TextEffect::Outline;
    style.effectColor = Color{1, 0, 0, 1};
    Frame();
    const int outlined = InkPixels(renderer->FrameImage(), Rgb(0, 0, 0));
    // The outline must add clearly more ink than the plain text had, with a margin of 50 pixels.
    EXPECT_GT(outlined, plain + 50);
    int red = 0;
    const Bitmap& img = renderer->FrameImage();
    // Adds one for each pixel that is strongly red with little green. The white text itself has
    // high green, so only the effect colour counts.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            red += img.At(x, y).r > 200 && img.At(x, y).g < 50;
    EXPECT_GT(red, 50);
}

TEST_F(RenderText, AMissingFontIsReportedOnceAndFallsBackToNothing)
{
    // Capturing starts before the first lookup, so the count covers both of them.
    ScopedLogCapture log;
    EXPECT_EQ(Fonts().Find("NoSuchFont"), nullptr);
    // The same name again: it still finds nothing, but must not add a second warning.
    EXPECT_EQ(Fonts().Find("NoSuchFont"), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains("NoSuchFont"));
    // A Nanum family member that is not a resource is found in the system folder.
    EXPECT_NE(Fonts().Find("NanumGothicBold"), nullptr);
}

TEST_F(RenderText, SizeTagsGrowWithTheTextScaleAndTheGuiMatrix)
{
    GuiStyle style;
    style.fontSize = 12;
    const std::vector<int> written = DrawLabel("<size=60>H</size>", style);
    // Makes sure the reference has real ink, since the comparisons below would also pass between
    // two blank frames.
    ASSERT_GT(written.size(), 100u);

    // Twice the text size: a run tagged 30 draws as one tagged 60 at the written size.
    renderer->GetGuiPass().textScale = 2.0f;
    // 30 * 2 = 60, so the lit pixels must match the reference position for position, not just in
    // number.
    EXPECT_EQ(DrawLabel("<size=30>H</size>", style), written);
    // Back to 1, so that in the next part the matrix alone does the doubling.
    renderer->GetGuiPass().textScale = 1.0f;

    // Under a GUI matrix that doubles everything, likewise.
    probe->draw = [&] {
        // The pivot is the label's own corner, so (10, 10) stays put while the 90 by 40 box
        // becomes 180 by 80. That is the box DrawLabel uses, and the tag of 30 becomes 60.
        Gui::ScaleAroundPivot({2, 2}, {10, 10});
        Gui::Label(Rect{10, 10, 90, 40}, "<size=30>H</size>", style);
    };
    Frame();
    EXPECT_EQ(InkOf(renderer->FrameImage()), written);

    // A box too small for the grown run makes the whole label give way, the tagged run included.
    renderer->GetGuiPass().textScale = 2.0f;
    // At full growth the untagged text would be 12 * 2 = 24 px and the tagged run 30 * 2 = 60 px,
    // too tall for a box 45 high.
    const Rect box{0, 0, 200, 45};
    probe->draw = [&] { Gui::Label(box, "ab <size=30>H</size>", style); };
    Frame();
    ASSERT_EQ(renderer->GuiDraws().size(), 1u);
    // Refers into the renderer's draw list, so it is read before another frame runs.
    const GuiStyle& drawn = renderer->GuiDraws().front().style;
    EXPECT_LT(drawn.fontSize, 24);
    // The tag scale is the drawn size over the authored 12. Drawn at 18, for example, it would be
    // 1.5 and the tagged run would come out at 45, keeping its proportion to the rest.
    EXPECT_NEAR(drawn.sizeTagScale, drawn.fontSize / 12.0f, 1e-4f);
    EXPECT_TRUE(Gui::Fits("ab <size=30>H</size>", drawn, box));
    renderer->GetGuiPass().textScale = 1.0f;
}

TEST_F(RenderText, AFontFileMappedFromDiskRendersExactlyAsItsBytesHeldInMemory)
{
    namespace stdfs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const stdfs::path root = stdfs::path(::testing::TempDir()) / ("font-map-" + std::to_string(::getpid()));
    stdfs::create_directories(root / "resources/fonts");
    const stdfs::path demoFont = stdfs::path(STORYLOOM_SOURCE_DIR) / "content/demo/resources/fonts/NanumGothic.ttf";
    // Overwriting lets the copy succeed when an earlier run left the directory behind.
    stdfs::copy_file(demoFont, root / "resources/fonts/Face.ttf", stdfs::copy_options::overwrite_existing);
    // Opening the stream creates the file and closing it at once leaves it at zero bytes, for the
    // last part of the test.
    std::ofstream(root / "resources/fonts/Empty.ttf").close();
    std::ifstream in(demoFont, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open would give an empty string, so the size check also proves that the source font
    // was read.
    ASSERT_GT(bytes.size(), 1000000u);

    Resources onDisk;
    RegisterRenderResources(onDisk);
    ASSERT_TRUE(onDisk.Mount(root.string()));
    Resources inMemory;
    RegisterRenderResources(inMemory);
    // Name and extension are passed separately, which lets both stores load the font under the
    // same name, "fonts/Face".
    inMemory.AddFile("fonts/Face", ".ttf", bytes);
    const std::shared_ptr<Font> mapped = onDisk.Load<Font>("fonts/Face");
    const std::shared_ptr<Font> held = inMemory.Load<Font>("fonts/Face");
    ASSERT_TRUE(mapped && held);
    // Confirms that the two fonts really take different routes; if both were held the same way,
    // the comparisons below would prove nothing.
    EXPECT_TRUE(mapped->IsMapped());
    EXPECT_FALSE(held->IsMapped());
    EXPECT_EQ(mapped->name, "fonts/Face");
    EXPECT_EQ(mapped->Bytes().size(), bytes.size());

    struct Case {
        int size;
        FontStyle style;
    };
    const char32_t codePoints[] = {U'A', U'g', U'W', U'가', U'힣', U'?', 0xE000 /* missing */, U' '};
    for (const Case c : {Case{14, FontStyle::Normal}, Case{40, FontStyle::Normal}, Case{24, FontStyle::BoldAndItalic}}) {
        SCOPED_TRACE(c.size);
        const FaceMetrics* a = Fonts().Metrics(mapped.get(), c.size, c.style);
        const FaceMetrics* b = Fonts().Metrics(held.get(), c.size, c.style);
        ASSERT_TRUE(a && b);
        // Compares the four metrics as tuples, so one differing field is enough to fail.
        EXPECT_EQ(std::tie(a->ascent, a->descent, a->height, a->lineSkip), std::tie(b->ascent, b->descent, b->height, b->lineSkip));
        for (char32_t cp : codePoints) {
            SCOPED_TRACE(static_cast<uint32_t>(cp));
            const GlyphBitmap* ga = Fonts().Glyph(mapped.get(), c.size, c.style, cp);
            const GlyphBitmap* gb = Fonts().Glyph(held.get(), c.size, c.style, cp);
            ASSERT_TRUE(ga && gb);
            // A missing code point still returns a glyph to draw, hence the non-null check above,
            // and is told apart only by this flag.
            EXPECT_EQ(ga->provided, cp != 0xE000);
            EXPECT_EQ(std::tie(ga->width, ga->height, ga->advance, ga->provided), std::tie(gb->width, gb->height, gb->advance, gb->provided));
            EXPECT_EQ(ga->mask, gb->mask);
        }
        EXPECT_EQ(Fonts().Kerning(mapped.get(), c.size, c.style, U'A', U'V'), Fonts().Kerning(held.get(), c.size, c.style, U'A', U'V'));
    }
    // Two empty masks would also have compared equal in the loop, so at least one glyph is shown
    // to have pixels.
    EXPECT_FALSE(Fonts().Glyph(mapped.get(), 40, FontStyle::Normal, U'가')->mask.empty()) << "a real Hangul glyph was compared";

    // An empty font file is reported by its place and loads as nothing.
    ScopedLogCapture log;
    // An empty file gives a null font and a logged message, not an exception.
    EXPECT_EQ(onDisk.Load<Font>("fonts/Empty"), nullptr);
    EXPECT_TRUE(log->Contains("resources/fonts/Empty.ttf")) << log->Count(LogLevel::Warning);
    EXPECT_TRUE(log->Contains("is empty"));
    stdfs::remove_all(root);
}

// Checks that switching between sizes and styles on one open font leaves nothing behind: each
// result must equal that of a library that has rendered nothing else.
TEST_F(RenderText, SizesSharingAnOpenFontRenderAsEachSizeDoesAlone)
{
    auto font = Fonts().DefaultFont();
    ASSERT_TRUE(font);
    struct Case {
        int size;
        FontStyle style;
        char32_t codePoint;
    };
    // Sizes and styles taken in turn, coming back to each with a code point it has not rendered yet.
    const Case cases[] = {
        {14, FontStyle::Normal, U'가'}, {40, FontStyle::Normal, U'가'}, {24, FontStyle::Bold, U'W'}, {14, FontStyle::Normal, U'W'},
        {40, FontStyle::Normal, U'g'},  {24, FontStyle::Bold, U'힣'},    {14, FontStyle::Normal, U'힣'}, {9, FontStyle::Italic, U'A'},
    };
    FontLibrary& shared = Fonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " px, code point " + std::to_string(static_cast<uint32_t>(c.codePoint)));
        const GlyphBitmap* got = shared.Glyph(font.get(), c.size, c.style, c.codePoint);
        const FaceMetrics* gotMetrics = shared.Metrics(font.get(), c.size, c.style);
        const int gotKerning = shared.Kerning(font.get(), c.size, c.style, U'A', U'V');
        // Built anew for each case, so it holds no size or style from an earlier one. Its glyph
        // and metrics pointers are used only within this iteration.
        FontLibrary alone;
        const GlyphBitmap* want = alone.Glyph(font.get(), c.size, c.style, c.codePoint);
        const FaceMetrics* wantMetrics = alone.Metrics(font.get(), c.size, c.style);
        ASSERT_TRUE(got && want && gotMetrics && wantMetrics);
        // Rules out a match between two blank glyphs.
        EXPECT_GT(want->width, 0);
        EXPECT_EQ(std::tie(got->width, got->height, got->advance), std::tie(want->width, want->height, want->advance));
        EXPECT_EQ(got->mask, want->mask);
        EXPECT_EQ(gotMetrics->height, wantMetrics->height);
        EXPECT_EQ(gotMetrics->ascent, wantMetrics->ascent);
        EXPECT_EQ(gotKerning, alone.Kerning(font.get(), c.size, c.style, U'A', U'V'));
    }
}
