// The renderer on a headless video: where a picture lands at 1280x720 and scaled or
// letterboxed screens, depth order, mirroring, fill cropping and alpha, read back as pixels.
#include "ui/Renderer.h"

#include <memory>

#include "platform/Platform.h"
#include "tests/ui/ui_fixture.h"
#include "ui/Picture.h"

namespace {

using uitest::UiFixture;

struct Rgb {
    // Ints and not bytes, so that a failed comparison prints numbers and not characters.
    int r, g, b;
    friend bool operator==(Rgb a, Rgb b) = default;
};

// Lets the test library print a colour when a comparison fails.
std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + body + "</svg>";
}

// Pixels are read back from a headless video. The renderer refers to the video and to art, and the
// textures in art belong to the video, so teardown goes renderer, textures, video, both in
// screen() and at the end.
class RendererTest : public UiFixture {
protected:
    testutil::TempDir dir;
    ui::ArtLibrary art{dir.path()};
    std::unique_ptr<plat::Video> video;
    std::unique_ptr<ui::Renderer> renderer;
    plat::Image frame;

    RendererTest() {
        dir.write("red.svg", svg(100, 100, "<rect width='100' height='100' fill='#ff0000'/>"));
        dir.write("blue.svg", svg(100, 100, "<rect width='100' height='100' fill='#0000ff'/>"));
        // Left half red, right half blue.
        dir.write("split.svg", svg(200, 100,
                                   "<rect width='100' height='100' fill='#ff0000'/>"
                                   "<rect x='100' width='100' height='100' fill='#0000ff'/>"));
        // Top half green, bottom half red.
        dir.write("bands.svg", svg(100, 200,
                                   "<rect width='100' height='100' fill='#00ff00'/>"
                                   "<rect y='100' width='100' height='100' fill='#ff0000'/>"));
        // Registered for the whole of ui and not just this fixture, so the destructor has to take
        // it back before art is gone.
        ui::setArt(&art);
        screen(1280, 720);
    }
    ~RendererTest() override {
        renderer.reset();
        if (video) art.releaseTextures(*video);
        ui::setArt(nullptr);
    }
    // Replaces the video with one of another size. The textures have to be released while the old
    // video still exists; the new renderer then makes its own.
    void screen(int w, int h) {
        renderer.reset();
        if (video) art.releaseTextures(*video);
        bool headless = false;
        std::string why;
        video = plat::makeVideo(w, h, true, "test", headless, why);
        // ASSERT_TRUE returns from its function and so needs one that returns void, which a
        // constructor is not.
        ASSERT_TRUE(video) << why;
        renderer = std::make_unique<ui::Renderer>(*video, art);
    }
    // The object is named after its picture, so several objects may share a name; use the returned
    // pointer to reach one.
    ui::Texture* picture(const std::string& name, eng::Vec3 at, eng::Object* parent = nullptr) {
        auto* p = make(name, parent, at)->addComponent<ui::Texture>();
        p->picture.name = name;
        return p;
    }
    void draw() {
        frames(1);
        renderer->draw(engine.scene());
        ASSERT_TRUE(video->readPixels(frame));
    }
    // Rows run from the top, four bytes a pixel: (1, 1) on a 1280 wide frame starts at byte (1280
    // + 1) * 4 = 5124. There is no range check, so the point must lie within the frame last read
    // by draw().
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * frame.width + x) * 4;
        return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    }
    // Takes the corner as the colour of an empty place, so no picture may cover it. On a
    // letterboxed screen this is the colour of the bar.
    Rgb background() const { return at(1, 1); }
};

TEST_F(RendererTest, RedSquareLandsAtItsScreenPlace) {
    // The square covers x 690 to 790 and y 260 to 360. The points checked lie 3 pixels inside two
    // corners and 4 or 5 pixels outside two edges, clear of any blending at the rim.
    picture("red", {100.f, 50.f, 0.f});  // centre on screen: (740, 310), 100 px wide
    draw();
    EXPECT_EQ(at(740, 310), kRed);
    EXPECT_EQ(at(693, 263), kRed);
    EXPECT_EQ(at(787, 357), kRed);
    EXPECT_NE(at(740, 364), kRed);
    EXPECT_NE(at(795, 310), kRed);
    EXPECT_NE(background(), kRed);
}

TEST_F(RendererTest, ScaledAndLetterboxedScreens) {
    // The smaller of the two ratios sets the scale. For 1600x1200 they are 1.25 and 1.67, so the
    // layout is 900 high and leaves (1200 - 900) / 2 = 150 for each bar. The centre moves by 100 *
    // 1.25 = 125 to the right and 62.5 up.
    struct Case {
        int w, h;
        int cx, cy, half;  // the square's screen centre and half size
    } cases[] = {
        {1920, 1080, 960 + 150, 540 - 75, 75},  // scale 1.5
        {1600, 1200, 800 + 125, 600 - 62, 62},  // scale 1.25, bars of 150 px above and below
    };
    for (const Case& c : cases) {
        screen(c.w, c.h);
        // Empties the scene, so the square of the previous screen size is not drawn along with the
        // new one.
        engine.scene().load([](eng::Scene&) {});
        picture("red", {100.f, 50.f, 0.f});
        draw();
        ASSERT_EQ(frame.width, c.w);
        EXPECT_EQ(at(c.cx, c.cy), kRed) << c.w;
        EXPECT_EQ(at(c.cx - c.half + 3, c.cy - c.half + 3), kRed) << c.w;
        EXPECT_NE(at(c.cx + c.half + 3, c.cy), kRed) << c.w;
    }
    // A picture reaching above the layout is cut off by the dark bar.
    picture("blue", {0.f, 380.f, 0.f});  // screen y 62..187 at scale 1.25; the bar ends at 150
    // Still on the 1600x1200 screen left by the loop. The points lie on either side of the bar's
    // edge at 150, and the last one in the lower bar, which starts at 1050.
    draw();
    EXPECT_EQ(at(800, 170), kBlue);
    EXPECT_EQ(at(800, 140), background());
    EXPECT_EQ(at(800, 1190), background());
}

