/*
 * Static clock access that forwards to the TimeState of whichever world is current at the moment
 * of the call.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace Engine {

namespace {
TimeState& T()
{
    // With no current world, reads give these defaults (scale 1, fixed step 0.02) and a written
    // scale stays here.
    static TimeState fallback;
    World* w = World::Current();
    return w ? w->time : fallback;
}
} // namespace

double Time::Now() { return T().time; }
float Time::DeltaTime() { return T().inPhysicsStep ? T().fixedDeltaTime : T().deltaTime; }
double Time::UnscaledTime() { return T().unscaledTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::RealTime() { return T().realtimeSinceStartup; }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale > 0 ? scale : 0; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
int Time::FrameCount() { return T().frameCount; }
bool Time::InPhysicsStep() { return T().inPhysicsStep; }

} // namespace Engine
