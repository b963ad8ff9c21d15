/*
 * Keeps the list of switched-on hotspots inside a trigger and offers one of them as the current
 * choice. The trigger callbacks add and remove entries, while _Update prunes the list and then
 * picks the nearest. GetSelected answers from that result or from the cycled index, depending on
 * the settings, so the nearest is only as fresh as the last _Update.
 */
#include "framework/interaction/DetectHotspots.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/Highlight.h"
#include "framework/interaction/Hotspot.h"

#include <algorithm>
#include <limits>

namespace Vask {

void DetectHotspots::Awake()
{
    // A detector carried by the player is that player's, unless it was given another.
    if (Player* player = GetObject().GetComponentInParent<Player>(); player && !player->hotspotDetector.Get())
        player->hotspotDetector = this;
    // The layer names are resolved once here; without a settings manager both indices keep their
    // initial 0.
    if (SettingsManager* settings = KickStarter::settingsManager()) {
        hotspotLayerInt = Engine::LayerMask::NameToLayer(settings->hotspotLayer);
        distantHotspotLayerInt = Engine::LayerMask::NameToLayer(settings->distantHotspotLayer);
    }
}

void DetectHotspots::_Update()
{
    // This must come before the distance loop, which dereferences each entry without a null check.
    std::erase_if(hotspots, [](const Engine::Ref<Hotspot>& h) { return !h.Get() || !h.Get()->IsOn(); });
    const Engine::Vec3 me = GetObject().transform.GetPosition();
    Hotspot* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (auto& ref : hotspots) {
        const Engine::Vec3 d = ref.Get()->GetObject().transform.GetPosition() - me;
        // Squared distance gives the same order without a square root: an offset of (3, 4, 0)
        // counts as 25. On a tie the earlier entry stays, and an empty list leaves no nearest.
        const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
        if (dist < best) {
            best = dist;
            nearest = ref.Get();
        }
    }
    nearestHotspot = nearest;
    if (selected >= static_cast<int>(hotspots.size()))
        selected = 0;
}

// The index is checked here because the list can shrink between two updates, when a hotspot leaves
// the trigger.
Hotspot* DetectHotspots::GetSelected() const
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && settings->hotspotsInVicinity == HotspotsInVicinity::CycleMultiple)
        return selected >= 0 && selected < static_cast<int>(hotspots.size()) ? hotspots[selected].Get() : nullptr;
    return nearestHotspot.Get();
}

std::vector<Hotspot*> DetectHotspots::GetAllDetectedHotspots() const
{
    std::vector<Hotspot*> out;
    for (auto& ref : hotspots)
        if (Hotspot* h = ref.Get())
            out.push_back(h);
    return out;
}

bool DetectHotspots::IsHotspotInTrigger(const Hotspot* h) const
{
    return std::any_of(hotspots.begin(), hotspots.end(), [h](const Engine::Ref<Hotspot>& r) { return r.Get() == h; });
}

// Also drops the nearest hotspot if it is the one removed, so it is not handed out before the next
// _Update. The cycled index stays unchanged and may then point at a different entry.
void DetectHotspots::ForceRemoveHotspot(const Hotspot* h)
{
    std::erase_if(hotspots, [h](const Engine::Ref<Hotspot>& r) { return r.Get() == h; });
    if (nearestHotspot.Get() == h)
        nearestHotspot.Reset();
}

void DetectHotspots::CycleHotspots(bool goRight)
{
    const int n = static_cast<int>(hotspots.size());
    if (n == 0)
        return;
    // Adding n before the second remainder keeps the index from going negative: with 3 entries,
    // left from 0 gives -1, then 2, and right from 2 gives 0.
    selected = ((goRight ? selected + 1 : selected - 1) % n + n) % n;
}

void DetectHotspots::HighlightAll()
{
    for (auto& ref : hotspots)
        if (Hotspot* h = ref.Get())
            if (Highlight* light = h->highlight.Get())
                light->HighlightOn();
}

void DetectHotspots::AfterLoad()
{
    hotspots.clear();
    nearestHotspot.Reset();
    selected = 0;
}

void DetectHotspots::OnTriggerEnter2D(Engine::Collider2D& other)
{
    Hotspot* h = other.GetObject().GetComponent<Hotspot>();
    if (h && h->IsOn() && !IsHotspotInTrigger(h))
        hotspots.emplace_back(h);
}

// Staying inside counts as entering, so a hotspot switched on while already overlapped, or cleared
// by AfterLoad, is picked up again. The duplicate check in OnTriggerEnter2D makes the repeats
// harmless.
void DetectHotspots::OnTriggerStay2D(Engine::Collider2D& other) { OnTriggerEnter2D(other); }

void DetectHotspots::OnTriggerExit2D(Engine::Collider2D& other)
{
    if (Hotspot* h = other.GetObject().GetComponent<Hotspot>())
        ForceRemoveHotspot(h);
}

} // namespace Vask
