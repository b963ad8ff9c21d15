#pragma once
// Runs a world with no display for a number of frames, optionally writing every frame as a PNG.
#include <string>

namespace Engine {

class World;
class Renderer;

struct HeadlessAppSettings {
    int frames = 60;
    /// Scaled and real seconds per frame.
    float frameSeconds = 1.0f / 60.0f;
    /// Screen (design resolution) used when the world has no renderer yet.
    int width = 1280;
    int height = 720;
    /// When set, frames are written there as "frame_00001.png", ... (the folder is created).
    std::string screenshotDir;
    /// Writes every n-th frame (1: all).
    int screenshotEvery = 1;
};

struct HeadlessAppResult {
    int framesRun = 0;
    int framesWritten = 0;
    bool quitRequested = false;
    bool ok = true;
    /// The first failure (folder or PNG write), when !ok.
    std::string error;
};

class HeadlessApp {
public:
    explicit HeadlessApp(HeadlessAppSettings settings = {});
    /// The world's renderer, adding one of the configured size when it has none.
    static Renderer& EnsureRenderer(World& world, int width, int height);
    /// Steps the world frame by frame; stops early after Application::Quit. PNGs are encoded on a worker thread
    /// while later frames run; a failed write stops the run at the next frame written, and Run returns once
    /// every queued frame is on disk.
    HeadlessAppResult Run(World& world);
    /// "frame_00042.png" for frame 42.
    static std::string FrameFileName(int frame);

    HeadlessAppSettings settings;
};

} // namespace Engine
