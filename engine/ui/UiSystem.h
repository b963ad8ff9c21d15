#pragma once
// The retained UI's place in the frame: pointer dispatch at the start of the update phase, and the canvases'
// drawing at the start of the GUI pass (under every immediate-mode call).
#include "engine/core/World.h"

namespace Engine::UI {

class UiSystem : public WorldSystem {
public:
    UiSystem();
    /// After the renderer has opened the GUI pass.
    int Order() const override { return 200; }
    void PreUpdate(World& world) override;
    void BeginGui(World& world) override;

    /// Adds the UI system to the world unless it has one (the input system is added too).
    static UiSystem& Install(World& world);
    /// Draws every enabled canvas now (the GUI pass must be open).
    static void DrawCanvases(World& world);
};

/// Registers the UI component types with the type registry ("UI.Canvas", "UI.Button", ...); once, the UI system's constructor calls it.
void RegisterUiTypes();

} // namespace Engine::UI
