// The raster cache on disk: rasters come back exactly as stored whatever their pixels, a
// changed SVG or a damaged file is a miss (never a crash), names that could leave the folder
// are never used, each picture keeps its newest few sizes, and the cache's rasterize() and
// svgSize() answer as the rasteriser does.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/RasterCache.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plat::Image;
using plat::RasterCache;

// Stands in for the hash of an SVG where a test needs no real one. Store and load only have to be
// given the same value; kKey + 1 and kKey ^ 1 serve as the key of some other SVG.
constexpr uint64_t kKey = 0x1234'5678'9abc'def0ull;

// A picture whose pixel i is colour(i), as 32-bit words in memory order.
Image pattern(int w, int h, const std::function<uint32_t(int)>& colour) {
    // Pixels run row by row, so pixel i sits at byte i * 4. The word is copied in the machine's
    // own byte order: on a little-endian machine 0xff3366cc lands as cc 66 33 ff.
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int i = 0; i < w * h; ++i) {
        const uint32_t c = colour(i);
        std::memcpy(img.rgba.data() + static_cast<size_t>(i) * 4, &c, 4);
    }
    return img;
}

// Runs of the lengths in `lengths`, over and over, each of a colour unlike its neighbours'.
Image runs(int w, int h, const std::vector<int>& lengths) {
    // The last run may overshoot the picture and is then cut, as pattern() reads only w * h
    // entries: 17x3 in runs of 2 builds 26 runs, 52 pixels, and the final one shrinks to 1.
    // `lengths` must not be empty and needs a positive entry, or the loop could not end.
    std::vector<uint32_t> px;
    for (uint32_t run = 0; px.size() < static_cast<size_t>(w * h); ++run)
        px.insert(px.end(), static_cast<size_t>(lengths[run % lengths.size()]), 0xff000000u | (run * 7919u));
    return pattern(w, h, [&](int i) { return px[static_cast<size_t>(i)]; });
}

