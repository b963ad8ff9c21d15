#pragma once
// Writes images as PNG files on one worker thread, in the order given, so a run that saves frames does not
// wait for their encoding. The worker touches nothing but the copies it was handed.
#include "engine/render/Bitmap.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace Engine {

class PngWriter {
public:
    /// At most `maxQueued` images wait at once; Write blocks while the queue is full, bounding memory.
    explicit PngWriter(size_t maxQueued = 4);
    /// Writes what is queued, then stops the worker.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    /// Queues a copy of the image for `path` (written atomically, as Bitmap::SavePng does).
    void Write(Bitmap image, std::string path);
    /// Waits until every queued image is written; returns the first failure's message, or "" when none.
    std::string Finish();
    /// The first failure so far ("" when none), without waiting.
    std::string FirstError() const;
    /// Images written so far.
    int Written() const;

private:
    void Work();

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<Bitmap, std::string>> queue;
    size_t maxQueued;
    bool busy = false;
    bool stopping = false;
    int written = 0;
    std::string firstError;
    std::thread worker;
};

} // namespace Engine
