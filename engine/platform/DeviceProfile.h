#pragma once
// Screens of the devices a touch game is played on, for running and testing it on a desktop: the screen size,
// its density, the safe area left by a notch and rounded corners, and touch-only input. Applying a profile
// sizes the world's screen, grows tap targets to a fingertip and draws the notch over the frame.
#include "engine/math/Rect.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

/// Pixels cut from each edge of the screen by notches, status bars and home indicators.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct DeviceProfile {
    std::string name;
    /// Screen pixels.
    int width = 1280;
    int height = 720;
    /// Pixels per inch.
    float dpi = 96;
    ScreenInsets insets;
    /// The notch in screen space (origin bottom-left); empty when the device has none. It lies in the insets.
    Rect notch;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    /// The platform the game believes it runs on.
    RuntimePlatform platform = RuntimePlatform::Android;
    /// Mouse events become touches and the device reports no hover.
    bool touchOnly = true;
    /// Millimetres a tap target's hit box is at least wide and tall.
    float minTapTargetMm = 7;

    /// The safe area in screen space: the screen less the insets.
    Rect SafeArea() const;
};

/// "phone-landscape", "phone-portrait" and "tablet"; null for any other name.
const DeviceProfile* FindDeviceProfile(std::string_view name);
/// Every profile's name, in a fixed order.
std::vector<std::string> DeviceProfileNames();

/// Gives the world's screen the profile's size, safe area, orientation and density, switches its input to
/// touch only when the profile says so, sets the platform, and draws the notch on top of every frame. Call before
/// the first frame.
void ApplyDeviceProfile(World& world, const DeviceProfile& profile);

} // namespace Engine
