// Sprites that did not move keep their places on screen from one frame to the next; whatever a place depends
// on must move it again. A scene changed after a frame has to draw exactly as the same scene drawn fresh.
#include "engine/render/SortingLayers.h"
#include "tests/engine/render/RenderFixture.h"

#include <sstream>

using namespace Engine;
using namespace RenderTest;

namespace {

struct PlacedScene;

struct Change {
    const char* what;
    std::function<void(PlacedScene&, Renderer&)> apply;
};

/// Two cameras (one in a corner viewport), a parent with a turned, flipped child, and a row of sprites.
struct PlacedScene {
    Camera* main = nullptr;
    Camera* corner = nullptr;
    Object* parent = nullptr;
    SpriteRenderer* child = nullptr;
    std::vector<SpriteRenderer*> row;
};

class SpritePlacement : public RenderFixture {
public:
    // Each case builds its worlds from this fixture: the body of a case is the test's own.
    void TestBody() override {}

    PlacedScene Build()
    {
        PlacedScene s;
        renderer->GetSortingLayers().SetLayers({"Back", "Default", "Front"});
        s.main = AddCamera("Main", {0, 0, -10}, 5);
        s.corner = AddCamera("Corner", {1, 1, -10}, 3, 1);
        s.corner->rect = Rect{0.6f, 0.6f, 0.4f, 0.4f};
        s.corner->clearFlags = CameraClearFlags::Depth;
        s.parent = world.CreateObject("Parent");
        s.parent->transform.SetLocalPosition({-2, 1, 0});
        s.child = AddSprite("Child", {1, 0, 0, 1}, {0, 0, 0}, "Front", 2, 20, 10);
        s.child->GetObject().SetParent(s.parent, false);
        s.child->GetObject().transform.SetLocalPosition({0.5f, -0.25f, 1});
        s.child->GetObject().transform.SetEulerAngles({0, 0, 30});
        s.child->flipY = true;
        for (int i = 0; i < 5; ++i)
            s.row.push_back(AddSprite("Row" + std::to_string(i), {0, 1, 0, 1}, {-4.0f + 2 * i, -2, static_cast<float>(i % 2)}, i == 3 ? "Back" : "Default",
                                      i % 3));
        // Most sprites are seen by one camera, so their places can be kept; Row2 by both.
        s.main->cullingMask = ~(1 << 5);
        s.corner->cullingMask = (1 << 5) | (1 << 6);
        s.row[2]->GetObject().layer = 6;
        s.row[3]->GetObject().layer = 5;
        s.row[4]->GetObject().layer = 5;
        return s;
    }

    /// Everything the frame's draw list says of each sprite, in drawing order.
    std::string DrawList() const
    {
        std::ostringstream out;
        out.precision(9);
        for (const SpriteDrawRecord& d : renderer->SpriteDraws()) {
            out << d.cameraIndex << " " << d.objectName << " layer " << d.sortingLayer << " order " << d.sortingOrder << " at " << d.distance;
            for (const Vec2& c : d.corners)
                out << " (" << c.x << "," << c.y << ")";
            out << "\n";
        }
        return out.str();
    }

    /// The draw list of a scene changed before its first frame, or after two frames (then also the list before).
    static std::string Drawn(const Change& change, bool afterFrames, std::string* before = nullptr)
    {
        SpritePlacement room;
        room.world.MakeCurrent();
        PlacedScene s = room.Build();
        if (afterFrames) {
            room.Frame(2);
            *before = room.DrawList();
        }
        change.apply(s, *room.renderer);
        room.Frame();
        return room.DrawList();
    }
};


const Change changes[] = {
    {"a sprite moves", [](PlacedScene& s, Renderer&) { s.row[1]->GetObject().transform.SetLocalPosition({-2, -1, 0.5f}); }},
    {"a parent turns", [](PlacedScene& s, Renderer&) { s.parent->transform.SetEulerAngles({0, 0, -45}); }},
    {"a parent scales", [](PlacedScene& s, Renderer&) { s.parent->transform.SetLocalScale({-1.5f, 2, 1}); }},
    {"a sprite is re-parented", [](PlacedScene& s, Renderer&) { s.row[2]->GetObject().SetParent(s.parent, false); }},
    {"a sprite's pivot is edited", [](PlacedScene& s, Renderer&) { s.row[0]->sprite->pivot = {0, 1}; }},
    {"a sprite's rectangle is edited", [](PlacedScene& s, Renderer&) { s.row[0]->sprite->rect = Rect{0, 0, 4, 8}; }},
    {"a sprite's texel density is edited", [](PlacedScene& s, Renderer&) { s.child->sprite->pixelsPerUnit = 25; }},
    {"a sprite gets another picture",
     [](PlacedScene& s, Renderer&) { s.row[4]->sprite = Sprite::Create(SolidTexture(30, 6, {0, 0, 1, 1}), Rect{0, 0, 30, 6}, {0.2f, 0.8f}, 10); }},
    {"a sprite flips", [](PlacedScene& s, Renderer&) { s.row[3]->flipX = true; }},
    {"a sprite unflips", [](PlacedScene& s, Renderer&) { s.child->flipY = false; }},
    {"a sprite changes layer", [](PlacedScene& s, Renderer&) { s.row[0]->sortingLayerName = "Front"; }},
    {"a sprite names an unknown layer", [](PlacedScene& s, Renderer&) { s.child->sortingLayerName = "Nowhere"; }},
    {"a sprite changes order", [](PlacedScene& s, Renderer&) { s.row[2]->sortingOrder = -4; }},
    {"the layer table is replaced", [](PlacedScene&, Renderer& r) { r.GetSortingLayers().SetLayers({"Front", "Default", "Back"}); }},
    {"the camera moves", [](PlacedScene& s, Renderer&) { s.main->GetObject().transform.SetLocalPosition({1.5f, -0.5f, -8}); }},
    {"the camera turns", [](PlacedScene& s, Renderer&) { s.main->GetObject().transform.SetEulerAngles({0, 0, 10}); }},
    {"the camera zooms", [](PlacedScene& s, Renderer&) { s.main->orthographicSize = 3.5f; }},
    {"the camera's lens shifts", [](PlacedScene& s, Renderer&) { s.main->lensShift = {0.1f, -0.05f}; }},
    {"the camera turns perspective",
     [](PlacedScene& s, Renderer&) {
         s.main->orthographic = false;
         s.main->fieldOfView = 50;
     }},
    {"a viewport changes", [](PlacedScene& s, Renderer&) { s.corner->rect = Rect{0, 0, 0.5f, 0.5f}; }},
    {"the screen changes size", [](PlacedScene&, Renderer& r) { r.SetScreenSize(120, 260); }},
};

} // namespace

TEST_F(SpritePlacement, ASceneChangedAfterAFrameDrawsAsTheSameSceneDrawnFresh)
{
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::string before;
        const std::string fresh = Drawn(c, false);
        const std::string kept = Drawn(c, true, &before);
        EXPECT_GE(std::count(fresh.begin(), fresh.end(), '\n'), 5);
        EXPECT_NE(before, fresh); // the change shows
        EXPECT_EQ(kept, fresh);
    }
}
