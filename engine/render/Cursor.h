#pragma once
// The system (hardware) cursor: visibility, lock state and picture. The window backend applies changes to
// the operating system's cursor; headless runs record them.
#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

/// One change of the system cursor's picture.
struct CursorChange {
    /// Null: back to the default arrow.
    std::shared_ptr<Texture> texture;
    std::string textureName;
    /// Pixels from the picture's top-left.
    Vec2 hotspot{0, 0};
    int frame = 0;
};

class Cursor {
public:
    static bool IsVisible();
    static void SetVisible(bool visible);
    static CursorLockMode GetLockState();
    static void SetLockState(CursorLockMode mode);
    /// Sets the system cursor's picture (null: the default arrow). The hot spot is in pixels from the picture's
    /// top-left and is clamped into it. Setting the same picture and hot spot again changes nothing.
    static void SetCursor(std::shared_ptr<Texture> texture, const Vec2& hotspot);
    static const std::shared_ptr<Texture>& CurrentTexture();
    static Vec2 CurrentHotspot();

    /// Every picture change so far, in order (headless and tests).
    static const std::vector<CursorChange>& Changes();
    static void ClearChanges();

    /// What a window backend does with changes.
    struct Backend {
        std::function<void(bool)> setVisible;
        std::function<void(CursorLockMode)> setLockState;
        std::function<void(const Texture*, const Vec2&)> setPicture;
    };
    static void SetBackend(Backend backend);
    /// Visible, unlocked, default picture, no records, no backend.
    static void Reset();
};

} // namespace Engine
