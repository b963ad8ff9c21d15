#pragma once
// Fades its object's sprite in or out over a time, from whatever alpha the sprite has.
#include "engine/core/Component.h"
#include "framework/camera/FadeType.h"

namespace Engine {
class SpriteRenderer;
}

namespace Vask {

class SpriteFader : public Engine::Component {
    ENGINE_TYPE(SpriteFader)
public:
    bool isFading = false;
    FadeType fadeType = FadeType::fadeIn;
    /// Seconds the whole fade (0 to 1 alpha) takes.
    float fadeTime = 0;
    /// Game time the fade started, as if it had started from the far end.
    double fadeStartTime = 0;

    /// Starts a fade over `seconds` from the current alpha; a hidden sprite is shown at alpha 0 first for a
    /// fade-in. A fade of no time sets the end state at once: alpha 1 in, 0 out.
    void Fade(FadeType type, float seconds);
    float GetAlpha() const;
    void SetAlpha(float alpha);
    void LateUpdate() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::SpriteRenderer* Renderer() const;
};

} // namespace Vask
