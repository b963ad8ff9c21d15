/*
 * Steps a world a set number of times at a fixed frame length and can save frames as PNG files,
 * with no window involved. The world's renderer is fetched or installed first; after a step that
 * is due for saving, its picture goes to a writer that encodes in the background. Counts, the quit
 * flag and the first failure come back in one result, and the writer is finished before its count
 * is read.
 */
#include "engine/platform/HeadlessApp.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Engine {

HeadlessApp::HeadlessApp(HeadlessAppSettings s) : settings(std::move(s)) {}

Renderer& HeadlessApp::EnsureRenderer(World& world, int width, int height)
{
    return Renderer::Install(world, width, height);
}

std::string HeadlessApp::FrameFileName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    return name;
}

HeadlessAppResult HeadlessApp::Run(World& world)
{
    HeadlessAppResult result;
    Renderer& renderer = EnsureRenderer(world, settings.width, settings.height);
    if (!settings.screenshotDir.empty()) {
        renderer.rasterize = true;
        std::error_code ec;
        std::filesystem::create_directories(settings.screenshotDir, ec);
        if (ec) {
            result.ok = false;
            result.error = "cannot create \"" + settings.screenshotDir + "\": " + ec.message();
            Log::Error(result.error);
            return result;
        }
    }
    // Compared with its value at the start, so a quit asked for before this run does not end it.
    const int quitsBefore = Application::QuitRequestCount();
    const int every = settings.screenshotEvery > 0 ? settings.screenshotEvery : 1;
    // Frames are encoded on a worker while the next ones run; a failure stops the run at the next frame.
    PngWriter writer;
    world.MakeCurrent();
    for (int i = 1; i <= settings.frames; ++i) {
        world.Step(settings.frameSeconds, settings.frameSeconds);
        result.framesRun = i;
        // Frames count from 1, so with a step of 3 frames 1, 4 and 7 are written.
        if (!settings.screenshotDir.empty() && (i - 1) % every == 0) {
            if (!writer.FirstError().empty())
                break;
            const Bitmap& frame = renderer.FrameImage();
            if (frame.Empty()) {
                writer.Finish();
                result.ok = false;
                result.error = "no frame has been rendered";
                break;
            }
            writer.Write(frame, (std::filesystem::path(settings.screenshotDir) / FrameFileName(i)).string());
        }
        // Checked after the write, so the frame that asked to quit is still saved when it is due.
        if (Application::QuitRequestCount() > quitsBefore) {
            result.quitRequested = true;
            break;
        }
    }
    const std::string error = writer.Finish();
    result.framesWritten = writer.Written();
    // An error already in the result keeps its place; the writer's error is reported only when
    // nothing failed before it.
    if (!error.empty() && result.ok) {
        result.ok = false;
        result.error = error;
        Log::Error("Cannot write frames: " + error);
    }
    return result;
}

} // namespace Engine
