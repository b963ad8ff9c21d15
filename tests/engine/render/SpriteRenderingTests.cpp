/*
 * Draws small scenes on a headless 200 × 100 screen and checks sorting, camera placement, culling,
 * texel mapping, visibility and clearing. Most tests set fields on cameras and sprites, run a
 * frame, then read the image, the draw records or the visibility flags. Those results describe the
 * last frame, so a change needs another frame before it can be checked. The conversion and main
 * camera tests ask the camera directly and run no frame.
 */
#include "engine/render/SortingLayers.h"

#include <limits>
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using namespace RenderTest;

namespace {

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};

/// Columns and rows (GUI space) of the pixels of this colour.
Rect Footprint(const Bitmap& img, Rgba8 colour)
{
    // The bounds start inside out, so the first match sets all four, and x1 stays at -1 when
    // nothing matches.
    int x0 = img.Width(), y0 = img.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.At(x, y) == colour) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // An absent colour gives a zero rectangle, which callers can tell by its width of 0.
    if (x1 < 0)
        return Rect{0, 0, 0, 0};
    // Both ends are inclusive, hence the + 1: columns 115 to 124 make a width of 10.
    return Rect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

} // namespace

class SpriteRendering : public RenderFixture {};

TEST_F(SpriteRendering, SortsByLayerThenOrderThenDistanceThenCreation)
{
    // The position in this list ranks the layers: Background is 0, Default 1 and Foreground 2, and
    // higher values draw later.
    renderer->GetSortingLayers().SetLayers({"Background", "Default", "Foreground"});
    struct Case {
        const char* what;
        std::string layerA;
        int orderA;
        // The camera stands at z -10, so a sprite at z -1 is 9 away and one at z 2 is 12 away: the
        // smaller z is nearer.
        float zA;
        std::string layerB;
        int orderB;
        float zB;
        bool aOnTop;
    };
    // A (red) is created before B (blue) in every case.
    const Case cases[] = {
        {"a later layer beats a higher order", "Foreground", -5, 0, "Default", 10, 0, true},
        {"an earlier layer loses to a lower order", "Background", 5, 0, "Default", -3, 0, false},
        {"a higher order wins within a layer", "Default", 3, 0, "Default", 2, 0, true},
        {"the nearer sprite wins at equal order", "Default", 0, -1, "Default", 0, 2, true},
        {"the later-created sprite wins a full tie", "Default", 0, 0, "Default", 0, 0, false},
        {"an unknown layer counts as Default", "Nowhere", 1, 0, "Default", 0, 0, true},
    };
    AddCamera("Camera");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* a = AddSprite("A", Red, {0, 0, c.zA}, c.layerA, c.orderA);
        SpriteRenderer* b = AddSprite("B", Blue, {0, 0, c.zB}, c.layerB, c.orderB);
        Frame();
        // Both sprites cover the same 10 × 10 pixels, so the centre shows just the one drawn last.
        EXPECT_TRUE(SamePixel(Pixel(100, 50), Bitmap::ToRgba8(c.aOnTop ? Red : Blue)));
        ASSERT_EQ(renderer->SpriteDraws().size(), 2u);
        EXPECT_EQ(renderer->SpriteDraws().back().renderer, c.aOnTop ? a : b);
        // Both must be gone at once, or the next case would find more than two draw records.
        world.DestroyImmediate(&a->GetObject());
        world.DestroyImmediate(&b->GetObject());
    }
}

TEST_F(SpriteRendering, CameraPositionAndSizeMoveAndScaleTheImage)
{
    Camera* camera = AddCamera("Camera", {0, 0, -10}, 5, 0, {0, 0, 0, 1});
    AddSprite("Box", Green, {2, 1, 0});
    const Rgba8 green = Bitmap::ToRgba8(Green);

    // 10 px per unit: (2, 1) is 20 px right of centre and 10 px above it; the 1 × 1 sprite is 10 px wide.
    Frame();
    // The centre lands at GUI (120, 40), and half of 10 px on each side gives x 115 and y 35.
    EXPECT_EQ(Footprint(renderer->FrameImage(), green), (Rect{115, 35, 10, 10}));

    camera->GetObject().transform.SetLocalPosition(Vec3{1, 1, -10});
    Frame();
    // Seen from (1, 1) the sprite is one unit right and level with the centre, so its middle is at
    // (110, 50).
    EXPECT_EQ(Footprint(renderer->FrameImage(), green), (Rect{105, 45, 10, 10}));

    // Half the size doubles the scale.
    camera->orthographicSize = 2.5f;
    Frame();
    // A view 5 units high on 100 px gives 20 px per unit: the middle moves to (120, 50) and the
    // sprite is 20 px wide.
    EXPECT_EQ(Footprint(renderer->FrameImage(), green), (Rect{110, 40, 20, 20}));
}

