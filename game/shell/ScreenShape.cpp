/*
 * Adapts the view to the screen in two independent ways. The camera part records the 2D camera's
 * authored settings at start, then on each update restores them, picks a size and pan ranges,
 * adjusts these for upright or narrow screens, and writes the result to both the camera and the
 * game camera. Restoring first lets the adjustments start from authored values, so they neither
 * pile up nor outlast a rotation. The panel part polls the safe area and rewrites the panel's
 * anchors when the area differs from the last one applied.
 */
#include "game/shell/ScreenShape.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/camera/GameCamera2D.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/interaction/Hotspot.h"

#include <algorithm>
#include <cmath>
#include <optional>

void CustomNavCamRatio::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("customGameCtrl", customGameCtrl);
    v.Field("sim", sim);
    v.Field("size", size);
    v.Field("horizontalMin", horizontalMin);
    v.Field("horizontalMax", horizontalMax);
    v.Field("verticalMin", verticalMin);
    v.Field("verticalMax", verticalMax);
    v.Field("xSize", xSize);
    v.Field("xHorizontalMin", xHorizontalMin);
    v.Field("xHorizontalMax", xHorizontalMax);
    v.Field("xVerticalMin", xVerticalMin);
    v.Field("xVerticalMax", xVerticalMax);
    v.Field("uprightWidth", uprightWidth);
    v.Field("nCam", nCam);
    v.Field("cam", cam);
}

// For example 2340 x 1080 is about 2.17 and gives 1, while 1920 x 1080 (1.78) and 2400 x 1080
// (2.22) give 0.
int CustomNavCamRatio::SimForRatio(float widthOverHeight) { return widthOverHeight > 2.1f && widthOverHeight < 2.2f ? 1 : 0; }

void CustomNavCamRatio::Start()
{
    if (!customGameCtrl)
        customGameCtrl = CustomGameController::instance;
    if (!nCam)
        nCam = GetWorld().FindObjectOfType<Vask::GameCamera2D>();
    if (!cam)
        cam = Engine::Camera::Main();
    // A phone is judged by its real screen. Elsewhere the controller's setting replaces the field,
    // and without a controller the field keeps its value.
    if (Engine::Application::IsMobilePlatform()) {
        const int h = Engine::Screen::Height();
        sim = h > 0 ? SimForRatio(static_cast<float>(Engine::Screen::Width()) / static_cast<float>(h)) : 0;
    } else if (CustomGameController* controller = customGameCtrl.Get()) {
        sim = static_cast<int>(controller->sim);
    }
    // This has to happen before the first update, which overwrites these settings. Until
    // `haveAuthored` is set, updates restore nothing, so the defaults never replace the camera's
    // own values.
    if (Vask::GameCamera2D* c = nCam.Get()) {
        authoredLockVertical = c->lockVertical;
        authoredLimitVertical = c->limitVertical;
        authoredLimitHorizontal = c->limitHorizontal;
        authoredFreedom = c->freedom;
        haveAuthored = true;
    }
    // An upright or narrow view starts framed as it will stay, not sliding there from the landscape framing.
    if (Upright() || NarrowLandscape()) {
        // The update sets the size and limits that the instant move then has to land within.
        Update();
        if (Vask::GameCamera2D* c = nCam.Get())
            c->MoveCameraInstant();
    }
}

