/*
 * Advances a world by hand: Seconds and FramesUntil both go through Frames, which hands each step
 * its scaled and real time.
 */
#include "engine/core/Headless.h"

#include <cmath>

namespace Engine {

HeadlessRunner::HeadlessRunner(HeadlessSettings s) : settings(s), world(std::make_unique<World>(s.world)) {}

void HeadlessRunner::Frames(int n)
{
    float real = settings.realSecondsPerFrame < 0 ? settings.frameSeconds : settings.realSecondsPerFrame;
    for (int i = 0; i < n; ++i)
        world->Step(settings.frameSeconds, real);
}

bool HeadlessRunner::FramesUntil(const std::function<bool()>& predicate, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        Frames(1);
        if (predicate())
            return true;
    }
    return false;
}

void HeadlessRunner::Seconds(float seconds)
{
    // Subtracting 1e-4 absorbs rounding: a quotient of 30.00001 gives 30 frames, not 31.
    int n = static_cast<int>(std::ceil(seconds / settings.frameSeconds - 1e-4));
    Frames(n < 1 ? 1 : n);
}

} // namespace Engine
