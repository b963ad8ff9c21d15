#pragma once
// Quick-time events: a timed challenge on one named input (press, hold, mash or push an axis), judged each frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "framework/input/InputTypes.h"

#include <string>

namespace Engine {
class Animator;
}

namespace Vask {

class PlayerQTE : public Engine::Component {
    ENGINE_TYPE(PlayerQTE)
public:
    QTEState qteState = QTEState::None;
    QTEType qteType = QTEType::SingleKeypress;
    std::string inputName;
    /// Optional; shows the event ("Held", "Hit", "Win", "Lose").
    Engine::Ref<Engine::Animator> animator;
    bool wrongKeyFails = false;
    /// Seconds.
    float holdDuration = 0.0f;
    float cooldownTime = 0.0f;
    int targetPresses = 0;
    bool doCooldown = false;
    float progress = 0.0f;
    int numPresses = 0;
    /// Game-clock seconds; endTime 0 means no event runs.
    double startTime = 0.0;
    double endTime = 0.0;
    double lastPressTime = 0.0;
    bool canMash = false;
    float axisThreshold = 0.0f;

    /// No event runs and the last one counts as won.
    virtual void OnAwake();
    void StartSinglePressQTE(const std::string& inputName, float duration, Engine::Animator* animator = nullptr, bool wrongKeyFails = false);
    void StartSingleAxisQTE(const std::string& inputName, float duration, float axisThreshold, Engine::Animator* animator = nullptr,
                            bool wrongKeyFails = false);
    void StartHoldKeyQTE(const std::string& inputName, float duration, float holdDuration, Engine::Animator* animator = nullptr,
                         bool wrongKeyFails = false);
    void StartButtonMashQTE(const std::string& inputName, float duration, int targetPresses, bool doCooldown, float cooldownTime,
                            Engine::Animator* animator = nullptr, bool wrongKeyFails = false);
    /// Ends the running event as won.
    void SkipQTE();
    QTEState GetState() const { return qteState; }
    bool QTEIsActive() const { return endTime > 0.0; }
    /// 0..1 towards winning.
    float GetProgress();
    /// 1 at the start, falling to 0 at the deadline.
    float GetRemainingTimeFactor() const;
    /// Judges this frame's input (each frame unless paused).
    virtual void UpdateQTE();

private:
    bool Setup(QTEType type, std::string name, float duration, Engine::Animator* animator, bool wrongKeyFails);
    void Win();
    void Lose();
};

} // namespace Vask