Engine::Vec2 CustomNavCamRatio::KeepInView(Engine::Vec2 range, float halfWidth) const
{
    Vask::Player* player = Vask::KickStarter::player();
    if (!player)
        return range;
    // Centres (as pan offsets) from which a point shows with a margin for the body around it.
    const float reach = halfWidth - std::min(0.5f, halfWidth * 0.5f);
    // The margin is half a unit, or half of `halfWidth` in a view under one unit wide on each
    // side, so `reach` stays positive: 3 gives 2.5, and 0.6 gives 0.3.
    auto around = [reach](float x) { return Engine::Vec2{x - reach, x + reach}; };
    // The overlap of two ranges, whose ends may come in either order. Ranges that only touch still
    // meet in one point.
    auto meet = [](Engine::Vec2 a, Engine::Vec2 b) -> std::optional<Engine::Vec2> {
        const float lo = std::max(std::min(a.x, a.y), std::min(b.x, b.y)), hi = std::min(std::max(a.x, a.y), std::max(b.x, b.y));
        return lo <= hi ? std::optional<Engine::Vec2>(Engine::Vec2{lo, hi}) : std::nullopt;
    };
    const float px = player->GetTransform().GetPosition().x;
    const std::optional<Engine::Vec2> kept = meet(range, around(px));
    // The player cannot be shown from anywhere in the range, so the range is left whole.
    if (!kept)
        return range;
    // Each match overwrites the one before, so with several characters speaking the last live line
    // in the list decides.
    std::optional<float> other;
    if (Vask::Dialog* dialog = Vask::KickStarter::dialog())
        for (const auto& line : dialog->speechList)
            if (Vask::Char* speaker = line && line->isAlive ? line->GetSpeakingCharacter() : nullptr; speaker && speaker != player)
                other = speaker->GetTransform().GetPosition().x;
    if (!other)
        if (Vask::StateHandler* state = Vask::KickStarter::stateHandler()) {
            // Hotspots a full view width away or farther are passed over, since they could not
            // share the view with the player.
            float nearest = 2 * halfWidth;
            for (Vask::Hotspot* h : state->GetHotSpotList()) {
                const float x = h->GetTransform().GetPosition().x;
                if (h->IsOn() && &h->GetObject() != &player->GetObject() && std::fabs(x - px) < nearest) {
                    nearest = std::fabs(x - px);
                    other = x;
                }
            }
        }
    // With a range of -4 to 4, a half-width of 3 and the player at 0, `kept` is -2.5 to 2.5. A
    // speaker at 4 allows 1.5 to 6.5, so the result is 1.5 to 2.5. One at 6 allows 3.5 to 8.5,
    // which misses, and the player alone counts.
    if (other)
        if (std::optional<Engine::Vec2> both = meet(*kept, around(*other)))
            return *both;
    return *kept;
}

// A square screen counts as landscape.
bool CustomNavCamRatio::Upright() const { return uprightWidth > 0 && Engine::Screen::Height() > Engine::Screen::Width(); }

float CustomNavCamRatio::DesignAspect() const
{
    const Engine::ProjectSettings& project = GetWorld().project;
    return project.designHeight > 0 ? static_cast<float>(project.designWidth) / static_cast<float>(project.designHeight) : 16.0f / 9.0f;
}

bool CustomNavCamRatio::NarrowLandscape() const
{
    // The picture's own shape: a forced aspect ratio's bars narrow it as a narrower screen would.
    const Engine::Camera* camera = cam.Get();
    // The one percent of slack keeps a picture of practically the design's shape from counting as
    // narrow.
    return uprightWidth > 0 && !Upright() && camera && camera->PixelHeight() > 0 && camera->Aspect() < DesignAspect() * 0.99f;
}

