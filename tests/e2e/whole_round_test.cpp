// A whole round through the real binary, from the privacy question to the final screen: the
// cream, the sprinkles, a photo into the album, both shares, then play again from the book.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/Platform.h"
#include "tests/e2e/support/GameProcess.h"
#include "tests/e2e/support/Round.h"

using e2e::GameProcess;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Plays whole rounds against the real binary and checks them through the game's replies, its log
// and the pictures it writes. WithGame owns the process and Round drives it, so the fixtures list
// WithGame first as a base: the game then exists before Round binds its reference to it. One test
// follows the round from the first question to playing again; the other blocks the album folder
// and checks that the round survives a failed photo. The seed and the starting time are fixed, so
// that results and file names can be predicted.
const char* kNow = "2024-03-05T17:08:09";

struct WithGame {
    // No ad fill: an interstitial would take the taps meant for the game.
    GameProcess game;
    explicit WithGame(const std::vector<std::string>& extra = {}, const std::string& pictures = "")
        : game(withDefaults(extra), "", GameProcess::Launch::Automation, pictures) {}
    // Static because it runs while `game` is still being built. The fixed options go after the
    // caller's own.
    static std::vector<std::string> withDefaults(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"--seed", "3", "--ads-fill", "none", "--now", kNow});
        return extra;
    }
};

// The order of the bases matters: they are built left to right and destroyed in reverse, so the
// game outlives the Round that refers to it.
class WholeRound : public ::testing::Test, protected WithGame, protected e2e::Round {
protected:
    WholeRound() : e2e::Round(game) {}
    // Works because the default data and pictures folders lie side by side in the same temporary
    // folder; it would not follow a pictures folder given by the test.
    std::string album() const { return game.dataDir() + "/../pictures/Vavovezid"; }
    // A folder that does not exist sets `ec` and gives an empty list instead of throwing, so "no
    // album" and "empty album" look the same.
    std::vector<std::string> albumFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto it = fs::directory_iterator(album(), ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            out.push_back(it->path().filename().string());
        return out;
    }
    // A failed read is recorded but does not stop the test.
    plat::Image png(const std::string& path) {
        plat::Image img;
        std::string error;
        EXPECT_TRUE(plat::readPng(path, img, error)) << error;
        return img;
    }
    Json shares() { return send({{"cmd", "shares"}})["shares"]; }
    // The screen pixel (x, y from the top left) of a layout point (y up, origin in the middle).
    static size_t at(const plat::Image& img, float lx, float ly) {
        // In a 1280 by 720 picture the layout point (0, 60) is pixel (640, 300), and its red byte
        // is at (300 * 1280 + 640) * 4 = 1538560. The y is subtracted because picture rows count
        // downwards.
        const int x = static_cast<int>(img.width / 2 + lx), y = static_cast<int>(img.height / 2 - ly);
        return (static_cast<size_t>(y) * img.width + x) * 4;
    }
    static double whiteShare(const plat::Image& img) {
        size_t white = 0;
        // A pixel counts as white when red, green and blue are all above 225; alpha is ignored.
        // Dividing the size by 4 turns bytes into pixels.
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            white += img.rgba[i] > 225 && img.rgba[i + 1] > 225 && img.rgba[i + 2] > 225;
        return static_cast<double>(white) / (img.rgba.size() / 4);
    }
    // Plays to the cream screen, or says why the test cannot.
    bool reachTheCream() {
        if (toToppingScreen(1)) return true;
        ADD_FAILURE() << "the round stopped on " << top();
        return false;
    }
};

