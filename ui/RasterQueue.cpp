// The raster workers: a queue of SVG files to rasterise at a pixel size, taken in order by
// the workers (or by the main thread, one at a time, where there are no threads).
#include "ui/RasterQueue.h"

#include <algorithm>
#include <system_error>

namespace ui {

namespace {

// The key of a job. The scale must match exactly, and path takes no part.
bool same(const RasterQueue::Job& j, const std::string& name, int w, int h, float scale) {
    return j.width == w && j.height == h && j.scale == scale && j.name == name;
}

}  // namespace

RasterQueue::RasterQueue(int threads, const plat::RasterCache& cache) : cache_(cache) {
    try {
        // If the third of four threads fails to start, the two already running stay and threaded()
        // is true; the main thread takes over only when none started.
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // A platform without threads: the jobs are done on the main thread instead.
    }
}

RasterQueue::~RasterQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker between testing stop_ and going to sleep cannot miss the
        // wake-up.
        stop_ = true;
    }
    changed_.notify_all();
    // Waits for rasters under way; jobs still queued are dropped.
    for (std::thread& t : workers_) t.join();
}

// Callers release mutex_ first, so several threads can be inside cache_ at once.
void RasterQueue::rasterise(Done& d) const {
    d.ok = cache_.rasterize(d.job.name, d.job.path, d.job.width, d.job.height, d.image, d.error);
}

void RasterQueue::add(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A finished raster not yet taken also counts as a duplicate.
        for (const Entry& e : entries_)
            if (same(e.done.job, job.name, job.width, job.height, job.scale)) return;
        entries_.push_back({Done{std::move(job), {}, false, {}}, State::Queued, ++nextId_});
    }
    changed_.notify_one();
}

void RasterQueue::hurry(const std::string& name, int width, int height, float scale) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.state == State::Queued && !e.urgent && same(e.done.job, name, width, height, scale);
        });
        if (it == entries_.end()) return;
        // Behind the jobs hurried before it, ahead of the rest.
        Entry e = std::move(*it);
        entries_.erase(it);
        e.urgent = true;
        // With A finished, B urgent, C and D queued, hurrying D inserts it before C: A, B, D, C.
        // If no ordinary job is queued it goes last.
        auto at = std::find_if(entries_.begin(), entries_.end(),
                               [](const Entry& x) { return x.state == State::Queued && !x.urgent; });
        entries_.insert(at, std::move(e));
    }
    changed_.notify_all();
}

// Summed afresh on each call, so taking or claiming an entry needs no counter kept in step.
size_t RasterQueue::waitingBytes() const {
    size_t bytes = 0;
    for (const Entry& e : entries_)
        if (e.state == State::Finished) bytes += e.done.image.rgba.size();
    return bytes;
}

void RasterQueue::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto next = entries_.end();
        changed_.wait(lock, [&] {
            if (stop_) return true;
            // Two finished 1024 by 1024 rasters at four bytes a pixel reach the 8 MiB limit; from
            // then on only urgent jobs start.
            const bool paused = waitingBytes() >= kMaxWaitingBytes;
            next = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
                return e.state == State::Queued && (!paused || e.urgent);
            });
            return next != entries_.end();
        });
        if (stop_) return;
        next->state = State::Running;
        const unsigned long long id = next->id;
        // Copied, not moved: the entry must keep its key while Running so add() and claim() still
        // recognise it.
        Done d{next->done.job, {}, false, {}};
        lock.unlock();
        rasterise(d);
        lock.lock();
        finished(id, std::move(d));
    }
}

// The entry may have moved in the deque meanwhile: it is found again by its id.
void RasterQueue::finished(unsigned long long id, Done&& d) {
    // The entry is still there, because takeDone(), claim() and hurry() leave Running entries in
    // place.
    for (Entry& e : entries_)
        if (e.id == id) {
            e.done = std::move(d);
            e.state = State::Finished;
            break;
        }
    changed_.notify_all();
}

// Hurried jobs stand ahead of the other queued ones, so the first match respects urgency. The byte
// limit is not applied here, and a failed raster still returns true with ok false in its Done.
bool RasterQueue::runOne() {
    Done d;
    unsigned long long id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto next = std::find_if(entries_.begin(), entries_.end(),
                                 [](const Entry& e) { return e.state == State::Queued; });
        if (next == entries_.end()) return false;
        next->state = State::Running;
        id = next->id;
        d.job = next->done.job;
    }
    rasterise(d);
    std::lock_guard<std::mutex> lock(mutex_);
    finished(id, std::move(d));
    return true;
}

size_t RasterQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void RasterQueue::waitIdle() {
    if (!threaded()) {
        while (runOne()) {
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // The byte limit also ends the wait, since paused workers would never empty the queue; jobs
    // may therefore remain queued or running on return.
    changed_.wait(lock, [&] {
        return std::none_of(entries_.begin(), entries_.end(),
                            [](const Entry& e) { return e.state != State::Finished; }) ||
               waitingBytes() >= kMaxWaitingBytes;
    });
}

bool RasterQueue::takeDone(Done& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Follows the queue's order, not the order of finishing. Failed rasters come out too, so the
    // caller must look at ok.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [](const Entry& e) { return e.state == State::Finished; });
    if (it == entries_.end()) return false;
    out = std::move(it->done);
    entries_.erase(it);
    changed_.notify_all();  // a paused worker may go on
    return true;
}

bool RasterQueue::claim(const std::string& name, int width, int height, float scale, Done& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.state != State::Running && same(e.done.job, name, width, height, scale);
        });
        if (it != entries_.end()) {
            // Read before the entry is erased, as it decides whether the raster still has to be
            // made.
            const bool queued = it->state == State::Queued;
            out = std::move(it->done);
            entries_.erase(it);
            changed_.notify_all();
            if (queued) {
                // With the entry gone no worker can start this job, so it is rasterised here
                // without holding up the others.
                lock.unlock();
                rasterise(out);
            }
            return true;
        }
        auto running = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.state == State::Running && same(e.done.job, name, width, height, scale);
        });
        if (running == entries_.end()) return false;
        // changed_ signals every kind of change, so each wake-up searches again from the start.
        changed_.wait(lock);
    }
}

}  // namespace ui
