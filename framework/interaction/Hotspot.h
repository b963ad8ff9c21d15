#pragma once
// A clickable scene object. The state handler updates its icon and proximity.
#include "engine/core/Component.h"

#include <string>

namespace Vask {

class DetectHotspots;
class _Camera;

class Hotspot : public Engine::Component {
    ENGINE_TYPE(Hotspot)
public:
    std::string hotspotName;
    int lineID = -1;
    bool isOn = true;

    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;

    /// False when the hotspot is hidden because it has no interaction of the chosen kind.
    virtual bool UpdateUnhandledVisibility() { return true; }
    virtual void UpdateIcon() {}
    virtual void DrawHotspotIcon(bool inWorldSpace) {}
    virtual void UpdateProximity(DetectHotspots* detector) {}
    virtual void SetProximity(bool isGameplay) {}
    virtual void LimitToCamera(_Camera* camera) {}
    /// Display name in a language.
    virtual std::string GetName(int languageNumber = 0) const;

    void VisitFields(Engine::FieldVisitor& v) override
    {
        v.Field("hotspotName", hotspotName);
        v.Field("lineID", lineID);
        v.Field("isOn", isOn);
    }
};

/// An interaction of a hotspot.
class Button {
public:
    int iconID = -1;
    bool isDisabled = false;
};

/// The player's proximity detector.
class DetectHotspots : public Engine::Component {
    ENGINE_TYPE(DetectHotspots)
};

} // namespace Vask