TEST_F(WholeRound, FromThePrivacyQuestionToThePhotoAndTheShareThenPlayAgain) {
    ASSERT_TRUE(reachTheCream());
    // Read from the game and used below to find the texture, so the check compares two things the
    // game reports and does not rest on the shelf index.
    const int cup = play("cupNumber");
    EXPECT_EQ(play("ToppingNumber"), 0);
    EXPECT_EQ(
        object("ToppingScreen.cup").value("picture", ""),
        send({{"cmd", "get"}, {"sel", "ToppingScreen.CupTextures[" + std::to_string(cup) + "]"}})["value"]
            .get<std::string>())
        << "the cupcake stands in the cup chosen on the tray";
    // The fallback is the value that fails, so a missing button cannot pass for an inactive one.
    EXPECT_FALSE(object("ToppingScreen.nextButton").value("active", true));

    ASSERT_TRUE(cream("2"));
    EXPECT_EQ(play("ToppingNumber"), 2);
    EXPECT_FALSE(shown("ToppingBrush")) << "the brush has gone";
    EXPECT_GT(object("tag:Topping").value("alpha", 0.0), 0.999);
    ASSERT_TRUE(toSprinkles());
    EXPECT_EQ(object("SprinkleScene.ToppingOnCake").value("picture", ""), "cream_2");
    EXPECT_EQ(send({{"cmd", "get"}, {"sel", "SprinkleScene.sprinkleDepth"}})["value"], 26);

    // Three sprinkles, two bins and one more sprinkle leave 3 - 2 + 1 = 2 children. The expected
    // depth of 30 is the earlier 26 plus the four sprinkle taps, so it does not follow the number
    // left.
    for (const char* b : {"0", "3", "5", "Bin", "Bin", "1"}) {
        tap(std::string("handler:OnSprinkleButtonClick@") + b);
        advance(0.2);
    }
    EXPECT_EQ(object("SprinkleScene.sprinkleParent").value("children", -1), 2);
    EXPECT_EQ(send({{"cmd", "get"}, {"sel", "SprinkleScene.sprinkleDepth"}})["value"], 30);

    // Taken before the tap, so that an earlier play of the same clip cannot satisfy the check.
    const size_t sounds = soundMark();
    tap("handler:OnNextButtonnClick");
    advance(0.5);
    EXPECT_TRUE(played(sounds, "levelSuccessSound"));
    EXPECT_TRUE(object("SprinkleScene.stars").value("active", false));
    EXPECT_EQ(object("SprinkleScene.bg").value("picture", ""), "final_bg");
    EXPECT_FALSE(shown("handler:OnSprinkleButtonClick@Bin")) << "the editing controls have gone";

    // The photo: a flash on screen, then a real picture in the album without flash or buttons.
    const std::string before = game.dataDir() + "/../before.png";
    const std::string during = game.dataDir() + "/../during.png";
    // Taken with the buttons still on screen and no flash; the album photo is compared with it
    // below.
    send({{"cmd", "screenshot"}, {"path", before}});
    // Read before the tap, because the buttons are away during the photo and the position is
    // needed later to find the button's pixel.
    const Json camera = object("handler:CameraBtnClick");
    ASSERT_EQ(hit("handler:CameraBtnClick"), camera.value("name", "?"));
    // No time is advanced after the tap, so the flash is still up when this picture is taken.
    send({{"cmd", "screenshot"}, {"path", during}});
    EXPECT_GT(whiteShare(png(during)), 0.8) << "the flash covers the screen";
    advance(0.5);
    EXPECT_TRUE(shown("handler:CameraBtnClick")) << "the buttons are back";
    const auto files = albumFiles();
    // Must stop the test on failure, since files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    // The date and hour come from kNow. Minutes and seconds are left open, as they depend on how
    // long the stages had to wait.
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(Muffora 2024-03-05_17-\d\d-\d\d_1_05-03-24\.png)")))
        << files[0];
    const plat::Image photo = png(album() + "/" + files[0]), shot = png(before);
    ASSERT_EQ(photo.width, 1280);
    ASSERT_EQ(photo.height, 720);
    EXPECT_NEAR(whiteShare(photo), whiteShare(shot), 0.05) << "no flash in the picture";
    const Json cameraAt = camera["position"];
    // One pixel at the button's position stands for the whole button: it must differ between the
    // two pictures, while the pixel at (0, 60) must be the same. Together they show that the photo
    // hides the controls but keeps the scene.
    const size_t button = at(photo, cameraAt[0].get<float>(), cameraAt[1].get<float>());
    EXPECT_NE(std::vector<uint8_t>(photo.rgba.begin() + button, photo.rgba.begin() + button + 3),
              std::vector<uint8_t>(shot.rgba.begin() + button, shot.rgba.begin() + button + 3))
        << "the camera button is not in the picture";
    const size_t middle = at(photo, 0.f, 60.f);
    EXPECT_EQ(std::vector<uint8_t>(photo.rgba.begin() + middle, photo.rgba.begin() + middle + 3),
              std::vector<uint8_t>(shot.rgba.begin() + middle, shot.rgba.begin() + middle + 3))
        << "the cupcake is";
    EXPECT_EQ(logCount("Screenshot finished saving"), 1);
    EXPECT_EQ(settings().value("screenShotNumber", 0), 1);

    // Both shares, with their texts, and real pictures behind them.
    tap("handler:OnclickSharebtn");
    advance(0.3);
    tap("handler:Screenshot");
    advance(0.3);
    // Both shares are read at once, in the order they were made: the first tap's request is at 0,
    // the second's at 1.
    const Json requests = shares();
    ASSERT_EQ(requests.size(), 2u) << requests.dump();
    // Compared as a whole object, so an extra or missing field fails too. The second request is
    // checked field by field because its file name contains the time.
    EXPECT_EQ(requests[0], (Json{{"text", "screenshot.png"},
                                 {"file", game.dataDir() + "/screenshot.png"},
                                 {"link", ""},
                                 {"subject", ""},
                                 {"mime", "image/png"},
                                 {"chooser", true},
                                 {"title", ""}}));
    EXPECT_EQ(requests[1].value("text", ""), "Test text");
    EXPECT_EQ(requests[1].value("subject", ""), "Test subject.");
    EXPECT_EQ(requests[1].value("title", ""), "Select sharing app");
    EXPECT_TRUE(std::regex_match(requests[1].value("file", ""),
                                 std::regex(".*/05-03-2024_17:\\d\\d:\\d\\d_screenshot\\.png")))
        << requests[1].dump();
    for (const auto& r : requests) {
        // Reading the file back proves that the path handed to the share leads to a real,
        // full-size picture.
        const plat::Image shared = png(r.value("file", ""));
        EXPECT_EQ(shared.width, 1280);
        EXPECT_EQ(shared.height, 720);
    }

    // Play again: the book, then a mixing table that starts from the beginning.
    tap("handler:OnPlayAgainButtonClick");
    advance(0.3);
    EXPECT_EQ(stack(), (Json{"MainMenu", "SelectionScene"}));
    EXPECT_TRUE(panelShown("SelectionScrene"));
    ASSERT_TRUE(chooseRecipe());
    // The two readings catch the reset itself: 0 just after the table opens, then 1 once 1.5
    // seconds have passed. A missing field would read as -1 and fail both.
    advance(0.1);
    EXPECT_EQ(play("OnMixingItemNumber"), 0);
    advance(1.5);
    EXPECT_EQ(play("OnMixingItemNumber"), 1);
    EXPECT_TRUE(object("MixingScene.onScreenItems[0]").value("active", false))
        << "the flour comes first again";
    EXPECT_FALSE(object("MixingScene.PuringButton").value("active", true));
}

