/*
 * Hands images from callers to one encoding thread through a bounded queue. One mutex guards the
 * queue, flags, count and first error, and one condition variable carries every wake-up, so each
 * waiter rechecks its own condition.
 */
#include "engine/render/PngWriter.h"

namespace Engine {

PngWriter::PngWriter(size_t maxQueued) : maxQueued(maxQueued > 0 ? maxQueued : 1), worker([this] { Work(); }) {}

// Queued images are not dropped: Work returns only once the queue is empty, so join lasts as long
// as the remaining writes.
PngWriter::~PngWriter()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

void PngWriter::Write(Bitmap image, std::string path)
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return queue.size() < maxQueued; });
    queue.emplace_back(std::move(image), std::move(path));
    changed.notify_all();
}

std::string PngWriter::Finish()
{
    std::unique_lock lock(mutex);
    // An empty queue is not enough: the last image is popped before it is saved, and busy covers
    // that time.
    changed.wait(lock, [&] { return queue.empty() && !busy; });
    return firstError;
}

std::string PngWriter::FirstError() const
{
    std::lock_guard lock(mutex);
    return firstError;
}

int PngWriter::Written() const
{
    std::lock_guard lock(mutex);
    return written;
}

void PngWriter::Work()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return !queue.empty() || stopping; });
        if (queue.empty())
            return; // stopping with nothing left
        auto [image, path] = std::move(queue.front());
        queue.pop_front();
        busy = true;
        changed.notify_all(); // a slot is free
        // Encoding runs unlocked so that Write can queue more images meanwhile.
        lock.unlock();
        std::string error;
        const bool ok = image.SavePng(path, &error);
        lock.lock();
        busy = false;
        if (ok)
            ++written;
        else if (firstError.empty())
            firstError = error;
        changed.notify_all();
    }
}

} // namespace Engine
