/*
 * Drives a sprite's alpha along a timed fade: Fade works out a start time, and LateUpdate derives
 * the alpha from the time passed since then until the end is reached.
 */
#include "framework/characters/SpriteFader.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace Vask {

Engine::SpriteRenderer* SpriteFader::Renderer() const { return GetObject().GetComponent<Engine::SpriteRenderer>(); }

float SpriteFader::GetAlpha() const
{
    Engine::SpriteRenderer* r = Renderer();
    return r ? r->color.a : 1.0f;
}

void SpriteFader::SetAlpha(float alpha)
{
    if (Engine::SpriteRenderer* r = Renderer())
        r->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void SpriteFader::Fade(FadeType type, float seconds)
{
    Engine::SpriteRenderer* r = Renderer();
    if (!r)
        return;
    if (type == FadeType::fadeIn && !r->IsEnabled()) {
        r->SetEnabled(true);
        // Has to come before the alpha is read below, so that the fade-in of a hidden sprite
        // starts from nothing.
        SetAlpha(0);
    }
    fadeType = type;
    if (seconds <= 0) {
        // Stops a fade already running, which would otherwise overwrite the end state in
        // LateUpdate.
        isFading = false;
        SetAlpha(type == FadeType::fadeIn ? 1.0f : 0.0f);
        return;
    }
    // Continue from the current alpha: start the clock as far back as that alpha lies along the fade.
    float done = type == FadeType::fadeIn ? GetAlpha() : 1.0f - GetAlpha();
    fadeTime = seconds;
    // A four-second fade-in from alpha 0.25 starts its clock one second back and so finishes in
    // three.
    fadeStartTime = Engine::Time::Now() - static_cast<double>(done * seconds);
    isFading = true;
}

void SpriteFader::LateUpdate()
{
    if (!isFading)
        return;
    float t = fadeTime > 0 ? static_cast<float>((Engine::Time::Now() - fadeStartTime) / fadeTime) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    SetAlpha(fadeType == FadeType::fadeIn ? t : 1.0f - t);
    if (t >= 1.0f)
        isFading = false;
}

void SpriteFader::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("isFading", isFading);
    v.Field("fadeType", fadeType);
    v.Field("fadeTime", fadeTime);
}

} // namespace Vask
