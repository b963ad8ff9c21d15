/*
 * Runs the HUD as one instance kept across scene loads, polling in Update and leaving timed
 * effects to routines. SkipCountdown waits through a cutscene and then sets `skipButtonReady`,
 * which PressSkipButton spends on a single skip. Outside cutscenes Update clears that flag and
 * puts the settings picture back. Finder and skip requests go on to CustomGameController and are
 * dropped while it has no instance.
 */
#include "game/shell/InGameUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "game/shell/CustomGameController.h"
#include "game/shell/MenuLinks.h"
#include "game/shell/PersistentSingleton.h"

InGameUI* InGameUI::instance = nullptr;

namespace {

constexpr const char* kRevealButton = "RevealHotspots";

bool InCutscene()
{
    // No state handler counts as no cutscene, so Update resets the skip button and a running
    // countdown ends.
    Vask::StateHandler* sh = Vask::KickStarter::stateHandler();
    return sh && sh->gameState() == Vask::GameState::Cutscene;
}

} // namespace

void InGameUI::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("finderButton", finderButton);
    v.Field("settingsButton", settingsButton);
    Engine::SpriteField(v, "skipButtonSprite", skipButtonSprite);
    Engine::SpriteField(v, "settingButtonSprite", settingButtonSprite);
    v.Field("saveAnim", saveAnim);
    v.Field("earphoneAnim", earphoneAnim);
    v.Field("delayToChange", delayToChange);
}

void InGameUI::Awake() { ClaimPersistentInstance(instance, *this); }

void InGameUI::Start() { KeepPersistentInstance(instance, *this); }

void InGameUI::OnDestroy() { ReleasePersistentInstance(instance, *this); }

void InGameUI::ShowSettingsSprite(const std::shared_ptr<Engine::Sprite>& sprite)
{
    Engine::UI::Button* button = settingsButton.Get();
    Engine::UI::Image* image = button ? button->GetObject().GetComponent<Engine::UI::Image>() : nullptr;
    if (image && sprite)
        image->sprite = sprite;
}

void InGameUI::Update()
{
    // The HUD shows in the picture, between the bars of a forced aspect ratio, as the menus do.
    if (auto* canvas = GetObject().GetComponent<Engine::UI::Canvas>()) {
        const Vask::MainCamera* camera = Vask::KickStarter::mainCamera();
        canvas->screenArea = camera ? camera->InterfaceArea() : Engine::Rect{0, 0, 1, 1};
    }
    // The input map's reveal key works the finder as holding its button does.
    if (Engine::Input::GetButtonDown(kRevealButton))
        FinderButtonDown();
    else if (Engine::Input::GetButtonUp(kRevealButton))
        FinderButtonUp();
    // During a cutscene the flag and picture stay as SkipCountdownRoutine left them.
    if (InCutscene())
        return;
    // A skip earned in one cutscene must not skip the next one at its first frame.
    skipButtonReady = false;
    ShowSettingsSprite(settingButtonSprite);
}

void InGameUI::PressSkipButton()
{
    // The flag is spent even when there is no controller. Further presses in the same cutscene
    // then stop at the check below, until another countdown completes.
    if (skipButtonReady) {
        if (CustomGameController* controller = CustomGameController::instance)
            controller->SkipCutscene();
        skipButtonReady = false;
        return;
    }
    if (InCutscene())
        return;
    TurnOnMenu("InGameSettingsUI");
}

void InGameUI::SkipCountdown(float duration) { StartRoutine(SkipCountdownRoutine(duration), "SkipCountdown"); }

Engine::Routine InGameUI::SkipCountdownRoutine(float duration)
{
    skipButtonRunning = true;
    float elapsed = 0;
    // With a duration of 1.5 and frames of 0.5 seconds, `elapsed` goes 0.5, 1.0, 1.5 and the loop
    // ends after three frames. A duration of 0 skips the wait.
    while (elapsed < duration && InCutscene()) {
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    // The loop can end for either reason, so the state is read again; if the time runs out on the
    // frame the cutscene ends, the button is not armed.
    if (!InCutscene())
        Engine::Log::Info("걸림");
    else {
        skipButtonReady = true;
        ShowSettingsSprite(skipButtonSprite);
    }
    skipButtonRunning = false;
}

void InGameUI::FinderButtonDown()
{
    if (CustomGameController* controller = CustomGameController::instance)
        controller->CreateCursor();
}

void InGameUI::FinderButtonUp()
{
    if (CustomGameController* controller = CustomGameController::instance)
        controller->DestroyCursor();
}

// The scale is set, not multiplied, so repeated calls stay at 4.
void InGameUI::SpeedUP() { Engine::Time::SetTimeScale(4.0f); }

void InGameUI::SpeedDown() { Engine::Time::SetTimeScale(1.0f); }

void InGameUI::SaveIcon() { SaveCountdown(); }

void InGameUI::SaveCountdown()
{
    ++saveIconShows;
    StartRoutine(Countdown(saveAnim, 1.0f), "SaveCountdown");
}

void InGameUI::EarphoneIcon() { EarphoneCountdown(); }

void InGameUI::EarphoneCountdown() { StartRoutine(Countdown(earphoneAnim, 3.0f), "EarphoneCountdown"); }

// Shared by both icons. `anim` is taken by value, so the routine keeps its own Ref while
// suspended.
Engine::Routine InGameUI::Countdown(Engine::Ref<Engine::Animator> anim, float seconds)
{
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Active", true);
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
    // Looked up afresh, because the pointer from before the wait may no longer be valid.
    if (Engine::Animator* a = anim.Get())
        a->SetBool("Active", false);
}
