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
    v.Field("nCam", nCam);
    v.Field("cam", cam);
}

int CustomNavCamRatio::SimForRatio(float widthOverHeight) { return widthOverHeight > 2.1f && widthOverHeight < 2.2f ? 1 : 0; }

void CustomNavCamRatio::Start()
{
    if (!customGameCtrl)
        customGameCtrl = CustomGameController::instance;
    if (!nCam)
        nCam = GetWorld().FindObjectOfType<Vask::GameCamera2D>();
    if (!cam)
        cam = Engine::Camera::Main();
    if (Engine::Application::IsMobilePlatform()) {
        const int h = Engine::Screen::Height();
        sim = h > 0 ? SimForRatio(static_cast<float>(Engine::Screen::Width()) / static_cast<float>(h)) : 0;
    } else if (CustomGameController* controller = customGameCtrl.Get()) {
        sim = static_cast<int>(controller->sim);
    }
}

void CustomNavCamRatio::Update()
{
    const bool wide = sim == 1;
    if (Engine::Camera* c = cam.Get())
        c->orthographicSize = wide ? xSize : size;
    if (Vask::GameCamera2D* c = nCam.Get()) {
        c->constrainHorizontal = wide ? Engine::Vec2{xHorizontalMin, xHorizontalMax} : Engine::Vec2{horizontalMin, horizontalMax};
        c->constrainVertical = wide ? Engine::Vec2{xVerticalMin, xVerticalMax} : Engine::Vec2{verticalMin, verticalMax};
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
    if (sim == SimRatio::iPhoneX && !Engine::Application::IsMobilePlatform() && NSA_iPhoneX.size() >= 2)
        return Engine::Screen::Width() < Engine::Screen::Height() ? NSA_iPhoneX[0] : NSA_iPhoneX[1];
    return Engine::Screen::SafeArea();
}

void SafeArea::Refresh()
{
    const Engine::Rect area = GetSafeArea();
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
    panel->anchorMin = Engine::Vec2{r.x / w, r.y / h};
    panel->anchorMax = Engine::Vec2{(r.x + r.width) / w, (r.y + r.height) / h};
    using Engine::Text::FormatFloat;
    Engine::Log::Info("New safe area applied to " + GetObject().name + ": x=" + FormatFloat(r.x) + ", y=" + FormatFloat(r.y) +
                          ", w=" + FormatFloat(r.width) + ", h=" + FormatFloat(r.height) + " on full extents w=" + FormatFloat(w) +
                          ", h=" + FormatFloat(h),
                      &GetObject());
}
