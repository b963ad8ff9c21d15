#pragma once
// Headless backend: a world stepped by hand at a fixed frame time, with no window, device or thread.
#include "engine/core/World.h"

#include <functional>
#include <memory>

namespace Engine {

class MemoryFileSystem;

struct HeadlessSettings {
    float frameSeconds = 1.0f / 60.0f; ///< scaled-time input per frame (before the time scale)
    float realSecondsPerFrame = -1;    ///< real time per frame; < 0: same as frameSeconds
    WorldSettings world;
};

/// Owns a world and steps it deterministically.
class HeadlessRunner {
public:
    explicit HeadlessRunner(HeadlessSettings settings = {});
    World& GetWorld() { return *world; }
    /// Runs n frames.
    void Frames(int n);
    /// Runs frames until the predicate holds (checked after each frame) or maxFrames pass; true when it held.
    bool FramesUntil(const std::function<bool()>& predicate, int maxFrames = 10000);
    /// Runs frames covering at least this many seconds of frame time.
    void Seconds(float seconds);
    HeadlessSettings settings;

private:
    std::unique_ptr<World> world;
};

} // namespace Engine
