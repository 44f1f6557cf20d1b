// The shipped pictures: every name the scenes use is there at its layout size, every SVG
// in the art folder rasterises to something visible, and backgrounds cover the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// Checks the picture files against a fixed table and against each other. The table drives the size
// test and the corner test, while the raster test walks the folder itself and so also draws
// pictures the table does not name. The last two tests compare pairs of pictures pixel by pixel to
// show that layers drawn at one centre fit together. The tests share only constant data, so they
// can run in any order.
const std::string artDir = std::string(MUFFORA_SOURCE_ASSETS) + "/art/";

// The name has neither folder nor extension, since the tests add both. Width and height are layout
// units, compared with the size the SVG itself reports and not with a raster.
struct Pic {
    const char* name;
    int w, h;
};

// The pictures the screens are built from, at their size on the 1280x720 layout.
const Pic catalogue[] = {
    {"button_menu", 110, 110},
    {"button_home", 110, 110},
    {"button_replay", 110, 110},
    {"button_sound", 110, 110},
    {"button_mute", 110, 110},
    {"button_back", 110, 110},
    {"button_next", 110, 110},
    {"hand_hint", 120, 140},
    {"shine", 200, 200},
    {"lock", 80, 90},
    {"btn_watch_video", 90, 70},
    {"panel_title_bg", 520, 110},
    {"menu_bg", 1280, 720},
    {"title_logo", 540, 200},
    {"menu_character", 300, 420},
    {"menu_character_blink", 300, 420},
    {"cake_particles", 600, 400},
    {"btn_play", 220, 220},
    {"btn_more_games", 160, 90},
    {"btn_remove_ads", 160, 90},
    {"btn_rate_us", 160, 90},
    {"privacy_panel", 760, 480},
    {"btn_agree", 260, 100},
    {"btn_disagree", 260, 100},
    {"btn_privacy_link", 300, 60},
    {"book_bg", 1280, 720},
    {"book_open", 1000, 620},
    {"book_leaf_left", 460, 580},
    {"book_leaf_right", 460, 580},
    {"book_leaf_back", 460, 580},
    {"0", 300, 300},
    {"1", 300, 300},
    {"2", 300, 300},
    {"3", 300, 300},
    {"recipe_glow", 320, 320},
    {"page_particles", 400, 300},
    {"mixing_bg", 1280, 720},
    {"bowl", 420, 260},
    {"bowl_inside", 380, 120},
    {"flour_bag", 200, 260},
    {"milk_bottle", 140, 280},
    {"water_jug", 180, 260},
    {"egg", 120, 150},
    {"egg_break_0", 120, 150},
    {"egg_break_1", 120, 150},
    {"egg_break_2", 120, 150},
    {"egg_break_3", 120, 150},
    {"fruit_bowl_small", 220, 140},
    {"mixer", 200, 300},
    {"mixer_in_bowl", 200, 300},
    {"flour_stream", 60, 240},
    {"milk_stream", 40, 240},
    {"water_stream", 40, 240},
    {"flour_layer", 340, 90},
    {"milk_layer", 340, 80},
    {"water_layer", 340, 80},
    {"egg_in_bowl", 160, 100},
    {"batter", 340, 110},
    {"batter_0", 340, 110},
    {"batter_1", 340, 110},
    {"batter_2", 340, 110},
    {"batter_3", 340, 110},
    {"fruit_main_0", 300, 100},
    {"fruit_main_1", 300, 100},
    {"fruit_main_2", 300, 100},
    {"fruit_main_3", 300, 100},
    {"fruit_small_0", 180, 90},
    {"fruit_small_1", 180, 90},
    {"fruit_small_2", 180, 90},
    {"fruit_small_3", 180, 90},
    {"btn_pouring", 220, 110},
    {"btn_book", 110, 110},
    {"pouring_bg", 1280, 720},
    {"baking_bg", 1280, 720},
    {"decoration_bg", 1280, 720},
    {"topping_bg", 1280, 720},
    {"sprinkles_bg", 1280, 720},
    {"ad_banner", 728, 90},
    {"ad_interstitial", 1280, 720},
    {"ad_rewarded", 1280, 720},
    {"ad_close", 80, 80},
    {"cream_0", 320, 400},
    {"bag_cream_0", 170, 250},
    {"cream_btn_0", 110, 110},
    {"cream_1", 320, 400},
    {"bag_cream_1", 170, 250},
    {"cream_btn_1", 110, 110},
    {"cream_2", 320, 400},
    {"bag_cream_2", 170, 250},
    {"cream_btn_2", 110, 110},
    {"cream_3", 320, 400},
    {"bag_cream_3", 170, 250},
    {"cream_btn_3", 110, 110},
    {"cream_4", 320, 400},
    {"bag_cream_4", 170, 250},
    {"cream_btn_4", 110, 110},
    {"piping_bag", 170, 250},
    {"sprinkle_0", 320, 400},
    {"sprinkle_btn_0", 110, 110},
    {"sprinkle_1", 320, 400},
    {"sprinkle_btn_1", 110, 110},
    {"sprinkle_2", 320, 400},
    {"sprinkle_btn_2", 110, 110},
    {"sprinkle_3", 320, 400},
    {"sprinkle_btn_3", 110, 110},
    {"sprinkle_4", 320, 400},
    {"sprinkle_btn_4", 110, 110},
    {"sprinkle_5", 320, 400},
    {"sprinkle_btn_5", 110, 110},
    {"btn_bin", 110, 110},
    {"btn_camera", 120, 120},
    {"btn_share", 120, 120},
    {"btn_postcard", 120, 120},
    {"btn_to_sprinkles", 220, 110},
    {"btn_done", 220, 110},
    {"btn_play_again", 280, 110},
    {"button_tray_tall", 160, 600},
    {"button_tray_short", 160, 420},
    {"final_bg", 1280, 720},
    {"final_stars", 900, 620},
    {"flash_white", 1280, 720},
};

