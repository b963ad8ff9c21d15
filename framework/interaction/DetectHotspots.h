#pragma once
// The player's proximity detector: a trigger carried by the player that collects the hotspots it overlaps, for
// vicinity-based hotspot detection.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Vask {

class Hotspot;

class DetectHotspots : public Engine::Component {
    ENGINE_TYPE(DetectHotspots)
public:
    Engine::Ref<Hotspot> nearestHotspot;
    /// Index into hotspots of the one chosen by cycling.
    int selected = 0;
    std::vector<Engine::Ref<Hotspot>> hotspots;
    int hotspotLayerInt = 0;
    int distantHotspotLayerInt = 0;

    void Awake() override;
    /// The engine's frame callback: the detector keeps itself current.
    void Update() override { _Update(); }
    /// Per frame: drops dead or switched-off entries and finds the nearest.
    void _Update();
    /// The chosen hotspot: the nearest, or the cycled one when several are cycled.
    Hotspot* GetSelected() const;
    Hotspot* NearestHotspot() const { return nearestHotspot.Get(); }
    std::vector<Hotspot*> GetAllDetectedHotspots() const;
    bool IsHotspotInTrigger(const Hotspot* h) const;
    void ForceRemoveHotspot(const Hotspot* h);
    /// Steps the cycled choice right or left, wrapping.
    void CycleHotspots(bool goRight);
    /// Highlights every detected hotspot.
    void HighlightAll();
    /// After a load: the detected set is rebuilt by the triggers.
    void AfterLoad();

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
};

} // namespace Vask
