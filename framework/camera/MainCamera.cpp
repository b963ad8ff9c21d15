#include "framework/camera/MainCamera.h"

#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>

namespace Vask {

void MainCamera::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("fadeTexture", fadeTexture);
    v.Field("drawDepth", drawDepth);
    v.Field("alpha", alpha);
    v.Field("fadeType", fadeType);
}

void MainCamera::PauseGame(bool canWait)
{
    if (isHidingSceneWhileLoading) {
        if (canWait)
            pauseOnceLoaded = true;
        return;
    }
    if (StateHandler* s = KickStarter::stateHandler())
        s->SetGameState(GameState::Paused);
    if (SceneSettings* settings = KickStarter::sceneSettings())
        settings->PauseGame();
}

void MainCamera::FadeOut(float duration, bool force)
{
    if (alpha <= 0)
        alpha = 0.01f;
    if (force && duration > 0) {
        alpha = 0.01f;
        fadeDuration = fadeTimer = duration;
        fadeType = FadeType::fadeOut;
    } else if (!force && duration > 0 && alpha < 1) {
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        fadeDuration = duration;
        fadeTimer = (1 - alpha) * duration; // continue a partial fade
        fadeType = FadeType::fadeOut;
    } else {
        alpha = 1;
        fadeDuration = fadeTimer = 0;
    }
}

void MainCamera::FadeOut(float duration, std::shared_ptr<Engine::Texture> overlay, bool force)
{
    SetFadeTexture(std::move(overlay));
    FadeOut(duration, force);
}

void MainCamera::FadeIn(float duration, bool force)
{
    if (force && duration > 0) {
        alpha = 1;
        fadeDuration = fadeTimer = duration;
        fadeType = FadeType::fadeIn;
    } else if (!force && duration > 0 && alpha > 0) {
        fadeDuration = duration;
        fadeTimer = alpha * duration;
        fadeType = FadeType::fadeIn;
    } else {
        alpha = 0;
        fadeDuration = fadeTimer = 0;
        tempFadeTexture.reset();
    }
}

bool MainCamera::isFading() const
{
    return (fadeType == FadeType::fadeIn && alpha > 0) || (fadeType == FadeType::fadeOut && alpha < 1);
}

void MainCamera::SetFadeTexture(std::shared_ptr<Engine::Texture> texture)
{
    if (texture)
        tempFadeTexture = std::move(texture);
}

Engine::Texture* MainCamera::ActualFadeTexture() const { return tempFadeTexture ? tempFadeTexture.get() : fadeTexture.get(); }

void MainCamera::UpdateCameraFade()
{
    if (fadeTimer <= 0)
        return;
    fadeTimer -= Engine::Time::DeltaTime();
    if (fadeTimer <= 0) {
        fadeDuration = fadeTimer = 0;
        alpha = fadeType == FadeType::fadeOut ? 1.0f : 0.0f;
        return;
    }
    float a = 1 - fadeTimer / fadeDuration;
    if (fadeType == FadeType::fadeIn)
        a = 1 - a;
    alpha = std::clamp(a, 0.0f, 1.0f);
}

void MainCamera::DrawCameraFade()
{
    Engine::Rect screen{0, 0, static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
    if (isHidingSceneWhileLoading) {
        Engine::Gui::SetDepth(drawDepth);
        Engine::Gui::DrawRect(screen, Engine::Color{0, 0, 0, 1});
        return;
    }
    if (alpha <= 0) {
        if (tempFadeTexture && fadeTimer <= 0)
            tempFadeTexture.reset();
        return;
    }
    Engine::Color previous = Engine::Gui::GetColor();
    int previousDepth = Engine::Gui::GetDepth();
    Engine::Gui::SetColor(Engine::Color{1, 1, 1, alpha});
    Engine::Gui::SetDepth(drawDepth);
    // With no overlay assigned the fade is plain black, which is what a fade is expected to be.
    if (Engine::Texture* t = ActualFadeTexture())
        Engine::Gui::DrawTexture(screen, t);
    else
        Engine::Gui::DrawRect(screen, Engine::Color{0, 0, 0, 1});
    Engine::Gui::SetColor(previous);
    Engine::Gui::SetDepth(previousDepth);
}

} // namespace Vask