TEST_F(SpriteRendering, CamerasDrawByDepthIntoTheirViewportsAndCullByLayer)
{
    Camera* back = AddCamera("Back", {0, 0, -10}, 5, 0, {1, 1, 1, 1});
    Camera* front = AddCamera("Front", {0, 0, -10}, 5, -5, {0, 0, 0, 1});
    // The front camera has the lower depth, so it draws first and the back one covers it,
    // except outside the back camera's viewport (its right half).
    back->rect = Rect{0, 0, 0.5f, 1};
    // Replaces the depth of 0 given above; drawing goes by depth, -5 before 10, and not by
    // creation, where this camera comes first.
    back->depth = 10;
    SpriteRenderer* hidden = AddSprite("Hidden", Red, {-5, 0, 0});
    hidden->GetObject().layer = 3;
    // Clears bit 3 alone, so objects on other layers stay visible to this camera.
    back->cullingMask = ~(1 << 3);
    Frame();
    ASSERT_EQ(renderer->CameraDraws().size(), 2u);
    EXPECT_EQ(renderer->CameraDraws()[0].camera, front);
    // The front camera has already drawn the red sprite around x 50, so white here also proves
    // that the later clear covers it.
    EXPECT_TRUE(SamePixel(Pixel(50, 50), Rgb(255, 255, 255))) << "the back camera culls layer 3 and clears white";
    EXPECT_TRUE(SamePixel(Pixel(150, 50), Rgb(0, 0, 0)));
    EXPECT_EQ(renderer->CameraDraws()[0].spritesDrawn, 1);
    EXPECT_EQ(renderer->CameraDraws()[1].spritesDrawn, 0);
}

TEST_F(SpriteRendering, TintFlipAndNegativeScaleApplyAtDrawTime)
{
    AddCamera("Camera");
    // Left half white, right half black.
    auto tex = SolidTexture(10, 10, {0, 0, 0, 1}, "halves");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            tex->SetPixel(x, y, {1, 1, 1, 1});
    Object* o = world.CreateObject("Halves");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, Rect{0, 0, 10, 10}, {0.5f, 0.5f}, 10);
    // The tint multiplies the texels: white turns red and black stays black, so the colour tells
    // which half of the texture is seen.
    sr->color = Color{1, 0, 0, 1};
    Frame();
    // The sprite spans x 95 to 104, so 97 samples its left half and 103 its right half.
    EXPECT_TRUE(SamePixel(Pixel(97, 50), Rgb(255, 0, 0)));
    EXPECT_TRUE(SamePixel(Pixel(103, 50), Rgb(0, 0, 0)));

    sr->flipX = true;
    Frame();
    EXPECT_TRUE(SamePixel(Pixel(97, 50), Rgb(0, 0, 0)));
    EXPECT_TRUE(SamePixel(Pixel(103, 50), Rgb(255, 0, 0)));

    // The flip is undone first, because a flip and a negative scale together would cancel out.
    sr->flipX = false;
    o->transform.SetLocalScale(Vec3{-1, 1, 1});
    Frame();
    EXPECT_TRUE(SamePixel(Pixel(103, 50), Rgb(255, 0, 0)));
}

TEST_F(SpriteRendering, SpriteSubRectangleAndPivotPlaceTheRightTexels)
{
    AddCamera("Camera");
    // A 20 × 10 sheet: left cell red, right cell blue; the sprite is the right cell with its pivot at
    // the bottom-left corner, so it spans (0, 0)–(1, 1) in the world: GUI x 100..110, y 40..50.
    auto sheet = SolidTexture(20, 10, Red, "sheet");
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            sheet->SetPixel(x, y, Blue);
    Object* o = world.CreateObject("Cell");
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(sheet, Rect{10, 0, 10, 10}, {0, 0}, 10);
    Frame();
    EXPECT_EQ(Footprint(renderer->FrameImage(), Bitmap::ToRgba8(Blue)), (Rect{100, 40, 10, 10}));
    // No red at all means that sampling at the cell's left edge never reaches into the
    // neighbouring cell.
    EXPECT_EQ(Footprint(renderer->FrameImage(), Bitmap::ToRgba8(Red)).width, 0);
}

