/*
 * Moves a float towards a target a step at a time, keeping its progress in the object between
 * calls. A run begins from the current value when idle or when target or speed changes, and ends
 * on the exact target.
 */
#include "framework/characters/LerpUtils.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Vask {

float LerpUtils::FloatLerp::Update(float current, float target, float speed)
{
    return Update(current, target, speed, Engine::Time::DeltaTime());
}

float LerpUtils::FloatLerp::Update(float current, float target, float speed, float deltaTime)
{
    if (Engine::Mathf::Approximately(current, target)) {
        if (isRunning) {
            isRunning = false;
            return targetValue;
        }
        return current;
    }
    if (!isRunning || !Engine::Mathf::Approximately(target, targetValue) || !Engine::Mathf::Approximately(speed, moveSpeed)) {
        isRunning = true;
        startValue = current;
        targetValue = target;
        moveSpeed = speed;
        percentageComplete = 0;
    }
    // At speed 4 and a 0.1 second step this adds 0.2, so a run takes about half a second.
    percentageComplete += deltaTime * speed * 0.5f;
    if (percentageComplete >= 1) {
        isRunning = false;
        return targetValue;
    }
    float p = percentageComplete;
    // Without linearMotion the motion starts fast and slows: halfway, 0.5 becomes 0.75, so a run
    // from 0 to 10 stands at 7.5.
    if (!linearMotion)
        p = 1 - (p - 1) * (p - 1);
    p = Engine::Mathf::Clamp01(p);
    return startValue + (targetValue - startValue) * p;
}

} // namespace Vask