// Pixels lie row by row, four bytes each with alpha last: in an image 10 wide, pixel (2, 1) has
// its alpha at (1 * 10 + 2) * 4 + 3 = 51. The caller keeps x and y inside the image.
uint8_t alphaAt(const plat::Image& img, int x, int y) {
    return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3];
}

}  // namespace

TEST(AssetsArt, EveryScreenPictureIsThereAtItsLayoutSize) {
    for (const Pic& p : catalogue) {
        float w = 0, h = 0;
        std::string error;
        // An unreadable picture ends the test, as its sizes would mean nothing. A wrong size only
        // marks a failure, so one run can list several of them.
        ASSERT_TRUE(plat::svgSize(artDir + p.name + ".svg", w, h, error)) << p.name << ": " << error;
        // Exact comparison works here because whole numbers this small have an exact float form.
        EXPECT_EQ(w, static_cast<float>(p.w)) << p.name;
        EXPECT_EQ(h, static_cast<float>(p.h)) << p.name;
    }
}

TEST(AssetsArt, EverySvgRasterisesToVisiblePixels) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(artDir)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        const std::string path = entry.path().string();
        plat::Image img;
        std::string error;
        ASSERT_TRUE(plat::rasterizeSvg(path, 1.0f, img, error)) << error;
        ASSERT_GT(img.width, 0) << path;
        // The loop below relies on four bytes per pixel, so the buffer's length is settled first.
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4) << path;
        size_t opaque = 0;
        // Starting at 3 and stepping by 4 visits just the alpha bytes; faint pixels, up to 32 of
        // 255, do not count. The limit below is one pixel in 500: a 100 by 100 picture has 10000
        // pixels and needs more than 20 visible ones.
        for (size_t i = 3; i < img.rgba.size(); i += 4) opaque += img.rgba[i] > 32;
        // a picture that draws (almost) nothing has a broken path or a missing reference
        EXPECT_GT(opaque, img.rgba.size() / 4 / 500) << path << " is nearly empty";
    }
    // An empty folder would otherwise pass, because the loop body would never run.
    EXPECT_GT(count, 0) << "no pictures in " << artDir;
}

