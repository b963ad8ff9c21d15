#pragma once
#include <cstdint>

namespace Engine {

/// Clocks of the running world. "Scaled" time is multiplied by the time scale; "real" time is not.
struct TimeState {
    double time = 0;                ///< scaled seconds at the start of the frame (0 throughout the first frame)
    float deltaTime = 0;            ///< scaled seconds of this frame (0 while the time scale is 0)
    double unscaledTime = 0;        ///< unscaled seconds at the start of the frame
    float unscaledDeltaTime = 0;    ///< unscaled seconds of this frame
    double realtimeSinceStartup = 0;///< monotonic real seconds since start
    float realDeltaTime = 0;        ///< real seconds since the previous frame
    float timeScale = 1;            ///< ≥ 0; 0 pauses scaled time and physics
    float fixedDeltaTime = 0.02f;   ///< seconds per physics step
    double fixedTime = 0;           ///< scaled time of the current physics step
    double physicsAccumulator = 0;
    int frameCount = 0;
    bool inPhysicsStep = false;
};

/// Static access to the current world's clocks.
class Time {
public:
    static double Now();              ///< scaled seconds at the start of this frame
    static float DeltaTime();         ///< in a physics step: the fixed step
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    static double RealTime();         ///< real seconds since start
    static float TimeScale();
    /// Negative values are treated as 0.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static int FrameCount();
    static bool InPhysicsStep();
};

} // namespace Engine
