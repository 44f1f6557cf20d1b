// The renderer's calls into the video, recorded: pictures rasterised once per name and
// screen scale, text cached per text, size and colour, and the draw command of a turned,
// tinted picture and of a label.
#include <limits>
#include <memory>
#include <set>
#include <tuple>

#include "platform/Platform.h"
#include "tests/ui/ui_fixture.h"
#include "ui/FrameAnimation.h"
#include "ui/Label.h"
#include "ui/Picture.h"
#include "ui/Renderer.h"

namespace {

using uitest::UiFixture;

// A video that keeps what it was asked to do.
class RecordingVideo : public plat::Video {
public:
    int w = 1280, h = 720;
    // Doubles as the next texture id. Ids start at 0, so images[id] is the picture of that texture
    // until a test clears images.
    int created = 0;
    std::vector<int> destroyed;
    // Emptied by clear(), so after a draw it holds the commands of the latest frame only, in
    // drawing order.
    std::vector<plat::DrawCmd> draws;
    // Keeps growing over the frames, so its size tells how many textures were made and back() is
    // the newest.
    std::vector<plat::Image> images;
    int width() const override { return w; }
    int height() const override { return h; }
    int createTexture(const plat::Image& img) override {
        images.push_back(img);
        return created++;
    }
    void destroyTexture(int id) override { destroyed.push_back(id); }
    void clear(uint8_t, uint8_t, uint8_t) override { draws.clear(); }
    // Plain rectangles are dropped, so draws counts pictures and labels alone.
    void fillRect(float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void draw(const plat::DrawCmd& cmd) override { draws.push_back(cmd); }
    void present() override {}
    bool readPixels(plat::Image&) override { return false; }
};

// The order of the members matters: art is built from the path of dir, and renderer holds on to
// video and art, so it is declared last and destroyed first.
class RendererCallsTest : public UiFixture {
protected:
    testutil::TempDir dir;
    ui::ArtLibrary art{dir.path()};
    RecordingVideo video;
    ui::Renderer renderer{video, art};

