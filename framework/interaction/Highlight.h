#pragma once
// Brightens an object's sprites while its hotspot is selected, and flashes or pulses them on request. The state
// handler advances every enabled highlight once per frame.
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "framework/interaction/InteractionTypes.h"

#include <vector>

namespace Engine {
class SpriteRenderer;
}

namespace Vask {

class Highlight : public Engine::Component {
    ENGINE_TYPE(Highlight)
public:
    bool highlightWhenSelected = true;
    bool brightenMaterials = true;
    bool affectChildren = true;
    /// Brightness factor at full highlight.
    float maxHighlight = 2.0f;
    /// Seconds of engine time to rise or fall.
    float fadeTime = 0.3f;
    /// Seconds a flash holds at full brightness.
    float flashHoldTime = 0.0f;
    bool callEvents = false;
    Engine::CallbackList<> onHighlightOn;
    Engine::CallbackList<> onHighlightOff;
    float minHighlight = 1.0f;

    // ---- Run-time state ----
    /// Current brightness factor (1 = the colours remembered on creation).
    float highlight = 1.0f;
    /// 1 rising, 0 holding, -1 falling.
    int direction = 1;
    /// Time the current rise or fall began; the remaining hold time while holding.
    double fadeStartTime = 0.0;
    HighlightState highlightState = HighlightState::None;
    std::vector<Engine::Color> originalColors;

    void Awake() override;
    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    void HighlightOn();
    void HighlightOnInstant();
    void HighlightOff();
    void HighlightOffInstant();
    /// Rises, holds for flashHoldTime, falls, then ends.
    void Flash();
    /// Rises and falls until switched off.
    void Pulse();
    void SetMinHighlight(float value);
    /// (highlight - 1) / maxHighlight.
    float GetHighlightIntensity() const;
    /// highlight - 1.
    float GetHighlightAlpha() const;
    /// Seconds of a whole flash without its hold: 2 x fadeTime.
    float GetFlashTime() const { return 2.0f * fadeTime; }
    float GetFadeTime() const { return fadeTime; }
    /// original with its alpha scaled by the highlight.
    Engine::Color GetFlashAlpha(const Engine::Color& original) const;
    /// Per frame, from the state handler.
    virtual void _Update();

private:
    std::vector<Engine::Ref<Engine::SpriteRenderer>> renderers;
    float appliedHighlight = -1.0f;
    void StartRising(HighlightState state);
    void ApplyToRenderers();
};

} // namespace Vask