TEST(AssetsArt, FullScreenBackgroundsAreOpaqueAndOverlaysAreNot) {
    for (const Pic& p : catalogue) {
        plat::Image img;
        std::string error;
        ASSERT_TRUE(plat::rasterizeSvg(artDir + p.name + ".svg", 0.25f, img, error)) << error;
        // The corners come from the image as drawn, not from the table, so they stay in range at
        // the reduced scale.
        const int corners[4][2] = {
            {0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}};
        // The layout size decides which rule applies, not the name: menu_bg and ad_interstitial
        // must be opaque at all four corners, while ad_banner, at 728 by 90, must be at least
        // partly clear there.
        const bool fullScreen = p.w == 1280 && p.h == 720;
        for (const auto& c : corners) {
            const uint8_t a = alphaAt(img, c[0], c[1]);
            if (fullScreen)
                EXPECT_EQ(a, 255) << p.name << " corner " << c[0] << "," << c[1];
            else
                EXPECT_LT(a, 255) << p.name << " should let the screen show at its corners";
        }
    }
}

// How many of `top`'s visible pixels lie where `under` shows nothing (both of one size; -1
// when the sizes differ).
int pixelsOutside(const std::string& top, const std::string& under) {
    plat::Image a, b;
    std::string error;
    // These are EXPECT checks because the ASSERT forms return without a value and cannot be used
    // in a function that returns an int.
    EXPECT_TRUE(plat::rasterizeSvg(artDir + top + ".svg", 1.0f, a, error)) << error;
    EXPECT_TRUE(plat::rasterizeSvg(artDir + under + ".svg", 1.0f, b, error)) << error;
    // The loops use one pair of coordinates for both images, so unequal sizes must stop here. The
    // -1 then fails the callers' checks for zero as well as the check for zero or more.
    if (a.width != b.width || a.height != b.height) return -1;
    // The two thresholds leave a gap for soft edges. A pixel of 200 over one of 10 counts as
    // outside, while 200 over 100 does not.
    int outside = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) outside += alphaAt(a, x, y) > 128 && alphaAt(b, x, y) < 16;
    return outside;
}

TEST(AssetsArt, CupcakeLayersStackInOneBox) {
    // Stacked at one centre, the sprinkles lie on the cream (the cherry sits on its tip) and
    // the cream in the bag stays inside the bag.
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(pixelsOutside("sprinkle_" + std::to_string(n), "cream_0"), 0) << "sprinkle_" << n;
    // The cherry may reach past the cream, so a count above zero is fine and only the -1 for
    // unequal sizes fails.
    EXPECT_GE(pixelsOutside("sprinkle_5", "cream_0"), 0);
    // At n = 0 the cream is compared with itself, which gives zero, since no pixel is both above
    // 128 and below 16.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(pixelsOutside("cream_" + std::to_string(n), "cream_0"), 0) << "every cream has one shape";
        EXPECT_EQ(pixelsOutside("bag_cream_" + std::to_string(n), "piping_bag"), 0) << "bag_cream_" << n;
    }
}

TEST(AssetsArt, BlinkOverlayLiesOnTheBakersFace) {
    plat::Image open, shut;
    std::string error;
    ASSERT_TRUE(plat::rasterizeSvg(artDir + "menu_character.svg", 1.0f, open, error)) << error;
    ASSERT_TRUE(plat::rasterizeSvg(artDir + "menu_character_blink.svg", 1.0f, shut, error)) << error;
    // Both sizes must match before the loops, which take their bounds from the closed eyes and
    // read the open picture at the same places.
    ASSERT_EQ(open.width, shut.width);
    ASSERT_EQ(open.height, shut.height);
    // drawn centred over the open-eyed picture, the closed eyes must never stick out of it
    int shown = 0, outside = 0;
    for (int y = 0; y < shut.height; ++y)
        for (int x = 0; x < shut.width; ++x)
            if (alphaAt(shut, x, y) > 128) {
                ++shown;
                // This is stricter than the layer test: the face beneath must be almost solid. A
                // lid pixel of 200 over a face pixel of 240 already counts as outside.
                outside += alphaAt(open, x, y) < 250;
            }
    // Without a visible pixel the next check would hold for an empty overlay too.
    EXPECT_GT(shown, 0);
    EXPECT_EQ(outside, 0);
}
