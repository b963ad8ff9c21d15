/*
 * Checks that the cursor logs only real picture changes and passes them to its backend, and that
 * cropping a texture counts from the bottom-left and stops at its edges.
 */
#include "engine/render/Cursor.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTest;

TEST(RenderCursor, RecordsPictureChangesWithClampedHotspotsAndSkipsRepeats)
{
    // Cursor state is static and outlives a test, so the test starts from a reset and ends with
    // one.
    Cursor::Reset();
    auto arrow = SolidTexture(16, 16, {1, 1, 1, 1}, "arrow");
    std::vector<std::string> applied;
    Cursor::Backend backend;
    backend.setPicture = [&](const Texture* t, const Vec2&) { applied.push_back(t ? t->name : "default"); };
    Cursor::SetBackend(backend);
    // The hotspot is clamped into the 16 × 16 picture: 40 becomes 15 and -3 becomes 0. The
    // identical second call adds neither a change nor a backend call.
    Cursor::SetCursor(arrow, Vec2{40, -3});
    Cursor::SetCursor(arrow, Vec2{40, -3});
    Cursor::SetCursor(nullptr, Vec2{5, 5});
    ASSERT_EQ(Cursor::Changes().size(), 2u);
    EXPECT_EQ(Cursor::Changes()[0].textureName, "arrow");
    EXPECT_EQ(Cursor::Changes()[0].hotspot, (Vec2{15, 0}));
    EXPECT_EQ(Cursor::Changes()[1].texture, nullptr);
    EXPECT_EQ(applied, (std::vector<std::string>{"arrow", "default"}));
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Confined);
    EXPECT_FALSE(Cursor::IsVisible());
    EXPECT_EQ(Cursor::GetLockState(), CursorLockMode::Confined);
    Cursor::Reset();
    EXPECT_TRUE(Cursor::IsVisible());
}

TEST(RenderTextureCrop, CutsARectangleCountedFromTheBottomLeft)
{
    // 4 × 2: bottom row red, top row blue; the crop (1, 1, 2, 1) is two blue texels.
    auto sheet = SolidTexture(4, 2, {1, 0, 0, 1}, "sheet");
    for (int x = 0; x < 4; ++x)
        sheet->SetPixel(x, 1, {0, 0, 1, 1});
    // One green texel makes the order visible: sheet column 2 is column 1 of a crop that starts at
    // 1.
    sheet->SetPixel(2, 1, {0, 1, 0, 1});
    auto cell = sheet->Crop(1, 1, 2, 1, "cell");
    ASSERT_EQ(cell->Width(), 2);
    ASSERT_EQ(cell->Height(), 1);
    EXPECT_EQ(cell->GetPixel(0, 0).b, 1.0f);
    EXPECT_EQ(cell->GetPixel(1, 0).g, 1.0f);
    // From (3, 0) only 4 - 3 = 1 column and 2 rows remain, so the requested 10 × 10 shrinks to 1 ×
    // 2.
    auto clamped = sheet->Crop(3, 0, 10, 10);
    EXPECT_EQ(clamped->Width(), 1);
    EXPECT_EQ(clamped->Height(), 2);
}
