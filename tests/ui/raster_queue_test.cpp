// Hurrying a raster job: it goes ahead of the jobs not hurried, behind those hurried before
// it, and a worker takes it even while finished rasters wait to become textures; a job that
// is not queued is left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "platform/RasterCache.h"
#include "tests/support/TempDir.h"
#include "ui/RasterQueue.h"

namespace {

using ui::RasterQueue;

const char* const kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
    "<rect width=\"8\" height=\"8\" fill=\"#ff8800\"/></svg>";

RasterQueue::Job job(const std::string& name, const std::string& path, int size = 4, float scale = 1.f) {
    return {name, path, size, size, scale};
}

// The names of the finished rasters, oldest first, as the main thread takes them.
std::vector<std::string> takeAll(RasterQueue& q) {
    std::vector<std::string> names;
    for (RasterQueue::Done d; q.takeDone(d);) names.push_back(d.job.name + (d.ok ? "" : " failed"));
    return names;
}

TEST(RasterQueueHurry, HurriedJobsGoFirstInTheOrderHurried) {
    testutil::TempDir dir;
    const std::string svg = dir.write("pic.svg", kSvg);
    const plat::RasterCache off("");
    RasterQueue q(0, off);  // no workers: runOne() takes the jobs in queue order
    for (const char* name : {"a", "b", "c", "d", "e"}) q.add(job(name, svg));

    q.hurry("d", 4, 4, 1.f);
    q.hurry("b", 4, 4, 1.f);
    q.hurry("d", 4, 4, 1.f);     // hurried already: stays ahead of b
    q.hurry("nope", 4, 4, 1.f);  // never asked for
    q.hurry("a", 4, 4, 2.f);     // another scale is another job
    q.hurry("a", 5, 4, 1.f);     // and so is another size
    std::vector<std::string> order;
    auto runNext = [&] {
        ASSERT_TRUE(q.runOne());
        const std::vector<std::string> done = takeAll(q);
        ASSERT_EQ(done.size(), 1u);
        order.push_back(done[0]);
    };
    runNext();
    EXPECT_EQ(order, std::vector<std::string>{"d"});

    // Hurried while others hurried wait: behind them, ahead of the rest.
    q.add(job("f", svg));
    q.hurry("f", 4, 4, 1.f);
    runNext();
    runNext();
    // A finished job, and one taken already, are left where they are.
    ASSERT_TRUE(q.runOne());  // a
    q.hurry("a", 4, 4, 1.f);
    q.hurry("d", 4, 4, 1.f);
    q.hurry("e", 4, 4, 1.f);
    ASSERT_TRUE(q.runOne());  // e, hurried past c
    ASSERT_TRUE(q.runOne());
    EXPECT_FALSE(q.runOne());
    for (const std::string& name : takeAll(q)) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "f", "a", "e", "c"}));
    EXPECT_EQ(q.pending(), 0u);
}

// Opens the FIFO for writing only once something reads it (never blocks); -1 while nothing does.
int openIfRead(const std::string& fifo) { return open(fifo.c_str(), O_WRONLY | O_NONBLOCK); }

// Hands the SVG to the reader of the FIFO and closes it.
void feed(int fd) {
    const std::string text = kSvg;
    ASSERT_EQ(fcntl(fd, F_SETFL, 0), 0);  // blocking writes from here on
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
}

// Which of the FIFOs in `waiting` a worker opens first (each is the SVG file of a job that
// holds its worker until fed), taken out of `waiting`; `fd` is its writing end. Waits for as
// long as the worker takes to open one.
std::string firstRead(std::vector<std::string>& waiting, int& fd) {
    for (;;) {
        for (auto it = waiting.begin(); it != waiting.end(); ++it)
            if ((fd = openIfRead(*it)) >= 0) {
                const std::string fifo = *it;
                waiting.erase(it);
                return fifo;
            }
        std::this_thread::yield();
    }
}

TEST(RasterQueueHurry, AWorkerTakesAHurriedJobWhileFinishedRastersHoldItBack) {
    testutil::TempDir dir;
    const std::string svg = dir.write("pic.svg", kSvg);
    std::vector<std::string> fifos;
    for (const char* name : {"waits", "second", "first"}) {
        fifos.push_back(dir.file(std::string(name) + ".svg"));
        ASSERT_EQ(mkfifo(fifos.back().c_str(), 0600), 0) << errno;
    }
    const plat::RasterCache off("");
    RasterQueue q(1, off);
    ASSERT_TRUE(q.threaded());

    // One finished raster of 16 MB, past what may wait, waits to become a texture: the worker
    // pauses.
    q.add(job("big", svg, 2048));
    q.waitIdle();
    q.add(job("waits", fifos[0]));
    q.add(job("second", fifos[1]));
    q.add(job("first", fifos[2]));
    EXPECT_EQ(q.pending(), 4u);

    // Hurried: taken in the order hurried, and the job not hurried stays queued.
    q.hurry("first", 4, 4, 1.f);
    q.hurry("second", 4, 4, 1.f);
    std::vector<std::string> waiting = fifos;
    int fd = -1;
    EXPECT_EQ(firstRead(waiting, fd), fifos[2]) << "the job hurried first is taken first";
    feed(fd);
    EXPECT_EQ(firstRead(waiting, fd), fifos[1]) << "then the other hurried one, not the one held back";
    feed(fd);
    for (const char* name : {"first", "second"}) {
        RasterQueue::Done d;
        ASSERT_TRUE(q.claim(name, 4, 4, 1.f, d)) << name;
        EXPECT_TRUE(d.ok) << name << ": " << d.error;
        EXPECT_EQ(d.image.width, 4);
    }
    const int early = openIfRead(fifos[0]);
    EXPECT_LT(early, 0) << "the job held back is not read";
    if (early >= 0) close(early);
    EXPECT_EQ(q.pending(), 2u) << "the big raster and the job held back";

    // The big raster becomes a texture: the worker goes on with the rest.
    RasterQueue::Done big;
    ASSERT_TRUE(q.takeDone(big));
    EXPECT_EQ(big.job.name, "big");
    EXPECT_EQ(big.image.rgba.size(), 16u << 20);
    waiting = {fifos[0]};
    EXPECT_EQ(firstRead(waiting, fd), fifos[0]);
    feed(fd);
    q.waitIdle();
    EXPECT_EQ(takeAll(q), std::vector<std::string>{"waits"});
}

}  // namespace