std::string svgText(const char* fill, int w = 20, int h = 10) {
    // The width and height attributes are what the size tests read back. Fills of equal length
    // give documents of equal length, so the tests can change the bytes without changing the file
    // size. The circle uses whole-number division: 20x10 puts it at 10,5 with radius 3.
    const std::string sw = std::to_string(w), sh = std::to_string(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + sw + "\" height=\"" + sh +
           "\" viewBox=\"0 0 " + sw + " " + sh + "\"><rect width=\"" + sw + "\" height=\"" + sh +
           "\" fill=\"#ffffff\"/><circle cx=\"" + std::to_string(w / 2) + "\" cy=\"" + std::to_string(h / 2) +
           "\" r=\"" + std::to_string(h / 3) + "\" fill=\"" + fill + "\"/></svg>";
}

// Every file under `dir`, as paths relative to it.
std::set<std::string> filesUnder(const std::string& dir) {
    // Folders are left out, so a cache that merely creates an empty folder does not change the
    // set. `dir` has to exist, or the iterator throws.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) out.insert(fs::relative(e.path(), dir).string());
    return out;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Parents are created because some names in the tests contain slashes.
    fs::create_directories(fs::path(path).parent_path());
    // Truncating matters when a short damaged file replaces a longer good one, whose tail would
    // otherwise survive. The temporary stream closes at the end of the statement, so the bytes are
    // in place before the next load.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <class T>
std::string bytesOf(const T& v) {
    // Raw object bytes in the machine's own order, which suits only plain values without padding,
    // such as the integers and floats used here.
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// A raster file as the cache writes one: magic, key, width, height, then the coded words.
std::string rasterFile(uint64_t key, uint32_t w, uint32_t h, const std::vector<uint32_t>& words,
                       const char* magic = "MFRLE32\n") {
    // Exactly 8 characters of the magic are taken, without the terminating zero, so `magic` must
    // hold at least 8. The header is then 8 + 8 + 4 + 4 = 24 bytes, which is where the first coded
    // word begins.
    std::string out(magic, 8);
    out += bytesOf(key) + bytesOf(w) + bytesOf(h);
    for (uint32_t word : words) out += bytesOf(word);
    return out;
}

// A count word with this top bit set is a run: the low 31 bits say how many pixels, and one colour
// word follows. With the bit clear, the count says how many single pixel words follow.
constexpr uint32_t kRun = 0x80000000u;

TEST(RasterCache, RastersComeBackExactlyWhateverTheirPixels) {
    testutil::TempDir dir;
    const std::string svg = dir.write("pic.svg", svgText("#3366cc"));
    Image drawn;
    std::string error;
    // An odd size gives rows of real, antialiased content to put beside the synthetic cases.
    ASSERT_TRUE(plat::rasterizeSvgTo(svg, 37, 23, drawn, error)) << error;

    struct Case {
        const char* what;
        Image image;
    };
    // The run cases put every length from 1 to 4 next to each other in both orders, where a coder
    // has to choose between a run and single pixels. The two "ending the picture" cases add up to
    // exactly 10 pixels (2 + 1 + 7 and 7 + 1 + 1 + 1), so the last group closes the file without
    // being cut.
    const Case cases[] = {
        {"a real raster", drawn},
        {"all one colour", pattern(64, 48, [](int) { return 0xff3366ccu; })},
        {"all clear", pattern(16, 16, [](int) { return 0u; })},
        {"alternating pixels", pattern(33, 7, [](int i) { return i % 2 ? 0xffffffffu : 0xff000000u; })},
        {"runs of exactly 1", runs(17, 3, {1})},
        {"runs of exactly 2", runs(17, 3, {2})},
        {"runs of exactly 3", runs(17, 3, {3})},
        {"runs of exactly 4", runs(17, 3, {4})},
        {"runs of 1, 2, 3 and 4 in turn", runs(29, 5, {1, 2, 3, 4})},
        {"runs of 4, 3, 2 and 1 in turn", runs(29, 5, {4, 3, 2, 1})},
        {"a run ending the picture", runs(5, 2, {2, 1, 7})},
        {"single pixels ending the picture", runs(5, 2, {7, 1, 1, 1})},
        {"a 1x1 picture", pattern(1, 1, [](int) { return 0x80402010u; })},
        {"a 2x1 picture", pattern(2, 1, [](int i) { return i ? 1u : 2u; })},
        {"a one-pixel-high strip", runs(300, 1, {3, 1, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RasterCache cache(dir.file("cache"));
        // Several cases share a size, and with it a file (four are 17x3), so each store must fully
        // replace the raster left by the case before.
        cache.store("pic", kKey, c.image);
        Image back;
        ASSERT_TRUE(cache.load("pic", kKey, c.image.width, c.image.height, back));
        EXPECT_EQ(back.width, c.image.width);
        EXPECT_EQ(back.height, c.image.height);
        EXPECT_TRUE(back.rgba == c.image.rgba);
    }

    // Flat colour is what the coding is for: a picture of one colour is a handful of words.
    RasterCache cache(dir.file("flat"));
    const Image flat = pattern(64, 64, [](int) { return 0xff3366ccu; });
    cache.store("flat", kKey, flat);
    // The raw pixels take 64 * 64 * 4 = 16384 bytes, so the limit is 2048. One run for the whole
    // picture would need 24 bytes of header and 8 of coding, 32 in all.
    EXPECT_LT(fs::file_size(dir.file("flat/flat@64x64.raster")), flat.rgba.size() / 8);
}

TEST(RasterCache, KeysFollowTheSvgBytes) {
    testutil::TempDir dir;
    uint64_t red = 0, blue = 0, again = 0, longer = 0, none = 0;
    ASSERT_TRUE(RasterCache::keyOf(dir.write("a.svg", svgText("#ff0000")), red));
    ASSERT_TRUE(RasterCache::keyOf(dir.write("b.svg", svgText("#0000ff")), blue));  // same length
    ASSERT_TRUE(RasterCache::keyOf(dir.write("c.svg", svgText("#ff0000")), again));
    // A trailing space draws nothing but still changes the key: it follows the bytes, not the
    // picture they make.
    ASSERT_TRUE(RasterCache::keyOf(dir.write("d.svg", svgText("#ff0000") + " "), longer));
    // Two files at different paths share a key when their bytes agree, so the path plays no part
    // in it.
    EXPECT_EQ(red, again);
    EXPECT_NE(red, blue);
    EXPECT_NE(red, longer);
    EXPECT_FALSE(RasterCache::keyOf(dir.file("missing.svg"), none));
}

TEST(RasterCache, AnotherKeyOrSizeIsAMiss) {
    testutil::TempDir dir;
    RasterCache cache(dir.path());
    const Image img = runs(4, 4, {1, 3});
    cache.store("pic", kKey, img);
    Image out;
    EXPECT_FALSE(cache.load("pic", kKey + 1, 4, 4, out)) << "another key";
    // 8x2 and 4x4 both hold 16 pixels, so a check of the pixel count alone would not tell them
    // apart.
    EXPECT_FALSE(cache.load("pic", kKey, 8, 2, out)) << "the same pixels in another shape";
    EXPECT_FALSE(cache.load("pic", kKey, 4, 5, out));
    EXPECT_FALSE(cache.load("other", kKey, 4, 4, out));
    EXPECT_FALSE(cache.load("pic", kKey, 0, 4, out));
    // -4 * -4 is 16 too, so each side has to be checked by itself and not just the product.
    EXPECT_FALSE(cache.load("pic", kKey, -4, -4, out));
    // Loading the right entry last shows that it was there all along and that the misses above did
    // not remove it.
    EXPECT_TRUE(cache.load("pic", kKey, 4, 4, out));
}

TEST(RasterCache, DamagedRasterFilesAreMisses) {
    testutil::TempDir dir;
    RasterCache cache(dir.path());
    // A 4x2 picture: a run of 5, then 3 single pixels.
    const std::vector<uint32_t> good = {kRun | 5, 0xff0000ffu, 3, 1, 2, 3};
    // Six words after the 24-byte header make 48 bytes, and 5 + 3 pixels fill the 4x2 picture
    // exactly. The damaged cases below are cuts, additions or near copies of this file.
    const std::string file = rasterFile(kKey, 4, 2, good);
    const std::string path = dir.file("pic@4x2.raster");
    writeBytes(path, file);
    Image out;
    ASSERT_TRUE(cache.load("pic", kKey, 4, 2, out)) << "the well-formed file reads";
    EXPECT_EQ(out.rgba.size(), 32u);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Most cases break one rule while the rest still adds up. 8x1 has the right number of pixels
    // but the wrong shape; the zero counts are followed by a full 5 + 3 pixels; the run without
    // its colour has counts summing to 8 but ends too early. Others miss by one: 5 + 4 is 9 pixels
    // for 8 places, and a run of 7 leaves one unfilled.
    const Case cases[] = {
        {"an empty file", ""},
        {"half a header", file.substr(0, 10)},
        {"a header and no pixels", file.substr(0, 24)},
        {"the last word cut off", file.substr(0, file.size() - 4)},
        {"the last word cut in half", file.substr(0, file.size() - 2)},
        {"a run without its colour", rasterFile(kKey, 4, 2, {3, 1, 2, 3, kRun | 5})},
        {"bad magic", rasterFile(kKey, 4, 2, good, "MFRLE31\n")},
        {"another key", rasterFile(kKey ^ 1, 4, 2, good)},
        {"a width unlike the name's", rasterFile(kKey, 8, 1, good)},
        {"a height unlike the name's", rasterFile(kKey, 4, 3, good)},
        {"a trailing word", file + bytesOf(uint32_t{0xffffffffu})},
        {"a trailing run", file + bytesOf(kRun | 1) + bytesOf(uint32_t{7})},
        {"a trailing byte", file + "x"},
        {"a run count past the end", rasterFile(kKey, 4, 2, {kRun | 9, 0xff0000ffu})},
        {"a run count at the top", rasterFile(kKey, 4, 2, {kRun | 0x7fffffffu, 1})},
        {"a literal count past the end", rasterFile(kKey, 4, 2, {kRun | 5, 1, 4, 1, 2, 3, 4})},
        {"a literal count past the file", rasterFile(kKey, 4, 2, {kRun | 5, 1, 3, 1, 2})},
        {"a count of zero", rasterFile(kKey, 4, 2, {0, kRun | 5, 1, 3, 1, 2, 3})},
        {"a run of zero", rasterFile(kKey, 4, 2, {kRun, 9, kRun | 5, 1, 3, 1, 2, 3})},
        {"too few pixels", rasterFile(kKey, 4, 2, {kRun | 7, 1})},
        {"far more words than any coding makes", rasterFile(kKey, 4, 2, std::vector<uint32_t>(64, 1u))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        Image miss;
        EXPECT_FALSE(cache.load("pic", kKey, 4, 2, miss));
        // A file can turn out bad after some groups have been decoded, and those pixels must not
        // reach the caller.
        EXPECT_TRUE(miss.rgba.empty());
    }

    // A damaged file is drawn again and replaced through rasterize().
    const std::string svg = dir.write("pic.svg", svgText("#00ff00"));
    uint64_t key = 0;
    ASSERT_TRUE(RasterCache::keyOf(svg, key));
    // This time the header is right, with the SVG's real key, so only the body gives the damage
    // away: a run of 9 in a picture of 8 pixels.
    writeBytes(path, rasterFile(key, 4, 2, {kRun | 9, 1}));
    Image drawn, direct;
    std::string error;
    ASSERT_TRUE(cache.rasterize("pic", svg, 4, 2, drawn, error)) << error;
    ASSERT_TRUE(plat::rasterizeSvgTo(svg, 4, 2, direct, error)) << error;
    EXPECT_TRUE(drawn.rgba == direct.rgba);
    Image back;
    // The damaged bytes could only miss, so a hit here proves that rasterize() wrote the new
    // drawing over them.
    ASSERT_TRUE(cache.load("pic", key, 4, 2, back));
    EXPECT_TRUE(back.rgba == direct.rgba);
}

TEST(RasterCache, DamagedSizeRecordsAreMisses) {
    testutil::TempDir dir;
    RasterCache cache(dir.path());
    // Both numbers are exact in binary floating point, so the comparisons below can ask for
    // equality.
    cache.storeSize("pic", kKey, 20.f, 10.5f);
    float w = 0, h = 0;
    ASSERT_TRUE(cache.loadSize("pic", kKey, w, h));
    EXPECT_EQ(w, 20.f);
    EXPECT_EQ(h, 10.5f);
    EXPECT_FALSE(cache.loadSize("pic", kKey + 1, w, h)) << "another key";
    EXPECT_FALSE(cache.loadSize("other", kKey, w, h));

    const std::string path = dir.file("pic.size");
    // A size record has the raster header's layout with floats for the sides, 24 bytes in all and
    // nothing after them. The cut and extended cases are therefore 23 and 25 bytes long.
    auto record = [](uint64_t key, float rw, float rh, const char* magic = "MFSIZE1\n") {
        return std::string(magic, 8) + bytesOf(key) + bytesOf(rw) + bytesOf(rh);
    };
    const std::string good = record(kKey, 20.f, 10.f);
    // Every ordered comparison with NaN is false, so a check written as "reject if w <= 0" would
    // let it through; the sides must be shown to be positive instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an empty file", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a trailing byte", good + "x"},
        {"bad magic", record(kKey, 20.f, 10.f, "MFSIZE2\n")},
        {"a width of zero", record(kKey, 0.f, 10.f)},
        {"a negative height", record(kKey, 20.f, -1.f)},
        {"a width that is not a number", record(kKey, nan, 10.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        // No valid record can hold -1, so finding it afterwards shows that nothing was written to
        // the outputs.
        float mw = -1, mh = -1;
        EXPECT_FALSE(cache.loadSize("pic", kKey, mw, mh));
        EXPECT_EQ(mw, -1.f) << "a miss leaves the size alone";
        EXPECT_EQ(mh, -1.f);
    }
}

TEST(RasterCache, NamesThatCouldLeaveTheFolderOrHideAreNeverUsed) {
    testutil::TempDir dir;
    RasterCache cache(dir.file("cache"));
    const Image img = runs(2, 2, {1});
    cache.store("ok", kKey, img);
    cache.storeSize("ok", kKey, 2.f, 2.f);
    // These bytes are valid for kKey at 2x2 and are planted below under each bad name, which
    // leaves the name as the only reason for a miss.
    const std::string goodRaster = testutil::readFile(dir.file("cache/ok@2x2.raster"));
    const std::string goodSize = testutil::readFile(dir.file("cache/ok.size"));
    ASSERT_FALSE(goodRaster.empty());
    ASSERT_FALSE(goodSize.empty());

    // The empty name would give files called "@2x2.raster" and ".size", and "x@1x1" would blur the
    // "@" that divides name from size.
    for (const std::string name : {"../x", "a/b", ".hidden", "", "..", "/abs", "a b", "a\\b", "x@1x1"}) {
        SCOPED_TRACE("'" + name + "'");
        // Nothing is written...
        const auto before = filesUnder(dir.path());
        cache.store(name, kKey, img);
        cache.storeSize(name, kKey, 2.f, 2.f);
        // The listing starts at the parent of the cache folder, so a file that "../x" put beside
        // the cache would show up. It is taken anew for each name because the files planted in
        // earlier rounds stay there.
        EXPECT_EQ(filesUnder(dir.path()), before);
        // ...and nothing is read, even where a good file lies at the place the name leads to.
        const std::string raster = dir.file("cache/" + name + "@2x2.raster");
        const std::string size = dir.file("cache/" + name + ".size");
        writeBytes(raster, goodRaster);
        writeBytes(size, goodSize);
        Image out;
        float w = 0, h = 0;
        EXPECT_FALSE(cache.load(name, kKey, 2, 2, out));
        EXPECT_FALSE(cache.loadSize(name, kKey, w, h));
    }
    // Dots inside a name are fine.
    cache.store("cup.base-2_x", kKey, img);
    Image out;
    EXPECT_TRUE(cache.load("cup.base-2_x", kKey, 2, 2, out));
}

TEST(RasterCache, EachPictureKeepsItsNewestFourSizes) {
    testutil::TempDir dir;
    RasterCache cache(dir.path());
    const auto now = fs::file_time_type::clock::now();
    auto raster = [&](const std::string& name, int w) {
        return dir.file(name + "@" + std::to_string(w) + "x1.raster");
    };
    // Four sizes of "pic", their ages out of order: 3 px is the oldest, 1 px the newest.
    const int ages[] = {1, 3, 4, 2};  // hours, for widths 1..4
    // Neither the order of storing nor the width matches the order of age, so pruning can only
    // pick the right file by its time.
    for (int w = 1; w <= 4; ++w) {
        cache.store("pic", kKey, runs(w, 1, {1}));
        // Ages are set by hand since files written in one quick loop may carry equal times.
        fs::last_write_time(raster("pic", w), now - std::chrono::hours(ages[w - 1]));
    }
    // Another picture with four sizes of its own, older than all of them, and pic's size.
    for (int w = 1; w <= 4; ++w) {
        // "pic2" begins with "pic", so matching names by that prefix alone would count these
        // files, and at 10 hours they would be the first to go.
        cache.store("pic2", kKey, runs(w, 1, {1}));
        fs::last_write_time(raster("pic2", w), now - std::chrono::hours(10));
    }
    cache.storeSize("pic", kKey, 1.f, 1.f);
    // At 20 hours the size record is older than every raster, so it would be lost first if it
    // counted as one of the sizes.
    fs::last_write_time(dir.file("pic.size"), now - std::chrono::hours(20));

    // Storing a size kept already prunes nothing.
    cache.store("pic", kKey, runs(2, 1, {2}));
    for (int w = 1; w <= 4; ++w) EXPECT_TRUE(fs::exists(raster("pic", w))) << w;

    // A fifth size forces one out: width 3, at 4 hours, is older than widths 1, 2 and 4.
    cache.store("pic", kKey, runs(5, 1, {1}));
    Image out;
    EXPECT_TRUE(cache.load("pic", kKey, 5, 1, out)) << "the new size is kept";
    EXPECT_TRUE(fs::exists(raster("pic", 1)));
    EXPECT_TRUE(fs::exists(raster("pic", 2)));
    EXPECT_FALSE(fs::exists(raster("pic", 3))) << "the oldest goes";
    EXPECT_TRUE(fs::exists(raster("pic", 4)));
    for (int w = 1; w <= 4; ++w) EXPECT_TRUE(fs::exists(raster("pic2", w))) << "another picture's " << w;
    EXPECT_TRUE(fs::exists(dir.file("pic.size")));

    // Sizes stored one after another, as fast as they come (within one tick of the file
    // clock, so their times tie): each one just stored stays, and never more than four.
    auto keptSizes = [&] {
        std::vector<int> widths;
        for (const std::string& f : filesUnder(dir.path()))
            if (f.rfind("pic@", 0) == 0) widths.push_back(std::stoi(f.substr(4)));
        return widths;
    };
    for (int w = 6; w <= 12; ++w) {
        cache.store("pic", kKey, runs(w, 1, {1}));
        // With tied times, sorting by age could just as well drop the newcomer, so the file just
        // written has to be exempt from pruning.
        EXPECT_TRUE(cache.load("pic", kKey, w, 1, out)) << "the raster just stored, " << w << " px";
        EXPECT_LE(keptSizes().size(), 4u) << w;
    }
    std::vector<int> widths = keptSizes();
    // The folder must be full here, or the next store would have nothing to prune and widths[0]
    // might not exist.
    ASSERT_EQ(widths.size(), static_cast<size_t>(RasterCache::kMaxSizesPerPicture));

    // Files stamped later than the one just stored (a clock put back, a cache copied from
    // another machine): the new raster still stays, and the oldest of the others goes.
    for (size_t i = 0; i < widths.size(); ++i)
        fs::last_write_time(raster("pic", widths[i]), now + std::chrono::hours(1 + static_cast<int>(i)));
    // The others are now stamped 1 to 4 hours ahead, so the new raster is the oldest of five by
    // its time. Keeping the newest four by time alone would delete it; instead widths[0], at 1
    // hour ahead, has to go.
    cache.store("pic", kKey, runs(13, 1, {1}));
    EXPECT_TRUE(cache.load("pic", kKey, 13, 1, out)) << "the raster just stored is kept";
    EXPECT_FALSE(fs::exists(raster("pic", widths[0]))) << "the oldest of the others goes";
    for (size_t i = 1; i < widths.size(); ++i) EXPECT_TRUE(fs::exists(raster("pic", widths[i]))) << widths[i];
}

TEST(RasterCache, RasterizeAndSvgSizeAnswerAsTheRasteriserAndReadBack) {
    testutil::TempDir dir;
    RasterCache cache(dir.file("cache"));
    const std::string svg = dir.write("pic.svg", svgText("#ff0000"));
    uint64_t key = 0;
    ASSERT_TRUE(RasterCache::keyOf(svg, key));

    Image direct, first, second;
    std::string error;
    ASSERT_TRUE(plat::rasterizeSvgTo(svg, 40, 30, direct, error)) << error;
    ASSERT_TRUE(cache.rasterize("pic", svg, 40, 30, first, error)) << error;
    EXPECT_EQ(first.width, 40);
    EXPECT_EQ(first.height, 30);
    EXPECT_TRUE(first.rgba == direct.rgba);
    EXPECT_TRUE(fs::exists(dir.file("cache/pic@40x30.raster")));
    Image kept;
    ASSERT_TRUE(cache.load("pic", key, 40, 30, kept)) << "kept under the SVG's key";
    EXPECT_TRUE(kept.rgba == direct.rgba);
    // Drawing again would give the same pixels, so this call alone cannot show that the file was
    // read; the marked raster below does.
    ASSERT_TRUE(cache.rasterize("pic", svg, 40, 30, second, error)) << error;
    EXPECT_TRUE(second.rgba == direct.rgba);

    // The second call reads the file: a raster filed under the SVG's key is what comes back.
    const Image marked = pattern(40, 30, [](int) { return 0xff00ff00u; });
    // Solid green is nothing this SVG could draw, so getting it back means that rasterize() took
    // the stored file.
    cache.store("pic", key, marked);
    Image read;
    ASSERT_TRUE(cache.rasterize("pic", svg, 40, 30, read, error)) << error;
    EXPECT_TRUE(read.rgba == marked.rgba);

    // The SVG changes (same length, another colour): drawn again, not read.
    dir.write("pic.svg", svgText("#0000ff"));
    Image blue, blueDirect;
    // The file on disk still has the right name and size and holds green pixels; only its key no
    // longer fits.
    ASSERT_TRUE(cache.rasterize("pic", svg, 40, 30, blue, error)) << error;
    ASSERT_TRUE(plat::rasterizeSvgTo(svg, 40, 30, blueDirect, error)) << error;
    EXPECT_TRUE(blue.rgba == blueDirect.rgba);
    // Guards the check before it: had both drawings come out alike, a stale raster could have
    // passed as the new one.
    EXPECT_FALSE(blue.rgba == direct.rgba);

    // The SVG's size, the same way.
    float w = 0, h = 0, dw = 0, dh = 0;
    ASSERT_TRUE(plat::svgSize(svg, dw, dh, error)) << error;
    ASSERT_TRUE(cache.svgSize("pic", svg, w, h, error)) << error;
    EXPECT_EQ(w, dw);
    EXPECT_EQ(h, dh);
    EXPECT_TRUE(fs::exists(dir.file("cache/pic.size")));
    // The SVG was rewritten since `key` was taken, and a record filed under the old key would be a
    // miss.
    ASSERT_TRUE(RasterCache::keyOf(svg, key));
    // 123x45 is not the SVG's 20x10, so seeing it come back shows that the record was read and the
    // SVG was not measured again.
    cache.storeSize("pic", key, 123.f, 45.f);
    ASSERT_TRUE(cache.svgSize("pic", svg, w, h, error));
    EXPECT_EQ(w, 123.f) << "read back from the record";
    EXPECT_EQ(h, 45.f);
    dir.write("pic.svg", svgText("#0000ff", 60, 12));
    ASSERT_TRUE(cache.svgSize("pic", svg, w, h, error)) << error;
    EXPECT_EQ(w, 60.f) << "a changed SVG is read again";
    EXPECT_EQ(h, 12.f);
}

TEST(RasterCache, BrokenOrMissingSvgsFailAsTheRasteriserDoesAndKeepNothing) {
    testutil::TempDir dir;
    RasterCache cache(dir.file("cache"));
    // One file exists but its tag is never closed, so it has a key and fails in drawing; the other
    // has no bytes to take a key from.
    for (const std::string& svg : {dir.write("broken.svg", "<svg width=\"10\""), dir.file("missing.svg")}) {
        SCOPED_TRACE(svg);
        Image out;
        float w = 0, h = 0;
        std::string error, direct;
        EXPECT_FALSE(cache.rasterize("pic", svg, 10, 10, out, error));
        EXPECT_FALSE(plat::rasterizeSvgTo(svg, 10, 10, out, direct));
        EXPECT_EQ(error, direct);
        // Cleared so that the messages from rasterising cannot make the comparison for svgSize()
        // pass.
        error.clear();
        direct.clear();
        EXPECT_FALSE(cache.svgSize("pic", svg, w, h, error));
        EXPECT_FALSE(plat::svgSize(svg, w, h, direct));
        EXPECT_EQ(error, direct);
    }
    // The folder may be missing or empty, but must hold nothing. is_empty() throws on a missing
    // path, so exists() has to be asked first.
    EXPECT_FALSE(fs::exists(dir.file("cache")) && !fs::is_empty(dir.file("cache")));
}

TEST(RasterCache, AnEmptyFolderKeepsNothing) {
    testutil::TempDir dir;
    const std::string svg = dir.write("pic.svg", svgText("#ff0000"));
    RasterCache off("");
    EXPECT_FALSE(off.enabled());
    Image drawn, direct;
    std::string error;
    // With no folder the calls still have to answer, by drawing and measuring each time.
    ASSERT_TRUE(off.rasterize("pic", svg, 8, 4, drawn, error)) << error;
    ASSERT_TRUE(plat::rasterizeSvgTo(svg, 8, 4, direct, error)) << error;
    EXPECT_TRUE(drawn.rgba == direct.rgba);
    float w = 0, h = 0;
    ASSERT_TRUE(off.svgSize("pic", svg, w, h, error)) << error;
    EXPECT_EQ(w, 20.f);
    uint64_t key = 0;
    ASSERT_TRUE(RasterCache::keyOf(svg, key));
    off.store("pic", key, direct);
    off.storeSize("pic", key, 1.f, 1.f);
    Image out;
    EXPECT_FALSE(off.load("pic", key, 8, 4, out));
    EXPECT_FALSE(off.loadSize("pic", key, w, h));
    // An empty folder joined to a file name with a slash would point at the root of the disk, and
    // joined without one at the working directory. These checks cover both places.
    EXPECT_FALSE(fs::exists("/pic@8x4.raster"));
    EXPECT_FALSE(fs::exists("/pic.size"));
    EXPECT_FALSE(fs::exists("pic@8x4.raster"));
    // The SVG the test wrote itself is the one file allowed in its folder.
    EXPECT_EQ(filesUnder(dir.path()), std::set<std::string>{"pic.svg"});
}

}  // namespace
