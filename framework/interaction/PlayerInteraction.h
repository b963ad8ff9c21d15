#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/interaction/Hotspot.h"

namespace Vask {

/// Finds, selects and uses hotspots (per scene, on the game engine object).
class PlayerInteraction : public Engine::Component {
    ENGINE_TYPE(PlayerInteraction)
public:
    /// True while the blocking walk before an interaction runs.
    bool inPreInteractionCutscene = false;

    virtual void UpdateInteraction() {}
    /// Advances the inventory item highlight.
    virtual void UpdateInventory() {}
    bool InPreInteractionCutscene() const { return inPreInteractionCutscene; }
    Hotspot* GetActiveHotspot() const { return hotspot.Get(); }
    void SetActiveHotspot(Hotspot* h) { hotspot = h; }
    /// Deselects the selected hotspot and forgets it.
    virtual void DeselectHotspot(bool isInstant = false) { hotspot.Reset(); }

private:
    Engine::Ref<Hotspot> hotspot;
};

} // namespace Vask
