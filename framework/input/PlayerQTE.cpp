/*
 * Runs one timed input challenge at a time. Each Start method passes through Setup, which resets
 * the shared state and sets the deadline, and then stores its own extra settings. UpdateQTE must
 * run each frame after that: it checks the deadline first, then judges the input by event type and
 * ends in Win or Lose. Both clear endTime, which is what marks an event as running, so the result
 * stays readable in qteState until the next start.
 */
#include "framework/input/PlayerQTE.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/PlayerInput.h"

#include <algorithm>

namespace Vask {

namespace {
// Stored as inputName when taps replace a named input; UpdateQTE compares against it to count
// touches instead of asking PlayerInput.
const std::string TouchTap = "TOUCHSCREENTAP";

bool OnTouchScreen()
{
    SettingsManager* settings = KickStarter::settingsManager();
    return settings && settings->inputMethod == InputMethod::TouchScreen;
}
} // namespace

void PlayerQTE::OnAwake()
{
    endTime = 0.0;
    qteState = QTEState::Win;
}

// Unlike Win, this plays no animation.
void PlayerQTE::SkipQTE()
{
    endTime = 0.0;
    qteState = QTEState::Win;
}

// Returns false before touching any field, so a rejected start leaves a running event and its
// settings as they were. Callers store their own settings only on true for the same reason.
bool PlayerQTE::Setup(QTEType type, std::string name, float duration, Engine::Animator* _animator, bool _wrongKeyFails)
{
    // An axis needs a direction, which a touch count cannot give, so an axis event without a name
    // is refused even on a touch screen.
    if (name.empty() && type != QTEType::SingleAxis && OnTouchScreen())
        name = TouchTap;
    if (duration <= 0.0f || name.empty())
        return false;
    progress = 0.0f;
    numPresses = 0;
    qteState = QTEState::None;
    qteType = type;
    inputName = std::move(name);
    animator = _animator;
    wrongKeyFails = _wrongKeyFails;
    startTime = Engine::Time::Now();
    lastPressTime = 0.0;
    endTime = startTime + duration;
    return true;
}

void PlayerQTE::StartSinglePressQTE(const std::string& name, float duration, Engine::Animator* a, bool wrong)
{
    Setup(QTEType::SingleKeypress, name, duration, a, wrong);
}

void PlayerQTE::StartSingleAxisQTE(const std::string& name, float duration, float threshold, Engine::Animator* a, bool wrong)
{
    if (Setup(QTEType::SingleAxis, name, duration, a, wrong))
        axisThreshold = threshold;
}

void PlayerQTE::StartHoldKeyQTE(const std::string& name, float duration, float hold, Engine::Animator* a, bool wrong)
{
    if (Setup(QTEType::HoldKey, name, duration, a, wrong))
        holdDuration = std::min(hold, duration);
}

void PlayerQTE::StartButtonMashQTE(const std::string& name, float duration, int presses, bool cooldown, float cooldownSeconds, Engine::Animator* a,
                                   bool wrong)
{
    if (Setup(QTEType::ButtonMash, name, duration, a, wrong)) {
        // Armed from the start, so the very first press counts.
        canMash = true;
        targetPresses = presses;
        doCooldown = cooldown;
        cooldownTime = cooldownSeconds;
    }
}

void PlayerQTE::Win()
{
    if (Engine::Animator* a = animator.Get())
        a->Play("Win");
    qteState = QTEState::Win;
    endTime = 0.0;
}

void PlayerQTE::Lose()
{
    endTime = 0.0;
    qteState = QTEState::Lose;
    if (Engine::Animator* a = animator.Get())
        a->Play("Lose");
}

// The stored value is refreshed only for finished, mash and hold events. Mashing 3 of 12 presses
// gives 0.25; holding for 0.5 s of a 2 s hold also gives 0.25. A running single press or axis
// event stays at the 0 set by Setup.
float PlayerQTE::GetProgress()
{
    if (qteState == QTEState::Lose)
        progress = 0.0f;
    else if (qteState == QTEState::Win)
        progress = 1.0f;
    else if (QTEIsActive()) {
        // A target of zero presses or a zero hold is already met.
        if (qteType == QTEType::ButtonMash)
            progress = targetPresses > 0 ? static_cast<float>(numPresses) / targetPresses : 1.0f;
        else if (qteType == QTEType::HoldKey)
            progress = lastPressTime > 0.0 ? (holdDuration > 0.0f ? static_cast<float>((Engine::Time::Now() - lastPressTime) / holdDuration) : 1.0f) : 0.0f;
    }
    return progress;
}

float PlayerQTE::GetRemainingTimeFactor() const
{
    const double now = Engine::Time::Now();
    if (!QTEIsActive() || now <= startTime)
        return 1.0f;
    if (now >= endTime)
        return 0.0f;
    // With a start at 10, an end at 14 and the clock at 11, this gives 1 - 1/4 = 0.75.
    return 1.0f - static_cast<float>((now - startTime) / (endTime - startTime));
}

void PlayerQTE::UpdateQTE()
{
    if (!QTEIsActive())
        return;
    const double now = Engine::Time::Now();
    // The deadline comes before the input, so a press first seen after it no longer counts.
    if (now > endTime) {
        Lose();
        return;
    }
    PlayerInput* input = KickStarter::playerInput();
    const bool tap = inputName == TouchTap;
    const int touches = Engine::Input::TouchCount();

    switch (qteType) {
    case QTEType::SingleKeypress: {
        bool pressed = tap ? touches > 0 : (input && input->InputGetButtonDown(inputName));
        if (pressed) {
            Win();
            return;
        }
        // The right input has already returned above, so a key going down here is a different one.
        // While PlayerInput exists, it counts as wrong only when the mouse state is Normal.
        if (wrongKeyFails && Engine::Input::AnyKeyDown() && (!input || input->GetMouseState() == MouseState::Normal))
            Lose();
        return;
    }
    case QTEType::HoldKey: {
        bool held = tap ? touches > 0 : (input && input->InputGetButton(inputName));
        if (held) {
            // For a hold, lastPressTime is the moment the current hold began, and 0 means not
            // held. Letting go resets it, so separate short holds do not add up.
            if (lastPressTime <= 0.0)
                lastPressTime = now;
            else if (now > lastPressTime + holdDuration) {
                Win();
                return;
            }
            if (holdDuration <= 0.0f) {
                Win();
                return;
            }
        } else if (!tap && wrongKeyFails && Engine::Input::AnyKey()) {
            Lose();
            return;
        } else {
            lastPressTime = 0.0;
        }
        if (Engine::Animator* a = animator.Get())
            a->SetBool("Held", lastPressTime > 0.0);
        return;
    }
    case QTEType::ButtonMash: {
        bool pressed = tap ? touches >= 2 : (input && input->InputGetButtonDown(inputName));
        if (pressed) {
            // A press counts once, then canMash blocks further ones until a frame without a press.
            // Touches that stay down over many frames therefore add only one.
            if (canMash) {
                ++numPresses;
                lastPressTime = now;
                if (Engine::Animator* a = animator.Get())
                    a->Play("Hit");
                canMash = false;
            }
        } else {
            canMash = true;
            // Each full cooldown without a press takes one press back and restarts the wait. With
            // a cooldown of 0.5 s and the last press at 1.0, one is lost just after 1.5 and
            // another about 0.5 s later.
            if (doCooldown && lastPressTime > 0.0 && now - lastPressTime > cooldownTime) {
                --numPresses;
                lastPressTime = now;
            }
        }
        if (!tap && wrongKeyFails && !pressed && Engine::Input::AnyKeyDown()) {
            Lose();
            return;
        }
        // The cooldown can take the count below zero, which would make the player work off a debt.
        numPresses = std::max(numPresses, 0);
        if (numPresses >= targetPresses)
            Win();
        return;
    }
    case QTEType::SingleAxis: {
        float v = input ? input->InputGetAxis(inputName) : 0.0f;
        const float t = axisThreshold;
        // The sign of the threshold picks the direction: 0.5 wins above 0.5 and, with
        // wrongKeyFails, loses below -0.5; -0.5 mirrors both.
        if ((t > 0.0f && v > t) || (t < 0.0f && v < t)) {
            Win();
            return;
        }
        if (wrongKeyFails && ((t > 0.0f && v < -t) || (t < 0.0f && v > -t)))
            Lose();
        return;
    }
    }
}

} // namespace Vask
