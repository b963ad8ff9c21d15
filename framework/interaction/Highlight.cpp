/*
 * Drives a brightness factor through rises, holds and falls and multiplies sprite colours by it.
 * Awake remembers the renderers and their colours; the public calls then set a state, a direction
 * and a start time, and _Update works out the factor from them each frame. The renderers are
 * written only when the factor has changed, except by the instant calls, which write at once.
 */
#include "framework/interaction/Highlight.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

#include <algorithm>

namespace Vask {

namespace {

// Clamping t keeps a late frame from overshooting the end value.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

} // namespace

// The run-time state is not visited, only the settings.
void Highlight::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("highlightWhenSelected", highlightWhenSelected);
    v.Field("brightenMaterials", brightenMaterials);
    v.Field("affectChildren", affectChildren);
    v.Field("maxHighlight", maxHighlight);
    v.Field("fadeTime", fadeTime);
    v.Field("flashHoldTime", flashHoldTime);
    v.Field("callEvents", callEvents);
    v.Field("onHighlightOn", onHighlightOn);
    v.Field("onHighlightOff", onHighlightOff);
    v.Field("minHighlight", minHighlight);
}

// Fills renderers and originalColors in step, since ApplyToRenderers pairs them by index. Both are
// cleared first so a second run does not add entries twice.
void Highlight::Awake()
{
    renderers.clear();
    originalColors.clear();
    std::vector<Engine::SpriteRenderer*> found;
    if (affectChildren)
        found = GetObject().GetComponentsInChildren<Engine::SpriteRenderer>(true);
    else if (Engine::SpriteRenderer* own = GetObject().GetComponent<Engine::SpriteRenderer>())
        found.push_back(own);
    for (Engine::SpriteRenderer* r : found) {
        renderers.emplace_back(r);
        originalColors.push_back(r->color);
    }
    highlight = minHighlight;
}

// Start calls this as well, so the state handler can be given the same highlight twice.
void Highlight::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Highlight::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

// Brightness is computed from the start time, not accumulated, so each call restarts the rise from
// minHighlight. Calling it every frame would hold the brightness there.
void Highlight::StartRising(HighlightState state)
{
    highlightState = state;
    direction = 1;
    fadeStartTime = Engine::Time::Now();
}

void Highlight::HighlightOn()
{
    StartRising(HighlightState::Normal);
    if (callEvents)
        onHighlightOn.Invoke();
}

void Highlight::HighlightOnInstant()
{
    highlightState = HighlightState::On;
    highlight = maxHighlight;
    ApplyToRenderers();
}

void Highlight::HighlightOff()
{
    direction = -1;
    fadeStartTime = Engine::Time::Now();
    if (callEvents)
        onHighlightOff.Invoke();
}

// State None makes _Update hold minHighlight whatever the direction. The off callbacks are not
// raised.
void Highlight::HighlightOffInstant()
{
    highlightState = HighlightState::None;
    highlight = minHighlight;
    ApplyToRenderers();
}

void Highlight::Flash() { StartRising(HighlightState::Flash); }

void Highlight::Pulse() { StartRising(HighlightState::Pulse); }

void Highlight::SetMinHighlight(float value)
{
    // The floor of 1 keeps the resting brightness from darkening the sprites: 0.4 becomes 1.
    minHighlight = std::max(1.0f, value);
}

// At full highlight with a maxHighlight of 2 this gives 0.5, not 1. The zero check avoids a
// division by zero.
float Highlight::GetHighlightIntensity() const { return maxHighlight != 0.0f ? (highlight - 1.0f) / maxHighlight : 0.0f; }

float Highlight::GetHighlightAlpha() const { return highlight - 1.0f; }

Engine::Color Highlight::GetFlashAlpha(const Engine::Color& original) const
{
    Engine::Color c = original;
    // Replaces the original alpha: a highlight of 1.25 gives 0.25, and anything from 2 up gives 1.
    c.a = std::clamp(GetHighlightAlpha(), 0.0f, 1.0f);
    return c;
}

void Highlight::_Update()
{
    const double now = Engine::Time::Now();
    // A zero fade time jumps straight to the end value instead of dividing by zero.
    const auto progress = [&] { return fadeTime > 0.0f ? static_cast<float>((now - fadeStartTime) / fadeTime) : 1.0f; };

    if (highlightState == HighlightState::None) {
        highlight = minHighlight;
    } else if (direction == 1) {
        // With a range of 1 to 2 and a fade of 0.3 s, 0.15 s into the rise gives 1.5.
        highlight = Lerp(minHighlight, maxHighlight, progress());
        if (highlight >= maxHighlight) {
            highlight = maxHighlight;
            if (highlightState == HighlightState::Pulse) {
                direction = -1;
                fadeStartTime = now;
            } else if (highlightState == HighlightState::Flash) {
                direction = 0;
                // From here until the hold ends, fadeStartTime holds remaining seconds instead of
                // a clock time. A hold of 0 ends on the next update.
                fadeStartTime = flashHoldTime;
            } else {
                // Direction stays 1, so later updates come back through this branch and remain at
                // maxHighlight.
                highlightState = HighlightState::On;
            }
        }
    } else if (direction == 0) {
        fadeStartTime -= Engine::Time::DeltaTime();
        if (fadeStartTime <= 0.0) {
            highlight = maxHighlight;
            direction = -1;
            fadeStartTime = now;
        }
    } else {
        highlight = Lerp(maxHighlight, minHighlight, progress());
        if (highlight <= 1.0f) {
            highlight = 1.0f;
            if (highlightState == HighlightState::Pulse) {
                direction = 1;
                fadeStartTime = now;
            } else {
                highlightState = HighlightState::None;
            }
        }
    }
    // appliedHighlight starts at -1, so the first update writes the colours even at rest.
    if (highlight != appliedHighlight)
        ApplyToRenderers();
}

void Highlight::ApplyToRenderers()
{
    appliedHighlight = highlight;
    if (!brightenMaterials)
        return;
    for (size_t i = 0; i < renderers.size() && i < originalColors.size(); ++i)
        if (Engine::SpriteRenderer* r = renderers[i].Get()) {
            // Scaling the remembered colour, not the current one, stops the factor from
            // compounding each frame. A red of 0.5 at 1.5 becomes 0.75; alpha is untouched.
            const Engine::Color& o = originalColors[i];
            r->color = Engine::Color{o.r * highlight, o.g * highlight, o.b * highlight, o.a};
        }
}

} // namespace Vask