TEST_F(SpriteRendering, VisibilityFollowsTheLastRenderedFrame)
{
    AddCamera("Camera");
    SpriteRenderer* inside = AddSprite("Inside", Red, {0, 0, 0});
    // The view is 20 units wide and ends at x 10, so 50 is far outside it.
    SpriteRenderer* outside = AddSprite("Outside", Red, {50, 0, 0});
    SpriteRenderer* disabled = AddSprite("Disabled", Red, {1, 0, 0});
    // This one stands within the view, so being disabled is the sole reason for it to be
    // invisible.
    disabled->SetEnabled(false);
    Frame();
    EXPECT_TRUE(inside->IsVisible());
    EXPECT_FALSE(outside->IsVisible());
    EXPECT_FALSE(disabled->IsVisible());
    inside->GetObject().SetActive(false);
    Frame();
    EXPECT_FALSE(inside->IsVisible());
}

TEST_F(SpriteRendering, ScreenAndWorldConversionsAgree)
{
    Camera* camera = AddCamera("Camera", {3, -2, -10}, 4);
    camera->rect = Rect{0.5f, 0, 0.5f, 1};
    // The viewport is the right half: 100 × 100 px, 12.5 px per unit, centre at screen (150, 50).
    const Vec3 s = camera->WorldToScreenPoint(Vec3{3, -2, 0});
    EXPECT_FLOAT_EQ(s.x, 150);
    EXPECT_FLOAT_EQ(s.y, 50);
    EXPECT_FLOAT_EQ(s.z, 10);
    // The point is the top right corner of the view, 4 units from the centre each way. An
    // orthographic view keeps x and y even behind the camera, and only the sign of z tells.
    const Vec3 corner = camera->WorldToViewportPoint(Vec3{3 + 4, -2 + 4, -20});
    EXPECT_FLOAT_EQ(corner.x, 1);
    EXPECT_FLOAT_EQ(corner.y, 1);
    EXPECT_LT(corner.z, 0) << "behind the camera";
    // The inverse by hand: 25 px right of centre is 2 units, so x is 3 + 2 = 5; 50 px up is 4
    // units, so y is -2 + 4 = 2; depth 10 from z -10 gives z 0.
    const Vec3 back = camera->ScreenToWorldPoint(Vec3{175, 100, 10});
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);
    EXPECT_NEAR(back.z, 0, 1e-4);
    const CameraRay ray = camera->ScreenPointToRay(Vec3{175, 100, 0});
    EXPECT_NEAR(ray.direction.z, 1, 1e-5);
    // Orthographic rays run parallel to z, so x stays at the 5 found for the same screen point.
    EXPECT_NEAR(ray.GetPoint(10 - camera->nearClipPlane).x, 5, 1e-4);

    // A lens shift of a quarter view moves content the other way, and the inverse still agrees.
    camera->lensShift = Vec2{0.25f, 0};
    // A quarter of the 100 px viewport is 25 px, so the centre moves from 150 to 125.
    EXPECT_FLOAT_EQ(camera->WorldToScreenPoint(Vec3{3, -2, 0}).x, 125);
    const Vec3 round = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(Vec3{4, 1, 0}));
    EXPECT_NEAR(round.x, 4, 1e-4);
    EXPECT_NEAR(round.y, 1, 1e-4);
    camera->orthographic = false;
    // In perspective the offset from the centre depends on depth, so the trip back relies on the z
    // that WorldToScreenPoint returns.
    const Vec3 persp = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(Vec3{4, 1, 5}));
    EXPECT_NEAR(persp.x, 4, 1e-3);
    EXPECT_NEAR(persp.z, 5, 1e-3);
    camera->ResetProjectionMatrix();
    EXPECT_EQ(camera->lensShift, (Vec2{0, 0}));
}

TEST_F(SpriteRendering, MainCameraIsTheFirstEnabledOneTaggedMainCamera)
{
    // Created first but left untagged, so picking by creation order alone would give the wrong
    // camera.
    Camera* other = AddCamera("Other");
    Camera* first = AddCamera("First");
    Camera* second = AddCamera("Second");
    first->GetObject().tag = "MainCamera";
    second->GetObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), first);
    // Disabling the component and deactivating its object both take a camera out of the choice;
    // with no candidate left the answer is null.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)other;
}

