/*
 * Turns the world's cameras and sprites, followed by the GUI, into a recorded frame that is
 * rasterised only when its pixels are needed. Render sorts the cameras and has RenderCamera append
 * clear and sprite steps; BeginGui calls Render if the frame is not open yet, and EndGui takes the
 * GUI records and marks the frame pending. RasterizePending then draws it into the frame bitmap
 * once, on the first read or inside EndGui when a listener or an unowned texture needs it.
 * DrawFrame replays the same steps and GUI records onto another target. Sprite placements and sort
 * orders are cached between frames.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GuiPass.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace Engine {

namespace {

PixelRect ScreenRectToPixels(const Rect& r, int screenHeight)
{
    const int x0 = static_cast<int>(std::lround(r.x));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y0 = static_cast<int>(std::lround(screenHeight - (r.y + r.height)));
    const int y1 = static_cast<int>(std::lround(screenHeight - r.y));
    return PixelRect{x0, y0, x1, y1};
}

} // namespace

Renderer::Renderer(int w, int h)
    : width(std::max(1, w)), height(std::max(1, h)), fonts(std::make_unique<FontLibrary>()), sortingLayers(std::make_unique<SortingLayers>())
{
    // The pass keeps a reference to this font library, so the library must exist first and must
    // not be replaced while the pass lives.
    gui = std::make_unique<GuiPass>(*fonts);
    RegisterRenderTypes();
}

Renderer::~Renderer() = default;

// Null when there is no current world or that world has no renderer, so callers must check.
Renderer* Renderer::Current()
{
    World* world = World::Current();
    return world ? world->GetSystem<Renderer>() : nullptr;
}

// Can be called again on the same world: an existing renderer is returned with its size unchanged,
// and w and h are then ignored.
Renderer& Renderer::Install(World& world, int w, int h)
{
    RegisterRenderResources(world.GetResources());
    Renderer* r = world.GetSystem<Renderer>();
    if (!r)
        r = world.AddSystem(std::make_unique<Renderer>(w, h));
    r->Fonts().SetResources(&world.GetResources());
    return *r;
}

void Renderer::SetScreenSize(int w, int h)
{
    w = std::max(1, w);
    h = std::max(1, h);
    // Compared after clamping, so asking for 0 by 0 on a 1 by 1 screen notifies nobody.
    if (w == width && h == height)
        return;
    width = w;
    height = h;
    // Copy: a listener may remove itself.
    auto listeners = resizeListeners;
    // Because the copy is walked, a listener removed by an earlier one during this loop is still
    // called this time.
    for (auto& l : listeners)
        if (l.fn)
            l.fn(width, height);
}

// Follows the screen size until SetSafeArea is called; from then on the given rectangle stays as
// it is, even after a resize.
Rect Renderer::SafeArea() const
{
    return safeAreaSet ? safeArea : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Renderer::SetSafeArea(const Rect& r)
{
    safeArea = r;
    safeAreaSet = true;
}

int Renderer::AddResizeListener(std::function<void(int, int)> listener)
{
    resizeListeners.push_back({nextListenerId, std::move(listener)});
    return nextListenerId++;
}

// An unknown id removes nothing.
void Renderer::RemoveResizeListener(int id)
{
    resizeListeners.erase(std::remove_if(resizeListeners.begin(), resizeListeners.end(), [id](const ResizeListener& l) { return l.id == id; }),
                          resizeListeners.end());
}

void Renderer::Render(World& world)
{
    // Done on the first Render only, so project text that changes later does not reach the sorting
    // layers from here.
    if (!projectRead) {
        projectRead = true;
        fonts->SetResources(&world.GetResources());
        sortingLayers->LoadProjectJson(world.GetResources().ProjectText());
    }
    frameOpen = true;
    spriteDraws.clear();
    cameraDraws.clear();
    // The last frame's steps go unread: its pixels are never drawn.
    steps.clear();
    pendingGui.clear();
    pendingGuiTextures.clear();
    // Until EndGui marks this frame pending, reading the frame image returns whichever frame was
    // last drawn.
    pending = false;

    // Inactive ones too, so a renderer switched off reads as not visible.
    std::vector<SpriteRenderer*> all = world.FindObjectsOfType<SpriteRenderer>(true);
    for (SpriteRenderer* sr : all)
        sr->isVisible = false;
    candidates.clear();
    // An override texture alone is not enough: the sprite still supplies the size, pivot and
    // source rectangle.
    for (SpriteRenderer* sr : all)
        if (sr->IsActiveAndEnabled() && sr->sprite && (sr->mainTextureOverride || sr->sprite->texture))
            candidates.push_back(sr);

    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled())
            cameras.push_back(c);
    // Cameras with a larger depth draw later and so on top; the stable sort keeps the found order
    // among equal depths.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < cameras.size(); ++i)
        RenderCamera(*cameras[i], static_cast<int>(i));
}

// Projects, culls and sorts the candidates for one camera, then records their draw steps. A
// renderer has a single cached placement, which the next camera with a different view overwrites,
// so the values must be used before this call ends.
void Renderer::RenderCamera(Camera& camera, int cameraIndex)
{
    const Rect pixelRect = camera.PixelRect();
    CameraDrawRecord record;
    record.camera = &camera;
    record.objectName = camera.GetObject().name;
    record.depth = camera.depth;
    record.pixelRect = pixelRect;
    record.backgroundColor = camera.backgroundColor;
    record.clearedToColor = camera.clearFlags == CameraClearFlags::SolidColor;
    const PixelRect clip = ScreenRectToPixels(pixelRect, height);
    if (rasterize && record.clearedToColor) {
        RasterStep clear{.clip = clip, .clear = true, .color = Bitmap::ToRgba8(camera.backgroundColor)};
        // The cleared area is always opaque, whatever alpha the background colour has. Cameras
        // that do not clear draw over what earlier steps left.
        clear.color.a = 255;
        steps.push_back(std::move(clear));
    }

    const Vec3 camPos = camera.GetObject().transform.GetPosition();
    const Vec3 forward = camera.GetObject().transform.Forward();
    const Camera::ScreenMapping mapping = camera.CurrentMapping(); // nothing moves while the frame is drawn
    // One number stands for every camera value that a placement depends on, the screen height
    // included because the GUI y is flipped with it. A new setting that affects projection or
    // distance must be added to the key, or sprites would keep stale positions.
    const uint64_t view = ViewSerial(ViewKey{{mapping.position.x, mapping.position.y, mapping.position.z, mapping.inverseRotation.x,
                                              mapping.inverseRotation.y, mapping.inverseRotation.z, mapping.inverseRotation.w,
                                              mapping.pixelRect.x, mapping.pixelRect.y, mapping.pixelRect.width, mapping.pixelRect.height,
                                              mapping.aspect, camera.orthographic ? 1.0f : 0.0f, camera.orthographicSize, camera.lensShift.x,
                                              camera.lensShift.y, camera.fieldOfView, camPos.x, camPos.y, camPos.z, forward.x, forward.y,
                                              forward.z, static_cast<float>(height)}});
    const float screenHeight = static_cast<float>(height);
    const uint64_t layersVersion = sortingLayers->Version();
    std::vector<DrawItem> items;
    items.reserve(candidates.size());
    const float vx0 = pixelRect.x, vx1 = pixelRect.x + pixelRect.width;
    const float vy0 = pixelRect.y, vy1 = pixelRect.y + pixelRect.height;
    // Compares bits: 0 and -0 count as different, which only costs a recomputation.
    auto same = [](const Vec2& a, const Vec2& b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; };
    for (size_t i = 0; i < candidates.size(); ++i) {
        SpriteRenderer* sr = candidates[i];
        if (!camera.SeesLayer(sr->GetObject().layer))
            continue;
        SpriteRenderer::Placement& at = sr->placement;
        const Sprite* sprite = sr->sprite.get();
        const uint64_t pose = sr->GetObject().transform.ChainVersion();
        const Vec2 size = sprite->WorldSize();
        // Each value that shapes the corners or the distance is compared here and stored again
        // below. A new input has to be added in both places.
        if (at.view != view || at.pose != pose || at.sprite != sprite || !same(at.size, size) || !same(at.pivot, sprite->pivot) ||
            at.flipX != sr->flipX || at.flipY != sr->flipY) {
            Vec3 corners[4];
            sr->GetWorldCorners(corners);
            const Vec3 p = sr->GetObject().transform.GetPosition();
            const Vec3 d = p - camPos;
            // Distance along the camera's forward direction, not in a straight line: with the
            // camera at the origin facing +z, a sprite at (3, 0, 4) is at 4, not 5. Sprites in one
            // plane facing the camera therefore tie.
            at.distance = d.x * forward.x + d.y * forward.y + d.z * forward.z;
            float sx0 = 1e30f, sx1 = -1e30f, sy0 = 1e30f, sy1 = -1e30f;
            for (int k = 0; k < 4; ++k) {
                const Vec3 s = camera.WorldToScreenPoint(mapping, corners[k]);
                sx0 = std::min(sx0, s.x);
                sx1 = std::max(sx1, s.x);
                sy0 = std::min(sy0, s.y);
                sy1 = std::max(sy1, s.y);
                // GUI space has y pointing down, while the bounds stored below keep the screen's
                // upward y to match the camera's pixel rectangle.
                at.gui[k] = Vec2{s.x, screenHeight - s.y};
            }
            at.screenMin = {sx0, sy0};
            at.screenMax = {sx1, sy1};
            at.view = view;
            at.pose = pose;
            at.sprite = sprite;
            at.size = size;
            at.pivot = sprite->pivot;
            at.flipX = sr->flipX;
            at.flipY = sr->flipY;
        }
        // Checked apart from the placement, so a changed layer name or layer table costs a lookup
        // but no new projection.
        if (at.layersVersion != layersVersion || at.layerName != sr->sortingLayerName) {
            at.layer = sortingLayers->ValueOf(sr->sortingLayerName);
            at.layerName = sr->sortingLayerName;
            at.layersVersion = layersVersion;
        }
        // Perspective only: with a near plane of 0.3, sprites whose position is at 0.15 or closer,
        // or behind the camera, are dropped.
        if (!camera.orthographic && at.distance <= camera.nearClipPlane * 0.5f)
            continue;
        // Tests the bounding box of the four corners, so a turned sprite may pass while showing
        // nothing. One that merely touches the viewport's edge is dropped.
        if (at.screenMax.x <= vx0 || at.screenMin.x >= vx1 || at.screenMax.y <= vy0 || at.screenMin.y >= vy1)
            continue;
        items.push_back(DrawItem{at.layer, sr->sortingOrder, at.distance, static_cast<uint32_t>(i)});
    }
    // The same items gathered in the same order as at this camera's last sort come out in that sort's order.
    if (sortMemos.size() <= static_cast<size_t>(cameraIndex))
        sortMemos.resize(static_cast<size_t>(cameraIndex) + 1);
    // Memos go by the camera's place in the depth order, not by camera. If cameras swap places the
    // gathered items differ and are simply sorted again. The byte comparison needs DrawItem to
    // have no padding.
    SortMemo& memo = sortMemos[static_cast<size_t>(cameraIndex)];
    const bool sortedBefore = items.size() == memo.gathered.size() &&
                              (items.empty() || std::memcmp(items.data(), memo.gathered.data(), items.size() * sizeof(DrawItem)) == 0);
    if (!sortedBefore) {
        // Saved before sorting, because the next frame compares items in gathered order.
        memo.gathered = items;
        // Back to front: lower layer first, then lower order, then larger distance. With equal
        // layer and order, a sprite at distance 10 is drawn before one at 4, which covers it. The
        // index settles the remaining ties.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.layer != b.layer)
                return a.layer < b.layer;
            if (a.order != b.order)
                return a.order < b.order;
            if (a.distance != b.distance)
                return a.distance > b.distance;
            return a.index < b.index;
        });
        memo.sorted.swap(items);
    }

    // Items hold indexes rather than pointers, so a reused order still reads this frame's
    // candidates and their current colour and texture.
    for (const DrawItem& item : memo.sorted) {
        SpriteRenderer& sr = *candidates[item.index];
        const SpriteRenderer::Placement& it = sr.placement;
        // Render cleared this flag once for all cameras, so being drawn by one camera is enough to
        // stay visible.
        sr.isVisible = true;
        const std::shared_ptr<Texture>& shared = sr.mainTextureOverride ? sr.mainTextureOverride : sr.sprite->texture;
        const Texture* texture = shared.get();
        if (rasterize && texture && !texture->DrawSource().Empty()) {
            const Rect tr = sr.sprite->TextureRect();
            RasterQuad q;
            // Bitmap top-left → top-right → bottom-left of the sprite, in GUI space.
            q.p00x = it.gui[3].x;
            q.p00y = it.gui[3].y;
            q.p10x = it.gui[2].x;
            q.p10y = it.gui[2].y;
            q.p01x = it.gui[0].x;
            q.p01y = it.gui[0].y;
            q.source = &texture->DrawSource();
            q.texture = texture;
            q.srcX = tr.x;
            // Sprite rectangles count from the texture's bottom, bitmap rows from the top: in a
            // texture 64 high, y 0 and height 16 start at row 48.
            q.srcY = static_cast<float>(texture->Height()) - (tr.y + tr.height);
            q.srcW = tr.width;
            q.srcH = tr.height;
            q.tintR = sr.color.r;
            q.tintG = sr.color.g;
            q.tintB = sr.color.b;
            q.tintA = sr.color.a;
            q.filter = texture->filterMode == FilterMode::Point ? SampleFilter::Point : SampleFilter::Bilinear;
            // The quad holds raw pointers, so the step shares ownership of the texture until the
            // steps are cleared by the next Render.
            steps.push_back(RasterStep{.clip = clip, .quad = q, .texture = shared});
        }
        // Counts sprites that passed culling, even when rasterising is off or the texture has no
        // pixels.
        ++record.spritesDrawn;
        if (recordDraws) {
            SpriteDrawRecord d;
            d.renderer = &sr;
            d.objectName = sr.GetObject().name;
            d.spriteName = sr.sprite->name;
            d.texture = texture;
            d.cameraIndex = cameraIndex;
            d.sortingLayer = it.layer;
            d.sortingOrder = sr.sortingOrder;
            d.distance = it.distance;
            d.color = sr.color;
            for (int k = 0; k < 4; ++k)
                d.corners[k] = it.gui[k];
            spriteDraws.push_back(std::move(d));
        }
    }
    cameraDraws.push_back(record);
}

// Equal views get the same serial, so a still camera keeps its placements valid. Beyond eight
// views the one added first is dropped, however recently it was used. Serials are not handed out
// twice: a dropped view that returns gets a new number and its placements are computed again.
uint64_t Renderer::ViewSerial(const ViewKey& key)
{
    for (const auto& [known, serial] : views)
        if (std::memcmp(known.values, key.values, sizeof key.values) == 0)
            return serial;
    if (views.size() >= 8)
        views.erase(views.begin());
    views.emplace_back(key, ++viewSerials);
    return viewSerials;
}

// Render may be called beforehand or left to this call; an open frame is not rendered twice.
void Renderer::BeginGui(World& world)
{
    if (!frameOpen)
        Render(world);
    gui->Begin(width, height);
}

void Renderer::EndGui(World&)
{
    gui->End(nullptr);
    std::vector<GuiDrawRecord> records = gui->TakeRecords();
    if (rasterize) {
        // GUI records point at textures without owning them: the frame keeps them alive until it is drawn,
        // or is drawn now when one has no owner to share.
        bool canWait = true;
        for (const GuiDrawRecord& r : records) {
            if (!r.texture)
                continue;
            std::shared_ptr<const Asset> owner = r.texture->weak_from_this().lock();
            canWait = canWait && owner != nullptr;
            pendingGuiTextures.push_back(std::move(owner));
        }
        // Copied only when guiDraws needs the records too; otherwise moved, and the else branch
        // below clears guiDraws.
        pendingGui = recordDraws ? records : std::move(records);
        pending = true;
        // The listener at the end receives the frame bitmap itself, so the pixels have to be ready
        // by then.
        if (!canWait || onFrameFinished)
            RasterizePending();
    }
    if (recordDraws)
        guiDraws = std::move(records);
    else
        guiDraws.clear();
    // Lets the next BeginGui render the world again.
    frameOpen = false;
    ++framesRendered;
    if (onFrameFinished && rasterize)
        onFrameFinished(frame);
}

// Clears the flag before drawing, so several reads of one frame rasterise it once.
void Renderer::RasterizePending() const
{
    if (!pending)
        return;
    pending = false;
    ++framesRasterized;
    const PixelRect whole{0, 0, width, height};
    // A first camera clearing the whole screen (or its first sprite covering it) paints every pixel: no black
    // fill under it.
    const bool firstClearsAll = !steps.empty() && steps.front().clear && steps.front().clip.Intersect(whole) == whole;
    // A frame that does not begin with a full clear starts from black instead of showing the
    // previous frame's pixels.
    if (frame.Width() != width || frame.Height() != height)
        frame.Reset(width, height, Rgba8{0, 0, 0, 255});
    else if (!firstClearsAll)
        frame.Fill(Rgba8{0, 0, 0, 255});
    rasterizer.SetTarget(&frame);
    DrawFrame(rasterizer, true);
}

namespace {

/// Whether a quad paints every pixel of the rectangle with an opaque colour: an opaque texture at full tint
/// alpha, axis-aligned and reaching past the rectangle on every side.
bool CoversOpaquely(const RasterQuad& q, const PixelRect& r)
{
    // IsOpaque describes the texture's own pixels, so the quad must sample exactly that source.
    // Answering false when unsure only costs a clear that gets painted over.
    if (!q.source || !q.texture || &q.texture->DrawSource() != q.source || !q.texture->IsOpaque() || q.tintA < 1.0f)
        return false;
    if (q.p10y != q.p00y || q.p01x != q.p00x)
        return false; // turned or sheared
    // Taking min and max lets mirrored quads, whose corners are swapped, count as covering too.
    const float x0 = std::min(q.p00x, q.p10x), x1 = std::max(q.p00x, q.p10x);
    const float y0 = std::min(q.p00y, q.p01y), y1 = std::max(q.p00y, q.p01y);
    return x0 <= static_cast<float>(r.x0) && x1 >= static_cast<float>(r.x1) && y0 <= static_cast<float>(r.y0) && y1 >= static_cast<float>(r.y1);
}

} // namespace

// Passes every recorded clear on to the given target, including those RasterizePending would skip,
// and does not touch the pending flag.
void Renderer::DrawFrame(RasterTarget& target) const { DrawFrame(target, false); }

void Renderer::DrawFrame(RasterTarget& target, bool skipHiddenClears) const
{
    for (size_t i = 0; i < steps.size(); ++i) {
        const RasterStep& step = steps[i];
        target.SetClip(step.clip);
        if (step.clear) {
            // A clear that the camera's first sprite paints over completely is never seen.
            const bool hidden = skipHiddenClears && i + 1 < steps.size() && !steps[i + 1].clear && steps[i + 1].clip == step.clip &&
                                CoversOpaquely(steps[i + 1].quad, step.clip.Intersect(PixelRect{0, 0, width, height}));
            if (!hidden)
                target.Clear(step.clip, step.color);
        } else {
            target.FillQuad(step.quad);
        }
    }
    target.ResetClip();
    // Drawn after all camera steps, so the GUI covers every camera; each record sets its own clip.
    gui->DrawRecords(pendingGui, target);
}

// The reference is to the renderer's own bitmap, which later frames overwrite; copy it to keep an
// image.
const Bitmap& Renderer::FrameImage() const
{
    RasterizePending();
    return frame;
}

std::shared_ptr<Texture> Renderer::CaptureScreen() const
{
    RasterizePending();
    if (frame.Empty())
        return nullptr;
    // Works on a copy, so forcing the alpha to 255 leaves the frame unchanged and the texture
    // keeps this image after later frames.
    Bitmap copy = frame;
    for (int y = 0; y < copy.Height(); ++y) {
        Rgba8* row = copy.Row(y);
        for (int x = 0; x < copy.Width(); ++x)
            row[x].a = 255;
    }
    auto texture = std::make_shared<Texture>(std::move(copy), "ScreenCapture");
    texture->filterMode = FilterMode::Point;
    return texture;
}

bool Renderer::SaveFramePng(const std::string& path, std::string* error) const
{
    RasterizePending();
    // Empty until a first frame has been rasterised, for example when rasterising has been off
    // from the start.
    if (frame.Empty()) {
        if (error)
            *error = "no frame has been rendered";
        return false;
    }
    return frame.SavePng(path, error);
}

} // namespace Engine
