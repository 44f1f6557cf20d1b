// A leaf is drawn as a real fold: hinged at the spine, it narrows as it turns about y, is
// edge-on at 90 degrees and lies mirrored on the other side at 180, where the book's own
// mirroring of the back picture makes it read the right way round again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/game/shell_support.h"
#include "ui/Picture.h"
#include "ui/Renderer.h"

namespace {

class RecordingVideo : public plat::Video {
public:
    std::vector<plat::DrawCmd> draws;
    int width() const override { return 1280; }
    int height() const override { return 720; }
    int createTexture(const plat::Image&) override { return next_++; }
    void destroyTexture(int) override {}
    void clear(uint8_t, uint8_t, uint8_t) override { draws.clear(); }
    void fillRect(float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void draw(const plat::DrawCmd& cmd) override { draws.push_back(cmd); }
    void present() override {}
    bool readPixels(plat::Image&) override { return false; }

private:
    int next_ = 0;
};

std::string artFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "muffora-book-fold";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "page.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='460' height='580'>"
                                       "<rect width='460' height='580' fill='#ffffff'/></svg>";
    return dir.string();
}

}  // namespace

TEST(MenusBookFold, TheBackOfALeftLeafSwingsAboutTheSpineAndReadsRightWhenTurned) {
    shelltest::World w;
    ui::ArtLibrary art(artFolder());
    RecordingVideo video;
    ui::Renderer renderer(video, art);
    eng::Object* leaf = w.make("Leaf");
    leaf->localPosition = {0.f, -30.f, 0.f};  // the spine
    eng::Object* back = w.make("Back", "Untagged", leaf);
    back->localPosition = {-230.f, 0.f, 0.f};  // the middle of the left page
    auto* picture = back->addComponent<ui::Texture>();
    picture->setPicture("page");
    picture->width = 460.f;
    picture->height = 580.f;

    struct Case {
        float angle;
        bool mirrored;  // as the book sets it: on while the leaf lies on the other side
        float centreX;  // screen pixels; the spine is at 640
        float width;
        bool flipped;  // what the player sees mirrored
    };
    const float c60 = 460.f * 0.5f;
    const Case cases[] = {
        {0.f, false, 640.f - 230.f, 460.f, false},  {60.f, false, 640.f - 115.f, c60, false},
        {120.f, true, 640.f + 115.f, c60, false},   {180.f, true, 640.f + 230.f, 460.f, false},
        {180.f, false, 640.f + 230.f, 460.f, true},  // left unmirrored it would read backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        leaf->localRotation = eng::Quat::fromEuler({0.f, c.angle, 0.f});
        picture->mirrored = c.mirrored;
        renderer.draw(w.engine.scene());
        ASSERT_EQ(video.draws.size(), 1u);
        const plat::DrawCmd& d = video.draws[0];
        EXPECT_NEAR(d.x + d.w * 0.5f, c.centreX, 0.5f);
        EXPECT_NEAR(d.w, c.width, 0.5f);
        EXPECT_NEAR(d.h, 580.f, 0.5f);
        EXPECT_NEAR(d.y + d.h * 0.5f, 360.f + 30.f, 0.5f);
        EXPECT_EQ(d.flipX, c.flipped);
        EXPECT_NEAR(d.angle, 0.f, 1e-3f) << "a turn about y does not tilt the page";
    }

    // Edge-on at 90 degrees: nothing of the page is left to see.
    leaf->localRotation = eng::Quat::fromEuler({0.f, 90.f, 0.f});
    renderer.draw(w.engine.scene());
    for (const plat::DrawCmd& d : video.draws) EXPECT_LT(d.w, 0.5f);
    art.releaseTextures(video);
    std::filesystem::remove_all(art.folder());
}