TEST_F(SpriteRendering, RecordingWithoutRasterisingKeepsSortKeys)
{
    // Draw records are still filled in this mode, but the frame image stays empty.
    renderer->rasterize = false;
    AddCamera("Camera");
    AddSprite("Far", Red, {0, 0, 4}, "Default", 2);
    Frame();
    ASSERT_EQ(renderer->SpriteDraws().size(), 1u);
    const SpriteDrawRecord& d = renderer->SpriteDraws()[0];
    EXPECT_EQ(d.objectName, "Far");
    EXPECT_EQ(d.sortingOrder, 2);
    // From the camera at z -10 to the sprite at z 4.
    EXPECT_FLOAT_EQ(d.distance, 14);
    // Half a unit is 5 px, so the left edge is 100 - 5 = 95 and the lower y bound is 50 - 5 = 45.
    EXPECT_FLOAT_EQ(d.corners[3].x, 95);
    EXPECT_FLOAT_EQ(d.corners[3].y, 45);
    EXPECT_TRUE(renderer->FrameImage().Empty());
}

TEST_F(SpriteRendering, DegenerateCamerasAndTransformsDrawNothingAndDoNotFail)
{
    Camera* camera = AddCamera("Camera");
    SpriteRenderer* sprite = AddSprite("S", Red, {0, 0, 0});
    struct Case {
        const char* what;
        float size;
        Vec3 scale;
        Vec3 position;
    };
    // NaN makes ordered comparisons false, and 1e30 units is far beyond the int range in pixels,
    // so neither behaves like an ordinary off-screen position.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"zero camera size", 0, {1, 1, 1}, {0, 0, 0}},
        {"zero sprite scale", 5, {0, 0, 1}, {0, 0, 0}},
        {"NaN position", 5, {1, 1, 1}, {nan, 0, 0}},
        {"huge position", 5, {1, 1, 1}, {1e30f, 1e30f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets size, scale and position together, so nothing degenerate is carried over
        // from the case before.
        camera->orthographicSize = c.size;
        sprite->GetObject().transform.SetLocalScale(c.scale);
        sprite->GetObject().transform.SetLocalPosition(c.position);
        Frame();
        EXPECT_EQ(InkPixels(renderer->FrameImage(), Rgb(0, 0, 0)), 0);
    }
}

TEST_F(RenderFixture, ClearUnderAnOpaqueFullScreenSpriteIsLeftOutWithTheSamePixels)
{
    // A camera clearing to red under an opaque backdrop larger than the screen: the clear is never seen, so
    // only the backdrop's pixels are written; a backdrop with one see-through pixel shows the red there.
    AddCamera("Camera", {0, 0, -10}, 5, 0, {1, 0, 0, 1});
    // At 10 texels per unit and 10 px per unit one texel fills one pixel, so 220 × 120 reaches 10
    // px past the screen on each side.
    SpriteRenderer* backdrop = AddSprite("Backdrop", {0, 0.5f, 1, 1}, {0, 0, 0}, "Default", 0, 220, 120);
    const int screen = renderer->Width() * renderer->Height();
    struct Case {
        bool seeThroughPixel;
        int written;
    };
    // The opaque case must come first, because the hole is written into the shared texture and
    // stays there.
    for (Case c : {Case{false, screen}, Case{true, 2 * screen}}) {
        SCOPED_TRACE(c.seeThroughPixel);
        if (c.seeThroughPixel)
            backdrop->sprite->texture->SetPixel(110, 60, {0, 0, 0, 0});
        Frame();
        // Reset between the frame and FrameImage(), because the counted pixels are written when
        // the image is asked for; resetting after that call would lose the count.
        renderer->Rasterizer().pixelsTouched = 0;
        const Bitmap& image = renderer->FrameImage();
        // 20000 pixels for the backdrop alone, or 40000 when the clear is needed too; the
        // see-through pixel counts as touched.
        EXPECT_EQ(renderer->Rasterizer().pixelsTouched, static_cast<uint64_t>(c.written));
        EXPECT_TRUE(SamePixel(image.At(5, 5), Rgb(0, 128, 255)));
        int red = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                red += image.At(x, y) == Rgb(255, 0, 0) ? 1 : 0;
        // One clear texel maps to one pixel, so exactly one red pixel shows through.
        EXPECT_EQ(red, c.seeThroughPixel ? 1 : 0);
    }
}