    RendererCallsTest() {
        // Twice as wide as high, so a mix-up of width and height shows in the sizes checked.
        dir.write("dot.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                  "<rect width='40' height='20' fill='#ffffff'/></svg>");
    }
    void draw() {
        // Runs an engine frame first, so that what a test has just made or changed has been
        // through an update before it is drawn.
        frames(1);
        renderer.draw(engine.scene());
    }
};

TEST_F(RendererCallsTest, PreloadRasterisesTheWholeFolderOnceAndDrawingReusesIt) {
    dir.write("ring.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
              "<circle cx='5' cy='5' r='4' fill='#ff0000'/></svg>");
    dir.write("notes.txt", "not a picture");
    // Counts dot and ring; the text file is passed over.
    EXPECT_EQ(renderer.preloadArt(), 2);
    EXPECT_EQ(video.created, 2);
    make("Dot")->addComponent<ui::Texture>()->picture.name = "dot";
    make("Ring")->addComponent<ui::Texture>()->picture.name = "ring";
    draw();
    EXPECT_EQ(video.created, 2) << "drawing finds the preloaded pictures";
    EXPECT_EQ(video.draws.size(), 2u);
}

// Three objects over two draws share one texture, yet each object has its own draw command.
// Growing the window from 720 to 1080 lines gives a scale of 1.5, so the picture is made again 40
// * 1.5 = 60 wide and texture 0 is given back.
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

// A picture is rasterised at the size it is drawn at, so drawing copies it unscaled; a size
// that keeps changing falls back to one texture at the picture's own size.
TEST_F(RendererCallsTest, PicturesAreRasterisedAtTheSizeTheyAreDrawnAt) {
    // The texture is the layout size times the screen scale, leaving out the object's own scale,
    // which only stretches the drawn size. With 96x48, object scale 0.5 and a 640x360 screen at
    // scale 0.5, the texture is 48x24 and is drawn at 24x12. A width of 33.3 becomes 33 whole
    // pixels in both.
    struct Case {
        float width, height;  // the picture's layout size (0: its own 40x20)
        float objectScale;
        int screenW, screenH;
        int rasterW, rasterH;  // the texture made
        float drawnW, drawnH;
    };
    // The order counts: 96x48 at scale 1 comes up twice, and is made anew the second time because
    // the 1920x1080 screen in between changed the scale. Side by side, the two cases would share
    // one texture and the count below would fail.
    const Case cases[] = {
        {0, 0, 1.f, 1280, 720, 40, 20, 40, 20},      {96, 48, 1.f, 1280, 720, 96, 48, 96, 48},
        {96, 48, 1.f, 1920, 1080, 144, 72, 144, 72}, {33.3f, 10, 1.f, 1280, 720, 33, 10, 33, 10},
        {96, 48, 2.f, 1280, 720, 96, 48, 192, 96},   {96, 48, 0.5f, 640, 360, 48, 24, 24, 12},
    };
    for (const Case& c : cases) {
        video.w = c.screenW;
        video.h = c.screenH;
        eng::Object* o = make("Dot");
        o->localScale = {c.objectScale, c.objectScale, 1.f};
        auto* p = o->addComponent<ui::Texture>();
        p->picture.name = "dot";
        p->width = c.width;
        p->height = c.height;
        const size_t before = video.images.size();
        draw();
        ASSERT_EQ(video.images.size(), before + 1) << c.width;
        EXPECT_EQ(video.images.back().width, c.rasterW) << c.width;
        EXPECT_EQ(video.images.back().height, c.rasterH) << c.width;
        ASSERT_EQ(video.draws.size(), 1u);
        EXPECT_FLOAT_EQ(video.draws[0].w, c.drawnW) << c.width;
        EXPECT_FLOAT_EQ(video.draws[0].h, c.drawnH) << c.width;
        // The object must be gone before the next case, which expects a single draw command.
        eng::destroy(o);
        frames(1);
    }

    video.w = 1280;
    video.h = 720;
    auto* growing = make("Balloon")->addComponent<ui::Texture>();
    growing->picture.name = "dot";
    const size_t before = video.images.size();
    // The widths run from 41 to 70, a new one at each draw. One texture per width would make
    // thirty, so the limit of five holds only if the renderer stops following the size.
    for (int i = 1; i <= 30; ++i) {
        growing->width = 40.f + static_cast<float>(i);
        draw();
    }
    EXPECT_LE(video.images.size() - before, 5u) << "a few sizes, then the picture's own";
    EXPECT_FLOAT_EQ(video.draws[0].w, 70.f) << "still drawn at the size asked for";
}

// Rasterised ahead: every picture the scene can show is a texture before its first showing,
// each made once, whether the first frame comes before the workers are done or after.
TEST_F(RendererCallsTest, PicturesThatTheSceneCanShowAreRasterisedAheadOnce) {
    // num_1 is the only numbered picture the scene names. num_2 and num_10 are expected along with
    // it because they differ from it just in the number; numb has no such ending and must stay
    // out.
    for (const char* n : {"ring", "num_1", "num_2", "num_10", "numb"})
        dir.write(std::string(n) + ".svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                  "<circle cx='5' cy='5' r='4' fill='#ff0000'/></svg>");
    auto build = [&] {
        auto* shown = make("Shown")->addComponent<ui::Texture>();
        shown->picture.name = "dot";
        shown->width = 96.f;
        shown->height = 48.f;
        eng::Object* hidden = make("Hidden");
        // Hidden before it gets its components, so its pictures can be found only by looking
        // through inactive objects as well.
        hidden->setActive(false);
        auto* animated = hidden->addComponent<ui::Sprite>();
        animated->picture.name = "dot";
        animated->width = animated->height = 30.f;
        hidden->addComponent<ui::FrameAnimation>()->frames = {{"ring"}, {"num_1"}};
        // A template is not part of the shown scene, yet its picture has to be ready for the first
        // copy made from it.
        eng::Object* t = engine.scene().createTemplate("Spare");
        t->addComponent<ui::Texture>()->picture.name = "ring";
        return hidden;
    };
    // (picture, width, height) of every texture the renderer should end up with.
    const std::multiset<std::tuple<int, int>> expected = {
        {96, 48}, {30, 30},                      // dot on screen, dot hidden under its animation
        {10, 10}, {30, 30}, {10, 10}, {30, 30},  // ring and num_1, at their own size and the animation's
        {10, 10}, {30, 30},                      // num_2 of num_1's family (num_10 too; numb is not)
        {10, 10}, {30, 30},
    };
    // A multiset compares without regard to the order in which the textures were made, but still
    // counts equal sizes, so a picture made twice would show.
    auto sizes = [&] {
        std::multiset<std::tuple<int, int>> out;
        for (const plat::Image& img : video.images) out.insert({img.width, img.height});
        return out;
    };
    for (bool drawFirst : {false, true}) {
        SCOPED_TRACE(drawFirst ? "drawn before the workers are done" : "drawn after");
        eng::Object* hidden = build();
        // Clears only the record. Texture ids go on counting, so they no longer match the
        // positions in images.
        video.images.clear();
        renderer.prefetch(engine.scene());
        // Draws while pictures may still be in work: one made for this frame must not be made a
        // second time when the rest is finished.
        if (drawFirst) draw();
        // Has to come before the sizes are compared, so that all the pictures asked for ahead have
        // become textures.
        art.finishPrefetch(video);
        EXPECT_EQ(sizes(), expected);
        const size_t made = video.images.size();
        // From here on everything prepared is put on show: the hidden object, a copy of the
        // template and the frames of the animation. The number of textures must not move.
        hidden->setActive(true);
        draw();
        engine.scene().instantiate(*engine.scene().templates().back());
        for (int i = 0; i < 20; ++i) draw();  // the animation goes through its frames
        EXPECT_EQ(video.images.size(), made) << "nothing is rasterised once the scene shows";
        // Empties the scene; the templates are destroyed separately, so that the second pass does
        // not find the first one's Spare.
        engine.scene().load({});
        for (const auto& t : engine.scene().templates()) eng::destroy(t.get());
        frames(1);
        // Without this the second pass would find its textures ready made, and the cleared record
        // would not match the expected sizes.
        art.releaseTextures(video);
    }
}

// The child's offset of 10 is doubled by the parent, so its centre is at (100, 20) in the layout.
// Layout y points up and screen y down, which gives 640 + 100 and 360 - 20, and turns 30 degrees
// into -30. The size is 50 * 2 by 20 * 2.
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
    // The command holds the top left corner of the unturned picture, so half the size is added to
    // get its centre.
    EXPECT_NEAR(c.x + c.w / 2, 640.f + 100.f, 0.01f);
    EXPECT_NEAR(c.y + c.h / 2, 360.f - 20.f, 0.01f);
    EXPECT_NEAR(c.w, 100.f, 0.01f);
    EXPECT_NEAR(c.h, 40.f, 0.01f);
    EXPECT_NEAR(c.angle, -30.f, 0.01f);
    EXPECT_FLOAT_EQ(c.alpha, 0.25f);
    EXPECT_EQ(c.r, 255);
    // 0.5 * 255 is 127.5, rounded up.
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 0);
    EXPECT_FALSE(c.flipX);
}

// The renderer keeps the scene's pictures between frames; what changes after the first frame
// is drawn as it stands at the next one.
TEST_F(RendererCallsTest, PicturesThatComeGoOrChangeAfterTheFirstFrameAreDrawnAsTheyStand) {
    auto place = [&](const char* name, float x, int depth) {
        auto* p = make(name, nullptr, {x, 0.f, 0.f})->addComponent<ui::Texture>();
        p->picture.name = "dot";
        p->depth = depth;
        return p;
    };
    // The horizontal centres measured from the middle of the 1280 wide screen, in drawing order,
    // so one comparison covers which pictures are drawn, where, and which lies on top.
    auto xs = [&] {
        std::vector<float> out;
        for (const plat::DrawCmd& c : video.draws) out.push_back(c.x + c.w / 2 - 640.f);
        return out;
    };
    ui::Texture* a = place("A", 10.f, 1);
    draw();
    EXPECT_EQ(xs(), std::vector<float>{10.f});
    ui::Texture* b = place("B", 20.f, 0);
    draw();
    EXPECT_EQ(xs(), (std::vector<float>{20.f, 10.f})) << "a new picture, under the first by depth";
    // Depth is a plain field and tells nobody of a change, so the renderer has to read it afresh
    // for each frame.
    b->depth = 2;
    draw();
    EXPECT_EQ(xs(), (std::vector<float>{10.f, 20.f})) << "a new depth";
    a->object().setActive(false);
    draw();
    EXPECT_EQ(xs(), std::vector<float>{20.f}) << "hidden";
    a->object().setActive(true);
    b->setEnabled(false);
    draw();
    EXPECT_EQ(xs(), std::vector<float>{10.f}) << "shown again, the other switched off";
    b->setEnabled(true);
    eng::destroy(&a->object());
    draw();
    draw();
    EXPECT_EQ(xs(), std::vector<float>{20.f}) << "destroyed";
    // Drawn once with no picture on it, so the renderer has already met the object when the sprite
    // is added.
    eng::Object* holder = make("Holder", nullptr, {-30.f, 0.f, 0.f});
    draw();
    holder->addComponent<ui::Sprite>()->picture.name = "dot";
    // With false the local position stays as it is, so 20 under a parent at -30 lands at -10.
    b->object().setParent(holder, false);
    draw();
    EXPECT_EQ(xs(), (std::vector<float>{-30.f, -10.f}))
        << "a picture added to an object, another moved under it";
}

// The layout place (-100, 50) is the middle of the text: 640 - 100 = 540 and 360 - 50 = 310 on
// screen.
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
    // At screen scale 1 the text is copied pixel for pixel.
    EXPECT_EQ(c.w, static_cast<float>(video.images[0].width));
    label->text = "16";
    draw();
    label->color = {0.f, 0.f, 1.f};
    draw();
    label->text = "17";
    label->color = {1.f, 0.f, 0.f};
    draw();
    // Red 17, red 16 and blue 16 make three textures. The red 17 drawn last is found in the cache,
    // although two other texts were shown in between.
    EXPECT_EQ(video.created, 3);
    bool red = false;
    // Walks the pixels, four bytes each. The edges of letters are partly transparent, so one
    // nearly opaque pixel with full red is enough.
    for (size_t i = 0; i + 3 < video.images[0].rgba.size(); i += 4)
        red = red || (video.images[0].rgba[i] == 255 && video.images[0].rgba[i + 3] > 200);
    EXPECT_TRUE(red);
}

}  // namespace

namespace {

// The cases are a picture 40 million pixels wide, a place that is not a number and a width of
// zero. Each must be left out before a draw command is made, as the video records whatever it is
// given.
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
        // Removes the object, so that each case is judged on its own picture.
        engine.scene().destroy(o);
    }
}

}  // namespace