// The pictures folder is a file: no album can be made.
struct UnwritableAlbum : WithGame {
    // blocked() runs before the base is built, so it must be static and use no members.
    UnwritableAlbum() : WithGame({}, blocked()) {}
    static std::string blocked() {
        // A local static is set up once, so the file is written on the first call and later calls
        // return the same path. The process id keeps test processes running at the same time from
        // sharing it.
        static const std::string path = [] {
            const std::string p =
                (fs::temp_directory_path() / ("muffora-e2e-blocked-" + std::to_string(getpid()))).string();
            std::ofstream(p) << "in the way";
            return p;
        }();
        return path;
    }
};

class FailedPhoto : public ::testing::Test, protected UnwritableAlbum, protected e2e::Round {
protected:
    FailedPhoto() : e2e::Round(game) {}
    // Runs before the bases are destroyed, so the file goes while the game is still up.
    ~FailedPhoto() override { fs::remove(blocked()); }
};

TEST_F(FailedPhoto, IsALoggedErrorWithoutNoticeOrNumberAndPlayGoesOn) {
    ASSERT_TRUE(toToppingScreen(0)) << "the round stopped on " << top();
    ASSERT_TRUE(cream("0"));
    ASSERT_TRUE(toSprinkles());
    tap("handler:OnNextButtonnClick");
    advance(0.5);
    tap("handler:CameraBtnClick");
    advance(0.5);
    // This line belongs to a saved photo; the first test expects it exactly once.
    EXPECT_EQ(logCount("Screenshot finished saving"), 0);
    bool logged = false;
    const Json lines = send({{"cmd", "log"}})["lines"];
    // find(...) == 0 asks that the text start with this message, leaving whatever follows the
    // folder name open. The level must be "error" on the same line.
    for (const auto& l : lines)
        logged |= l.value("level", "") == "error" &&
                  l.value("text", "")
                          .find("Gallery: the picture was not saved: cannot make the folder " + blocked() +
                                "/Vavovezid") == 0;
    EXPECT_TRUE(logged);
    // Stricter than comparing with 0: the setting must not have been written at all.
    EXPECT_FALSE(settings().contains("screenShotNumber"));
    EXPECT_TRUE(shown("handler:CameraBtnClick")) << "the buttons are back";
    // Going home and finding only the main menu on the stack shows that the game still responds
    // after the failure.
    tap("handler:OnHomeButtonClick");
    advance(0.3);
    EXPECT_EQ(stack(), Json{"MainMenu"});
}

}  // namespace