void CustomNavCamRatio::Update()
{
    const bool wide = sim == 1;
    float ortho = wide ? xSize : size;
    Engine::Vec2 horizontal = wide ? Engine::Vec2{xHorizontalMin, xHorizontalMax} : Engine::Vec2{horizontalMin, horizontalMax};
    Engine::Vec2 vertical = wide ? Engine::Vec2{xVerticalMin, xVerticalMax} : Engine::Vec2{verticalMin, verticalMax};
    Vask::GameCamera2D* c = nCam.Get();
    if (c && haveAuthored) {
        c->lockVertical = authoredLockVertical;
        c->limitVertical = authoredLimitVertical;
        c->limitHorizontal = authoredLimitHorizontal;
        c->freedom = authoredFreedom;
    }
    const float design = DesignAspect();
    Engine::Camera* camera = cam.Get();
    // How far the view's top rises when a taller view grows upwards from the landscape view's lower edge,
    // where the characters walk; below 0 when the authored framing stands.
    float lift = -1;
    if (Upright()) {
        const float w = static_cast<float>(Engine::Screen::Width()), h = static_cast<float>(Engine::Screen::Height());
        // Half-widths of the landscape view the limits were authored for, and of the upright view.
        const float landscapeHalf = ortho * design;
        // Half the height that makes the view `uprightWidth` wide, but never less than the
        // landscape size. With a size of 5.4, a width of 6 on 1080 x 2160 gives 6, hence a
        // half-width of 3 and a lift of 0.6. A width of 4 would give 4, so 5.4 stands and the view
        // is 5.4 wide.
        const float uprightOrtho = std::max(ortho, uprightWidth * 0.5f * h / w);
        const float uprightHalf = uprightOrtho * w / h;
        lift = uprightOrtho - ortho;
        ortho = uprightOrtho;
        // A narrower view must pan farther to reach the same edges. At 16:9 the landscape
        // half-width is 9.6, so with an upright half-width of 3 a range of -2.5 to 2.5 becomes
        // -9.1 to 9.1, and the edge stays at 12.1.
        if (landscapeHalf > uprightHalf)
            horizontal = Engine::Vec2{horizontal.x - (landscapeHalf - uprightHalf), horizontal.y + (landscapeHalf - uprightHalf)};
        horizontal = KeepInView(horizontal, uprightHalf);
        if (c) {
            c->limitHorizontal = true;
            // The camera's horizontal freedom shrinks with the view: 3 against 9.6 turns a freedom
            // of 1 into 0.3125.
            if (landscapeHalf > 0)
                c->freedom.x = authoredFreedom.x * uprightHalf / landscapeHalf;
        }
    } else if (NarrowLandscape()) {
        // A landscape screen narrower than the design's (a 4:3 tablet) still shows the design's whole width, so
        // nothing at the room's sides is out of sight.
        const float wider = ortho * design / camera->Aspect();
        // At 4:3 with a 16:9 design, a size of 5.4 becomes 7.2 and the lift is 1.8. The camera is
        // not null here, as the branch's condition tested it.
        lift = wider - ortho;
        ortho = wider;
    }
    if (lift >= 0) {
        // Raising the centre by the growth in half-height holds the lower edge still: 0 - 5.4 and
        // 1.8 - 7.2 are both -5.4. A camera authored as locked gets a range of one point, so it
        // still cannot pan vertically.
        vertical = authoredLockVertical ? Engine::Vec2{lift, lift} : Engine::Vec2{vertical.x + lift, vertical.y + lift};
        if (c) {
            c->lockVertical = false;
            c->limitVertical = true;
        }
    }
    if (camera)
        camera->orthographicSize = ortho;
    // The main camera takes its size from the game camera it follows.
    if (Engine::Camera* own = c ? c->Camera() : nullptr)
        own->orthographicSize = ortho;
    if (c) {
        c->constrainHorizontal = horizontal;
        c->constrainVertical = vertical;
    }
}

void SafeArea::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("sim", sim);
    v.Field("NSA_iPhoneX", NSA_iPhoneX);
    v.Field("Panel", Panel);
    v.Field("ConformX", ConformX);
    v.Field("ConformY", ConformY);
}

void SafeArea::Awake()
{
    if (!Panel)
        Panel = GetObject().GetComponent<Engine::UI::RectTransform>();
    // With no panel assigned or found, the whole object is removed, not just this component.
    if (!Panel) {
        Engine::Log::Error("Cannot apply safe area - no RectTransform found on " + GetObject().name, &GetObject());
        GetWorld().Destroy(&GetObject());
        return;
    }
    Refresh();
}

void SafeArea::Update() { Refresh(); }

Engine::Rect SafeArea::GetSafeArea() const
{
    // Simulation applies only off mobile platforms and needs both rectangles; a square window uses
    // the landscape one.
    if (sim == SimRatio::iPhoneX && !Engine::Application::IsMobilePlatform() && NSA_iPhoneX.size() >= 2)
        return Engine::Screen::Width() < Engine::Screen::Height() ? NSA_iPhoneX[0] : NSA_iPhoneX[1];
    return Engine::Screen::SafeArea();
}

void SafeArea::Refresh()
{
    const Engine::Rect area = GetSafeArea();
    // The last area starts as all zeros, so the first real area is applied at once.
    if (!(area == LastSafeArea))
        ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(const Engine::Rect& area)
{
    LastSafeArea = area;
    Engine::UI::RectTransform* panel = Panel.Get();
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    if (!panel || w <= 0 || h <= 0)
        return;
    Engine::Rect r = area;
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    }
    // Anchors are fractions of the screen. The area 132, 63, 2172, 1062 on 2436 x 1125 gives a
    // minimum of about 0.054, 0.056 and a maximum of about 0.946, 1.
    panel->anchorMin = Engine::Vec2{r.x / w, r.y / h};
    panel->anchorMax = Engine::Vec2{(r.x + r.width) / w, (r.y + r.height) / h};
    using Engine::Text::FormatFloat;
    Engine::Log::Info("New safe area applied to " + GetObject().name + ": x=" + FormatFloat(r.x) + ", y=" + FormatFloat(r.y) +
                          ", w=" + FormatFloat(r.width) + ", h=" + FormatFloat(r.height) + " on full extents w=" + FormatFloat(w) +
                          ", h=" + FormatFloat(h),
                      &GetObject());
}
