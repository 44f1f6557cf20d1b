// SVG rasterising and PNG files: sizes, straight colours out of premultiplied cairo data,
// the write-then-rename of pictures, and clear errors on bad files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/PictureFiles.h"
#include "platform/Platform.h"
#include "tests/support/TempDir.h"

namespace {

using testutil::TempDir;

// Rows lie one after another, four bytes to a pixel: (3, 7) in a picture 30 wide starts at byte (7
// * 30 + 3) * 4 = 852. Nothing checks the range, and the pointer is good until rgba is resized.
const uint8_t* pixel(const plat::Image& img, int x, int y) {
    return img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
}

// Left half opaque red, right half blue at half opacity.
const char* twoHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
         <rect x="0" y="0" width="10" height="10" fill="#ff0000"/>
         <rect x="10" y="0" width="10" height="10" fill="#3366cc" fill-opacity="0.5"/>
       </svg>)";

TEST(Svg, SizeAndStraightColoursAtAScale) {
    TempDir dir;
    std::string path = dir.write("halves.svg", twoHalves);
    std::string error;
    float w = 0, h = 0;
    ASSERT_TRUE(plat::svgSize(path, w, h, error)) << error;
    EXPECT_FLOAT_EQ(w, 20.f);
    EXPECT_FLOAT_EQ(h, 10.f);

    plat::Image img;
    ASSERT_TRUE(plat::rasterizeSvg(path, 1.5f, img, error)) << error;
    EXPECT_EQ(img.width, 30);
    EXPECT_EQ(img.height, 15);
    ASSERT_EQ(img.rgba.size(), 30u * 15u * 4u);
    // At this scale the halves meet at x = 15, so columns 3 and 25 lie well clear of the blended
    // seam.
    const uint8_t* red = pixel(img, 3, 7);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(red[3], 255);
    // Premultiplied this would read about (26, 51, 102, 128): the colour must come back whole.
    const uint8_t* blue = pixel(img, 25, 7);
    // Eight-bit premultiplied storage loses a little: 0x33 is 51, kept as 26 at alpha 128, and 26
    // * 255 / 128 gives about 52. Hence the tolerance of 2.
    EXPECT_NEAR(blue[0], 0x33, 2);
    EXPECT_NEAR(blue[1], 0x66, 2);
    EXPECT_NEAR(blue[2], 0xcc, 2);
    EXPECT_NEAR(blue[3], 128, 1);
}

TEST(Svg, ViewBoxOnlyGivesTheBoxSizeAndFractionalSizesRoundUp) {
    TempDir dir;
    // With no width or height, the size has to come from the last two viewBox numbers.
    std::string path = dir.write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 7 3">
        <rect width="7" height="3" fill="#00ff00"/></svg>)");
    std::string error;
    float w = 0, h = 0;
    ASSERT_TRUE(plat::svgSize(path, w, h, error)) << error;
    EXPECT_FLOAT_EQ(w, 7.f);
    EXPECT_FLOAT_EQ(h, 3.f);
    plat::Image img;
    ASSERT_TRUE(plat::rasterizeSvg(path, 0.5f, img, error)) << error;
    EXPECT_EQ(img.width, 4);   // ceil(3.5)
    EXPECT_EQ(img.height, 2);  // ceil(1.5)
}

