// Pictures rasterised ahead of their first showing, in worker threads where the platform has
// threads; without threads the same jobs are done one at a time on the main thread, a few a
// frame. Textures are made from the finished rasters on the main thread (the renderer is not
// shared between threads).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/RasterCache.h"

namespace ui {

class RasterQueue {
public:
    struct Job {
        std::string name;           // the picture
        std::string path;           // its SVG file
        int width = 0, height = 0;  // pixels
        float scale = 0.f;          // the screen's scale it was asked for at
    };
    struct Done {
        Job job;
        plat::Image image;
        bool ok = false;
        std::string error;
    };

    // Up to `threads` workers (0: none, every job is done by runOne() or claim()), rasterising
    // through `cache` (which must outlive the queue).
    RasterQueue(int threads, const plat::RasterCache& cache);
    ~RasterQueue();
    RasterQueue(const RasterQueue&) = delete;
    RasterQueue& operator=(const RasterQueue&) = delete;

    // Queues a job unless the same one is queued or under way already.
    void add(Job job);
    // Takes one finished raster, oldest first; false when none is finished.
    bool takeDone(Done& out);
    // The raster of that job now: waits for it when a worker has it, does it here when none has
    // begun it. False when it was never asked for (or was taken already).
    bool claim(const std::string& name, int width, int height, float scale, Done& out);
    // Moves a queued job to the front and lets the workers take it even while finished rasters
    // wait to become textures: a frame is about to draw it.
    void hurry(const std::string& name, int width, int height, float scale);
    // Does the next queued job here (the way without threads); false when none is queued.
    bool runOne();
    // Jobs queued, under way or finished and not yet taken.
    size_t pending() const;
    bool threaded() const { return !workers_.empty(); }
    // Waits until nothing is queued or under way.
    void waitIdle();

private:
    enum class State { Queued, Running, Finished };
    struct Entry {
        Done done;
        State state = State::Queued;
        unsigned long long id = 0;
        bool urgent = false;  // taken even while the workers pause
    };
    void rasterise(Done& d) const;
    void work();
    void finished(unsigned long long id, Done&& d);  // under the lock
    // Finished rasters waiting to become textures hold this many bytes at most before the
    // workers pause (the main thread turns a few into textures each frame).
    static constexpr size_t kMaxWaitingBytes = 8u << 20;
    size_t waitingBytes() const;  // under the lock

    const plat::RasterCache& cache_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> entries_;
    bool stop_ = false;
    unsigned long long nextId_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace ui
