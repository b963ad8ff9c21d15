/*
 * Holds a fixed table of device screens and applies one to a world. A profile is found by name,
 * then its values are copied into the renderer and the input system, and a small world system
 * paints the notch at the end of each GUI pass. The platform goes to Application, which is shared
 * by the whole process and not tied to the world.
 */
#include "engine/platform/DeviceProfile.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"

#include <limits>
#include <memory>

namespace Engine {

namespace {

// Physical sizes of current devices at half their native resolution, so a desktop window can show them whole:
// a 6.1" phone (62 × 135 mm) and a 9.7" tablet (197 × 148 mm).
const std::vector<DeviceProfile>& Profiles()
{
    // Insets and notch must agree: in phone-landscape the notch is 34 wide inside a left inset of
    // 60, and its 190 pixels from y = 175 leave 175 above, which centres it. In phone-portrait it
    // starts at 1136 and ends at the top edge, 1170. The table is never changed, so pointers into
    // it stay valid.
    static const std::vector<DeviceProfile> profiles = {
        {.name = "phone-landscape",
         .width = 1170,
         .height = 540,
         .dpi = 230,
         .insets = {.left = 60, .right = 60, .top = 0, .bottom = 26},
         .notch = Rect{0, 175, 34, 190},
         .orientation = ScreenOrientation::LandscapeLeft},
        {.name = "phone-portrait",
         .width = 540,
         .height = 1170,
         .dpi = 230,
         .insets = {.left = 0, .right = 0, .top = 60, .bottom = 26},
         .notch = Rect{175, 1136, 190, 34},
         .orientation = ScreenOrientation::Portrait},
        {.name = "tablet",
         .width = 1024,
         .height = 768,
         .dpi = 132,
         .insets = {.left = 0, .right = 0, .top = 20, .bottom = 20},
         .orientation = ScreenOrientation::LandscapeLeft},
    };
    return profiles;
}

// Draws the notch over everything else of the frame, as the device's glass would hide it.
class DeviceNotch : public WorldSystem {
public:
    explicit DeviceNotch(const Rect& notch) : notch(notch) {}
    // Before the renderer closes the GUI pass.
    int Order() const override { return 99; }
    void EndGui(World&) override
    {
        // Depth and colour are GUI state shared with other drawing code, so both are saved here
        // and put back after the notch is drawn.
        const int depth = Gui::GetDepth();
        const Color colour = Gui::GetColor();
        Gui::SetDepth(std::numeric_limits<int>::min());
        Gui::SetColor(Color{1, 1, 1, 1});
        // The notch is stored with its origin at the bottom left and has to be converted to GUI
        // space before drawing.
        Gui::DrawRect(Screen::ScreenToGui(notch), Color{0, 0, 0, 1});
        Gui::SetDepth(depth);
        Gui::SetColor(colour);
    }

private:
    Rect notch;
};

} // namespace

Rect DeviceProfile::SafeArea() const
{
    // The origin is bottom-left, so y starts at the bottom inset. For phone-landscape this gives x
    // 60, y 26, width 1170 - 60 - 60 = 1050 and height 540 - 0 - 26 = 514.
    return Rect{insets.left, insets.bottom, static_cast<float>(width) - insets.left - insets.right,
                static_cast<float>(height) - insets.top - insets.bottom};
}

const DeviceProfile* FindDeviceProfile(std::string_view name)
{
    for (const DeviceProfile& p : Profiles())
        if (p.name == name)
            return &p;
    return nullptr;
}

std::vector<std::string> DeviceProfileNames()
{
    std::vector<std::string> names;
    for (const DeviceProfile& p : Profiles())
        names.push_back(p.name);
    return names;
}

void ApplyDeviceProfile(World& world, const DeviceProfile& profile)
{
    Renderer& renderer = Renderer::Install(world, profile.width, profile.height);
    // The size is set explicitly as well, so it does not depend on how Install treats a world that
    // already has a renderer.
    renderer.SetScreenSize(profile.width, profile.height);
    renderer.SetSafeArea(profile.SafeArea());
    renderer.orientation = profile.orientation;
    renderer.dpi = profile.dpi;
    renderer.minTapTargetMm = profile.minTapTargetMm;
    InputSystem& input = InputSystem::Install(world);
    input.touchOnly = profile.touchOnly;
    // Must match the renderer's size, or pointer positions and drawing would use different
    // screens.
    input.screenSize = Vec2{static_cast<float>(profile.width), static_cast<float>(profile.height)};
    Application::SetPlatform(profile.platform);
    // The tablet has no notch and gets no system. A world holds at most one, so a notch added
    // earlier stays as it is.
    if (profile.notch.width > 0 && profile.notch.height > 0 && !world.GetSystem<DeviceNotch>())
        world.AddSystem(std::make_unique<DeviceNotch>(profile.notch));
}

} // namespace Engine
