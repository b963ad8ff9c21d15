#pragma once
// Fitting the game to the phone's screen: the camera framing of very wide screens, and HUD panels kept inside
// the screen's safe area.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "game/shell/CustomGameController.h"

#include <vector>

namespace Engine {
class Camera;
namespace UI {
class RectTransform;
}
} // namespace Engine

namespace Vask {
class GameCamera2D;
}

/// Chooses the camera size and 2D camera limits for ordinary screens and for screens about 2.15 : 1 wide. On an
/// upright screen, with `uprightWidth` set, the view is made that wide: it grows upwards from the landscape
/// framing's lower edge, may pan to the same far edges, and keeps beside the player the character speaking, or
/// else the nearest hotspot, wherever both fit. With `uprightWidth` set, a landscape screen narrower than the
/// design screen (4:3) shows the design's whole width, growing upwards the same way.
class CustomNavCamRatio : public Engine::Component {
    ENGINE_TYPE(CustomNavCamRatio)
public:
    Engine::Ref<CustomGameController> customGameCtrl;
    /// 0: ordinary screen, 1: a screen between 2.1 and 2.2 : 1.
    int sim = 0;
    float size = 5.4f;
    float horizontalMin = -2.5f;
    float horizontalMax = 2.5f;
    float verticalMin = -0.2f;
    float verticalMax = 0.2f;
    float xSize = 5.6f;
    float xHorizontalMin = 0;
    float xHorizontalMax = 0;
    float xVerticalMin = 0;
    float xVerticalMax = 0;
    /// World units the view is wide on an upright screen (taller than wide); 0 keeps the sizes above.
    float uprightWidth = 0;
    Engine::Ref<Vask::GameCamera2D> nCam;
    Engine::Ref<Engine::Camera> cam;

    void Start() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    /// 1 for a width : height strictly between 2.1 and 2.2, else 0.
    static int SimForRatio(float widthOverHeight);

private:
    /// The 2D camera as authored, restored whenever the screen is not upright.
    bool authoredLockVertical = true;
    bool authoredLimitVertical = false;
    bool authoredLimitHorizontal = false;
    Engine::Vec2 authoredFreedom{0, 0};
    bool haveAuthored = false;
    /// The screen is upright and an upright framing is asked for.
    bool Upright() const;
    /// An upright framing is asked for and the screen, held on its side, is narrower than the design screen.
    bool NarrowLandscape() const;
    float DesignAspect() const;
    /// The part of a pan range that keeps the player, and with it the speaker or nearest hotspot, in a view of
    /// that half-width.
    Engine::Vec2 KeepInView(Engine::Vec2 range, float halfWidth) const;
};

/// Fits its panel's anchors to the screen's safe area whenever that changes.
class SafeArea : public Engine::Component {
    ENGINE_TYPE(SafeArea)
public:
    SimRatio sim = SimRatio::None;
    /// Safe areas used when simulating a notched phone (screen pixels), portrait then landscape.
    std::vector<Engine::Rect> NSA_iPhoneX{Engine::Rect{0, 102, 1125, 2202}, Engine::Rect{132, 63, 2172, 1062}};
    Engine::Ref<Engine::UI::RectTransform> Panel;
    Engine::Rect LastSafeArea{0, 0, 0, 0};
    /// Keep the safe area's left and right (bottom and top) edges; off keeps the full width (height).
    bool ConformX = true;
    bool ConformY = true;

    void Awake() override;
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
    /// Applies the current safe area when it changed.
    void Refresh();

private:
    Engine::Rect GetSafeArea() const;
    void ApplySafeArea(const Engine::Rect& area);
};
