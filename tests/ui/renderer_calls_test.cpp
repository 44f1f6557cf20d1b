// The renderer's calls into the video, recorded: pictures rasterised once per name and
// screen scale, text cached per text, size and colour, and the draw command of a turned,
// tinted picture and of a label.
#include <limits>
#include <memory>

#include "platform/Platform.h"
#include "tests/ui/ui_fixture.h"
#include "ui/Label.h"
#include "ui/Picture.h"
#include "ui/Renderer.h"

namespace {

using uitest::UiFixture;

// A video that keeps what it was asked to do.
class RecordingVideo : public plat::Video {
public:
    int w = 1280, h = 720;
    int created = 0;
    std::vector<int> destroyed;
    std::vector<plat::DrawCmd> draws;
    std::vector<plat::Image> images;
    int width() const override { return w; }
    int height() const override { return h; }
    int createTexture(const plat::Image& img) override {
        images.push_back(img);
        return created++;
    }
    void destroyTexture(int id) override { destroyed.push_back(id); }
    void clear(uint8_t, uint8_t, uint8_t) override { draws.clear(); }
    void fillRect(float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void draw(const plat::DrawCmd& cmd) override { draws.push_back(cmd); }
    void present() override {}
    bool readPixels(plat::Image&) override { return false; }
};

class RendererCallsTest : public UiFixture {
protected:
    testutil::TempDir dir;
    ui::ArtLibrary art{dir.path()};
    RecordingVideo video;
    ui::Renderer renderer{video, art};

    RendererCallsTest() {
        dir.write("dot.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                  "<rect width='40' height='20' fill='#ffffff'/></svg>");
    }
    void draw() {
        frames(1);
        renderer.draw(engine.scene());
    }
};

TEST_F(RendererCallsTest, PreloadRasterisesTheWholeFolderOnceAndDrawingReusesIt) {
    dir.write("ring.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
              "<circle cx='5' cy='5' r='4' fill='#ff0000'/></svg>");
    dir.write("notes.txt", "not a picture");
    EXPECT_EQ(renderer.preloadArt(), 2);
    EXPECT_EQ(video.created, 2);
    make("Dot")->addComponent<ui::Texture>()->picture.name = "dot";
    make("Ring")->addComponent<ui::Texture>()->picture.name = "ring";
    draw();
    EXPECT_EQ(video.created, 2) << "drawing finds the preloaded pictures";
    EXPECT_EQ(video.draws.size(), 2u);
}

TEST_F(RendererCallsTest, PicturesAreRasterisedOncePerNameAndScale) {
    for (int i = 0; i < 3; ++i) make("Dot")->addComponent<ui::Texture>()->picture.name = "dot";
    draw();
    draw();
    EXPECT_EQ(video.created, 1);
    EXPECT_EQ(video.draws.size(), 3u);
    EXPECT_EQ(video.images[0].width, 40);
    video.w = 1920;
    video.h = 1080;  // the window grew: the picture is drawn again at 1.5
    draw();
    EXPECT_EQ(video.created, 2);
    EXPECT_EQ(video.destroyed, std::vector<int>{0});
    EXPECT_EQ(video.images[1].width, 60);
}

TEST_F(RendererCallsTest, DrawCommandOfATurnedTintedPicture) {
    eng::Object* parent = make("Arm", nullptr, {100.f, 0.f, 0.f});
    parent->localScale = {2.f, 2.f, 1.f};
    eng::Object* o = make("Dot", parent, {0.f, 10.f, 0.f});
    o->localRotation = eng::Quat::fromEuler({0.f, 0.f, 30.f});
    auto* p = o->addComponent<ui::Sprite>();
    p->picture.name = "dot";
    p->width = 50.f;  // height stays the picture's own 20
    p->color = {1.f, 0.5f, 0.f};
    p->setAlpha(0.25f);
    draw();
    ASSERT_EQ(video.draws.size(), 1u);
    const plat::DrawCmd& c = video.draws[0];
    EXPECT_NEAR(c.x + c.w / 2, 640.f + 100.f, 0.01f);
    EXPECT_NEAR(c.y + c.h / 2, 360.f - 20.f, 0.01f);
    EXPECT_NEAR(c.w, 100.f, 0.01f);
    EXPECT_NEAR(c.h, 40.f, 0.01f);
    EXPECT_NEAR(c.angle, -30.f, 0.01f);
    EXPECT_FLOAT_EQ(c.alpha, 0.25f);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    EXPECT_FALSE(c.flipX);
}

TEST_F(RendererCallsTest, LabelsAreCentredAndTheirTextIsCached) {
    eng::Object* o = make("Countdown", nullptr, {-100.f, 50.f, 0.f});
    auto* label = o->addComponent<ui::Label>();
    label->text = "17";
    label->fontSize = 40;
    label->color = {1.f, 0.f, 0.f};
    draw();
    draw();
    ASSERT_EQ(video.created, 1);
    ASSERT_EQ(video.draws.size(), 1u);
    const plat::DrawCmd& c = video.draws[0];
    EXPECT_NEAR(c.x + c.w / 2, 540.f, 0.01f);
    EXPECT_NEAR(c.y + c.h / 2, 310.f, 0.01f);
    EXPECT_EQ(c.w, static_cast<float>(video.images[0].width));
    label->text = "16";
    draw();
    label->color = {0.f, 0.f, 1.f};
    draw();
    label->text = "17";
    label->color = {1.f, 0.f, 0.f};
    draw();
    EXPECT_EQ(video.created, 3);
    bool red = false;
    for (size_t i = 0; i + 3 < video.images[0].rgba.size(); i += 4)
        red = red || (video.images[0].rgba[i] == 255 && video.images[0].rgba[i + 3] > 200);
    EXPECT_TRUE(red);
}

}  // namespace

namespace {

TEST_F(RendererCallsTest, AbsurdTransformsAreNotDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        eng::Vec3 position, scale;
    } cases[] = {
        {{0.f, 0.f, 0.f}, {1e6f, 1e6f, 1.f}},
        {{nan, 0.f, 0.f}, {1.f, 1.f, 1.f}},
        {{0.f, 0.f, 0.f}, {0.f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        eng::Object* o = make("Dot", nullptr, c.position);
        o->localScale = c.scale;
        o->addComponent<ui::Texture>()->picture.name = "dot";
        draw();
        EXPECT_TRUE(video.draws.empty()) << c.scale.x;
        engine.scene().destroy(o);
    }
}

}  // namespace