TEST(Svg, BadFilesAreErrorsNotCrashes) {
    TempDir dir;
    // Each bad file goes through both calls, so asking for the size must fail wherever drawing
    // would. The huge one would need 900000 * 900000 * 4 bytes, over three terabytes.
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
    } cases[] = {
        {"missing.svg", nullptr},
        {"empty.svg", ""},
        {"garbage.svg", "this is not xml <<<"},
        {"huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="900000" height="900000"/>)"},
        {"nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"},
    };
    for (const auto& c : cases) {
        std::string path = c.text ? dir.write(c.name, c.text) : dir.file(c.name);
        std::string error;
        plat::Image img;
        float w = 0, h = 0;
        EXPECT_FALSE(plat::rasterizeSvg(path, 1.f, img, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Emptied between the two calls so that svgSize() has to give a reason of its own.
        error.clear();
        EXPECT_FALSE(plat::svgSize(path, w, h, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string path = dir.write("ok.svg", twoHalves), error;
    plat::Image img;
    // The file is good, so these failures come from the scale alone.
    EXPECT_FALSE(plat::rasterizeSvg(path, 0.f, img, error));
    EXPECT_FALSE(plat::rasterizeSvg(path, -1.f, img, error));
    error.clear();
    // A 20 by 10 drawing at this scale would be 20 million by 10 million pixels.
    EXPECT_FALSE(plat::rasterizeSvg(path, 1e6f, img, error));  // would be gigabytes of pixels
    EXPECT_FALSE(error.empty());
}

TEST(Png, RoundTripKeepsStraightColoursAndLeavesNoTemporaryFile) {
    TempDir dir;
    plat::Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {255, 0,   0,  255, 0,  255, 0,   255, 0,   0,   255, 255,   // opaque
                10,  200, 30, 0,   40, 80,  120, 128, 250, 251, 252, 255};  // clear, half, opaque
    std::string path = dir.file("shot.png"), error;
    ASSERT_TRUE(plat::writePng(path, img, error)) << error;

    // The whole folder is listed, so a leftover temporary file of whatever name would show up.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"shot.png"});

    plat::Image back;
    ASSERT_TRUE(plat::readPng(path, back, error)) << error;
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    // Opaque pixels must match exactly. Pixel 3 is clear, so just its alpha is compared further
    // down, and pixel 4 at half opacity gets a tolerance for rounding through premultiplied
    // values.
    for (int i : {0, 1, 2, 5}) {
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(back.rgba[i * 4 + ch], img.rgba[i * 4 + ch]) << "pixel " << i << " channel " << ch;
    }
    EXPECT_EQ(back.rgba[3 * 4 + 3], 0);  // a clear pixel stays clear
    for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(back.rgba[4 * 4 + ch], img.rgba[4 * 4 + ch], 2) << ch;
}

// Screen-sized pictures are deflated in stretches of rows on several threads: every pixel
// comes back, an opaque frame is stored without alpha and one with clear pixels keeps it.
TEST(Png, LargePicturesInStretchesComeBackWholeWithAlphaOnlyWhenNeeded) {
    TempDir dir;
    struct Case {
        int width, height;
        bool clearPixel;
    };
    // The sizes run from many rows down to a single one, with odd widths and heights between them,
    // so the rows don't divide evenly in every case.
    for (const Case& c :
         {Case{1280, 720, false}, Case{333, 701, true}, Case{7, 129, false}, Case{64, 1, true}}) {
        plat::Image img;
        img.width = c.width;
        img.height = c.height;
        img.rgba.resize(static_cast<size_t>(c.width) * c.height * 4);
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            // The channels repeat at different periods, and 251 divides none of the widths, so
            // each row starts at another red value than the one above. Rows swapped or lost
            // between stretches would therefore show.
            const size_t p = i / 4;
            img.rgba[i] = static_cast<uint8_t>(p % 251);
            img.rgba[i + 1] = static_cast<uint8_t>((p / 7) % 256);
            img.rgba[i + 2] = static_cast<uint8_t>(p % 3 ? 200 : 17);
            img.rgba[i + 3] = 255;
        }
        // The last byte is the alpha of the last pixel, so the search for transparency has to
        // reach the very end of the picture.
        if (c.clearPixel) img.rgba[img.rgba.size() - 1] = 0;
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(plat::encodePng(img, bytes, error)) << error;
        ASSERT_GT(bytes.size(), 26u);
        // Byte 25 follows the 8-byte signature, 8 bytes of chunk length and type, 8 of width and
        // height, and one of bit depth. In PNG, 2 means RGB and 6 means RGBA.
        EXPECT_EQ(bytes[25], c.clearPixel ? 6 : 2) << "the colour type: RGBA only with clear pixels";
        const std::string path = dir.file("big.png");
        ASSERT_TRUE(plat::writeWhole(path, bytes, error)) << error;
        plat::Image back;
        ASSERT_TRUE(plat::readPng(path, back, error)) << error;
        ASSERT_EQ(back.width, c.width);
        ASSERT_EQ(back.height, c.height);
        // Differences are counted and checked once, since a 1280 by 720 picture holds over 3.6
        // million bytes and could otherwise print a failure for each.
        size_t wrong = 0;
        for (size_t i = 0; i + 4 <= img.rgba.size() - 4; ++i) wrong += back.rgba[i] != img.rgba[i];
        EXPECT_EQ(wrong, 0u) << c.width << "x" << c.height;
    }
}

TEST(Png, OverwritesInPlaceAndFailsCleanly) {
    TempDir dir;
    plat::Image one{1, 1, {1, 2, 3, 255}}, two{2, 1, {9, 9, 9, 255, 8, 8, 8, 255}};
    std::string path = dir.file("same.png"), error;
    ASSERT_TRUE(plat::writePng(path, one, error));
    ASSERT_TRUE(plat::writePng(path, two, error));
    plat::Image back;
    ASSERT_TRUE(plat::readPng(path, back, error));
    // A width of 2 shows that the second picture replaced the first under the same name.
    EXPECT_EQ(back.width, 2);

    // The short picture claims 2 by 2, which takes 16 bytes, and has 4. The last case shows that
    // writePng() does not make missing folders itself, unlike the gallery's saves.
    struct Case {
        const char* what;
        plat::Image img;
        std::string path;
    } cases[] = {
        {"empty picture", plat::Image{}, dir.file("a.png")},
        {"short data", plat::Image{2, 2, {0, 0, 0, 255}}, dir.file("b.png")},
        {"missing folder", one, dir.file("no/such/folder/c.png")},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(plat::writePng(c.path, c.img, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);  // only same.png: failed writes leave nothing behind

    error.clear();
    EXPECT_FALSE(plat::readPng(dir.write("bad.png", "not a png"), back, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plat::readPng(dir.file("none.png"), back, error));
}

// Under a file-size limit the write fails (it must not kill the game) and no part of the
// picture is left, neither under its name nor under the temporary one; an older picture of
// that name stays as it was.
TEST(Png, AWriteCutShortByAFileSizeLimitLeavesTheOldPictureOrNothing) {
    TempDir dir;
    plat::Image small{1, 1, {1, 2, 3, 255}};
    plat::Image noisy{256, 256, {}};
    // A fixed start value gives the same noise in each run.
    uint32_t x = 12345;
    for (int i = 0; i < 256 * 256 * 4; ++i) {
        x = x * 1103515245u + 12345u;  // noise does not compress: the file is ~256 KB
        // The multiplication wraps at 32 bits, and the top byte is taken because the low bits of
        // such a generator repeat after few steps.
        noisy.rgba.push_back(static_cast<uint8_t>(x >> 24));
    }
    std::string error;
    ASSERT_TRUE(plat::writePng(dir.file("kept.png"), small, error)) << error;
    // The limit is set in a child process, because a lowered hard limit can't be raised again
    // without privileges and would hamper the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With the signal ignored, a write beyond the limit returns an error where it would
        // otherwise end the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        // Test failures recorded in the child would be lost to the parent, so they travel in the
        // exit code: bit 1 for a write that claimed success, bit 2 for an error without the file
        // name.
        int faults = 0;
        if (plat::writePng(dir.file("kept.png"), noisy, why)) faults |= 1;
        if (plat::writePng(dir.file("new.png"), noisy, why)) faults |= 1;
        // By now the message is that of the second write, so new.png is the name to look for.
        if (why.find("new.png") == std::string::npos) faults |= 2;
        // Leaves without running destructors; a normal return would let the child's copy of dir
        // delete the folder that the parent is about to inspect.
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has meaning only after a normal exit, so this is settled before the bits are
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the limit instead of failing the write";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a cut-short write reported success";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the error does not name the file";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"kept.png"});
    plat::Image back;
    ASSERT_TRUE(plat::readPng(dir.file("kept.png"), back, error)) << error;
    // One pixel wide is the old picture; the noisy one would be 256.
    EXPECT_EQ(back.width, 1);
}

// The bytes handed over in memory are the bytes a written file holds, and refuse what a
// write refuses.
TEST(Png, EncodedBytesAreTheFileBytes) {
    TempDir dir;
    // Opaque, half-clear and clear pixels together, so the comparison covers a file stored with
    // alpha.
    plat::Image img{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 7, 8, 9, 255}};
    std::string path = dir.file("p.png"), error;
    ASSERT_TRUE(plat::writePng(path, img, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::encodePng(img, bytes, error)) << error;
    // Equal bytes also mean that encoding the same picture twice gives the same result.
    EXPECT_EQ(bytes, file);

    // The second picture needs 3 * 1 * 4 = 12 bytes and has 4.
    for (const plat::Image& bad : {plat::Image{}, plat::Image{3, 1, {1, 2, 3, 255}}}) {
        error.clear();
        EXPECT_FALSE(plat::encodePng(bad, bytes, error));
        EXPECT_FALSE(error.empty());
        // On the first pass bytes still holds the good picture from above, so a refusal has to
        // empty it.
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(Text, DrawsTheColourAntiAliasedAndReportsAMissingFont) {
    plat::Image img;
    std::string error;
    ASSERT_TRUE(plat::renderText("Muffora 123", 24, 200, 40, 10, img, error)) << error;
    ASSERT_GT(img.width, 40);
    ASSERT_GT(img.height, 10);
    int solid = 0, partial = 0;
    // Fully covered pixels must carry the requested colour exactly; those on the edges are merely
    // counted.
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        uint8_t a = img.rgba[i + 3];
        if (a == 255) {
            ++solid;
            EXPECT_EQ(img.rgba[i], 200);
            EXPECT_EQ(img.rgba[i + 1], 40);
            EXPECT_EQ(img.rgba[i + 2], 10);
        } else if (a > 0) {
            ++partial;
        }
    }
    EXPECT_GT(solid, 0);
    EXPECT_GT(partial, 0);  // blended edges, not a hard mask

    // Empty text is no error and still gives a picture at least one pixel wide.
    ASSERT_TRUE(plat::renderText("", 24, 0, 0, 0, img, error));
    EXPECT_GE(img.width, 1);

    // Text has been drawn twice by now, so the font setting must be looked at again in later calls
    // for this one to fail.
    setenv("MUFFORA_FONT", "/no/such/font.ttf", 1);
    error.clear();
    EXPECT_FALSE(plat::renderText("hello", 24, 0, 0, 0, img, error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
    // Removed so that later tests in the same process find their font again.
    unsetenv("MUFFORA_FONT");
}

}  // namespace
