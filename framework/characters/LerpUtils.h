#pragma once
// Frame-time interpolation helpers that restart whenever their target or rate changes.

namespace Vask {

struct LerpUtils {
    /// Eases a float towards a target; one full change takes 2 / speed seconds.
    struct FloatLerp {
        bool linearMotion = false;
        float moveSpeed = 0;
        bool isRunning = false;
        float percentageComplete = 0;
        float startValue = 0;
        float targetValue = 0;

        FloatLerp() = default;
        explicit FloatLerp(bool linear) : linearMotion(linear) {}
        /// The next value between current and target; frame time comes from the engine clock.
        float Update(float current, float target, float speed);
        /// As Update with an explicit time step.
        float Update(float current, float target, float speed, float deltaTime);
    };
};

} // namespace Vask