// In the first pair the red one is made first and still ends on top, so depth outweighs the order
// of making. In the second pair the depths are equal and the later one covers the earlier.
TEST_F(RendererTest, DepthOrdersDrawingAndTiesFollowTheHierarchy) {
    picture("red", {0.f, 0.f, 0.f})->depth = 5;
    picture("blue", {0.f, 0.f, 0.f})->depth = 1;
    picture("red", {300.f, 0.f, 0.f});
    picture("blue", {300.f, 0.f, 0.f});
    draw();
    EXPECT_EQ(at(640, 360), kRed);
    EXPECT_EQ(at(940, 360), kBlue);
}

TEST_F(RendererTest, MirroringFlipsAndANegativeScaleFlipsBack) {
    auto* plain = picture("split", {-300.f, 0.f, 0.f});
    auto* mirrored = picture("split", {0.f, 0.f, 0.f});
    mirrored->mirrored = true;
    auto* both = picture("split", {300.f, 0.f, 0.f});
    both->mirrored = true;
    // A negative width scale flips the picture as well, so with mirrored set the two cancel out
    // and red is on the left again.
    both->object().localScale = {-1.f, 1.f, 1.f};
    (void)plain;
    draw();
    EXPECT_EQ(at(340 - 50, 360), kRed);
    EXPECT_EQ(at(340 + 50, 360), kBlue);
    EXPECT_EQ(at(640 - 50, 360), kBlue);
    EXPECT_EQ(at(640 + 50, 360), kRed);
    EXPECT_EQ(at(940 - 50, 360), kRed);
    EXPECT_EQ(at(940 + 50, 360), kBlue);
}

// Half of the 200 high picture leaves y 360 to 460. The point at 368 lies just below the cut,
// where a squeezed picture would have its green half. A quarter of the 200 wide one leaves x 740
// to 790, so 785 is still red and 800, red in the full picture, is empty.
TEST_F(RendererTest, FillCropsThePictureFromTheBottomOrTheLeft) {
    auto* vertical = picture("bands", {-200.f, 0.f, 0.f});  // screen x 390..490, y 260..460
    vertical->setFillAmount(0.5f);
    auto* horizontal = picture("split", {200.f, 0.f, 0.f});  // screen x 740..940, y 310..410
    horizontal->fillDirection = ui::FillDirection::Horizontal;
    horizontal->setFillAmount(0.25f);
    draw();
    EXPECT_EQ(at(440, 420), kRed);  // the bottom half stays where it was
    EXPECT_EQ(at(440, 368), kRed);  // cropped, not squeezed (that would show green here)
    EXPECT_EQ(at(440, 300), background());
    EXPECT_EQ(at(760, 360), kRed);  // the left quarter stays
    EXPECT_EQ(at(785, 360), kRed);
    EXPECT_EQ(at(800, 360), background());
    EXPECT_EQ(at(900, 360), background());
}

// The setter keeps 2.5 and -1 as they are, so the limits have to be applied in drawing: one comes
// out fully opaque, the other invisible. Half a turn swaps the red and blue halves.
TEST_F(RendererTest, AlphaIsDrawnClampedAndTurnsFollowTheObject) {
    picture("red", {-300.f, 0.f, 0.f})->setAlpha(2.5f);
    picture("blue", {-100.f, 0.f, 0.f})->setAlpha(-1.f);
    auto* turned = picture("split", {200.f, 0.f, 0.f});
    turned->object().localRotation = eng::Quat::fromEuler({0.f, 0.f, 180.f});
    draw();
    EXPECT_EQ(at(340, 360), kRed);
    EXPECT_EQ(at(540, 360), background());
    EXPECT_EQ(at(840 - 50, 360), kBlue);
    EXPECT_EQ(at(840 + 50, 360), kRed);
}

TEST_F(RendererTest, HiddenDisabledAndUnknownPicturesDrawNothing) {
    picture("red", {-300.f, 0.f, 0.f})->object().setActive(false);
    picture("red", {0.f, 0.f, 0.f})->setEnabled(false);
    picture("missing", {300.f, 0.f, 0.f});
    draw();
    // The second draw is there for the log check: the unknown picture is met twice but reported
    // once.
    draw();
    EXPECT_EQ(at(340, 360), background());
    EXPECT_EQ(at(640, 360), background());
    EXPECT_EQ(at(940, 360), background());
    EXPECT_EQ(engine.log().count("Unknown picture 'missing'"), 1);
}

TEST_F(RendererTest, OwnSizeAndPixelPerfect) {
    auto* p = picture("bands", {0.f, 0.f, 0.f});
    p->width = 10.f;
    p->height = 10.f;
    // Overwrites the 10x10 set above with the picture's own size.
    p->makePixelPerfect();
    EXPECT_EQ(p->width, 100.f);
    EXPECT_EQ(p->height, 200.f);
    float w = 0.f, h = 0.f;
    EXPECT_TRUE(art.size("split", w, h));
    EXPECT_EQ(w, 200.f);
    // red.svg is in the folder, but a name that steps out of the folder does not count as a
    // picture.
    EXPECT_FALSE(art.exists("../red"));
    EXPECT_FALSE(art.size("nothing", w, h));
}

}  // namespace
