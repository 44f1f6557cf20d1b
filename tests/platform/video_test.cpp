// The off-screen video: real software-rendered pixels for captures, with the texture
// blending, source fractions, mirroring and tinting the renderer relies on.
#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace {

struct Rgb {
    int r, g, b;
};

class OffscreenVideo : public ::testing::Test {
protected:
    void SetUp() override {
        bool headless = false;
        std::string why;
        video = plat::makeVideo(64, 32, true, "Muffora", headless, why);
        ASSERT_TRUE(video) << why;
        ASSERT_TRUE(headless);
    }
    Rgb at(int x, int y) {
        EXPECT_TRUE(video->readPixels(frame));
        const uint8_t* p = frame.rgba.data() + (static_cast<size_t>(y) * frame.width + x) * 4;
        EXPECT_EQ(p[3], 255);
        return {p[0], p[1], p[2]};
    }
    // A 2x1 texture: left pixel red, right pixel green, both opaque.
    int redGreen() {
        plat::Image img{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
        return video->createTexture(img);
    }
    std::unique_ptr<plat::Video> video;
    plat::Image frame;
};

#define EXPECT_RGB(c, R, G, B, tol) \
    do {                            \
        Rgb c_ = (c);               \
        EXPECT_NEAR(c_.r, R, tol);  \
        EXPECT_NEAR(c_.g, G, tol);  \
        EXPECT_NEAR(c_.b, B, tol);  \
    } while (0)

TEST_F(OffscreenVideo, SizeAndClearAndFill) {
    EXPECT_EQ(video->width(), 64);
    EXPECT_EQ(video->height(), 32);
    video->clear(10, 20, 30);
    video->fillRect(0, 0, 8, 8, 255, 255, 255, 128);
    video->present();
    ASSERT_TRUE(video->readPixels(frame));
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 32);
    EXPECT_RGB(at(20, 20), 10, 20, 30, 0);
    EXPECT_RGB(at(2, 2), 133, 137, 143, 2);  // half white over the clear colour
}

TEST_F(OffscreenVideo, DrawsTexturesWithSourceFractionsFlipAlphaAndTint) {
    int tex = redGreen();
    ASSERT_GE(tex, 0);
    video->clear(0, 0, 0);
    plat::DrawCmd full{tex, 0, 0, 16, 8};
    video->draw(full);
    plat::DrawCmd mirrored = full;
    mirrored.x = 16;
    mirrored.flipX = true;
    video->draw(mirrored);
    plat::DrawCmd rightHalf{tex, 32, 0, 8, 8, 0.5f, 0, 0.5f, 1};
    video->draw(rightHalf);
    plat::DrawCmd faded = full;
    faded.x = 40;
    faded.alpha = 0.5f;
    video->draw(faded);
    plat::DrawCmd tinted = full;
    tinted.y = 16;
    tinted.r = 128;
    tinted.g = 0;
    tinted.b = 0;
    video->draw(tinted);
    video->present();

    EXPECT_RGB(at(2, 4), 255, 0, 0, 0);
    EXPECT_RGB(at(14, 4), 0, 255, 0, 0);
    EXPECT_RGB(at(18, 4), 0, 255, 0, 0);  // mirrored: green on the left
    EXPECT_RGB(at(30, 4), 255, 0, 0, 0);
    EXPECT_RGB(at(34, 4), 0, 255, 0, 0);  // only the right half of the texture
    EXPECT_RGB(at(42, 4), 128, 0, 0, 2);  // half alpha over black
    EXPECT_RGB(at(2, 20), 128, 0, 0, 2);  // red tinted down
    EXPECT_RGB(at(14, 20), 0, 0, 0, 0);   // green times no green
}

TEST_F(OffscreenVideo, StraightAlphaTextureBlendsOnce) {
    plat::Image img{1, 1, {255, 255, 255, 128}};
    int tex = video->createTexture(img);
    ASSERT_GE(tex, 0);
    video->clear(0, 0, 0);
    video->draw({tex, 0, 0, 4, 4});
    EXPECT_RGB(at(1, 1), 128, 128, 128, 2);
}

TEST_F(OffscreenVideo, RotationTurnsClockwise) {
    // Red left, green right; a quarter turn clockwise puts red on top.
    int tex = redGreen();
    video->clear(0, 0, 0);
    plat::DrawCmd cmd{tex, 8, 8, 16, 16};
    cmd.angle = 90;
    video->draw(cmd);
    EXPECT_RGB(at(16, 10), 255, 0, 0, 0);
    EXPECT_RGB(at(16, 22), 0, 255, 0, 0);
}

TEST_F(OffscreenVideo, BadTexturesAndCommandsDrawNothing) {
    EXPECT_EQ(video->createTexture(plat::Image{}), -1);
    EXPECT_EQ(video->createTexture(plat::Image{2, 2, {1, 2, 3}}), -1);
    int tex = redGreen();
    video->destroyTexture(tex);
    video->destroyTexture(tex);  // twice is harmless
    video->destroyTexture(12345);
    video->clear(0, 0, 255);
    video->draw({tex, 0, 0, 64, 32});
    video->draw({-1, 0, 0, 64, 32});
    int again = redGreen();
    plat::DrawCmd zeroFill{again, 0, 0, 64, 32, 0, 0, 0, 1};
    video->draw(zeroFill);
    plat::DrawCmd invisible{again, 0, 0, 64, 32};
    invisible.alpha = -3;
    video->draw(invisible);
    EXPECT_RGB(at(30, 16), 0, 0, 255, 0);
}

TEST(Video, NoDisplayFallsBackToOffscreenWithAReason) {
    // The test program runs on SDL's dummy video driver: a window cannot be shown.
    bool headless = false;
    std::string why;
    auto video = plat::makeVideo(32, 16, false, "Muffora", headless, why);
    ASSERT_TRUE(video);
    EXPECT_TRUE(headless);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(video->width(), 32);
    plat::WindowEvents ev;
    plat::pollEvents(ev);  // nothing to poll, nothing to crash
    EXPECT_TRUE(ev.pointer.empty());
    EXPECT_FALSE(ev.quit);
}

}  // namespace
