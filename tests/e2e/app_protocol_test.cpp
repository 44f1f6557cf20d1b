// The automation protocol end to end: every command's reply fields, bad lines, and the frames
// that each command runs, against the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "platform/Platform.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

// A fatal assertion in a helper leaves only the helper, so a test goes on after a missing reply is
// reported here. With an empty key list only the "ok" flag is checked, as for commands that answer
// with nothing more.
void expectKeys(const Json& reply, const std::vector<std::string>& keys, const std::string& what) {
    ASSERT_TRUE(reply.is_object()) << what << ": no reply";
    EXPECT_EQ(reply.value("ok", false), true) << what << ": " << reply.dump();
    for (const auto& k : keys)
        EXPECT_TRUE(reply.contains(k)) << what << " lacks \"" << k << "\": " << reply.dump();
}

// Asking for the state runs no frame itself, so two calls around a command measure that command
// alone. A reply lacking the field gives -1, which no real count equals.
long long frameOf(GameProcess& g) { return g.send({{"cmd", "state"}}).value("frame", -1LL); }

// Checks the part of an object reply that does not depend on its components. It serves both a
// single "object" reply and the elements of an "items" list, which must have the same shape.
void expectObject(const Json& o, const std::string& what) {
    ASSERT_TRUE(o.is_object()) << what << ": " << o.dump();
    for (const char* k : {"name", "tag", "activeSelf", "active", "position", "localPosition", "rotation",
                          "scale", "children", "components"})
        EXPECT_TRUE(o.contains(k)) << what << " lacks \"" << k << "\": " << o.dump();
    for (const char* k : {"position", "localPosition", "rotation", "scale"})
        EXPECT_EQ(o[k].size(), 3u) << what << " " << k;
    EXPECT_TRUE(o["components"].is_array());
}

}  // namespace

// Walks one game process through the commands in sequence, so each step starts from what the
// earlier ones left: the frame count, the pointer and the log all carry over. It compares frame
// counts before and after each command, then looks closer at the contents of the replies and ends
// with quit.
TEST(AppProtocol, EveryCommandAnswersWithItsFieldsAndRunsItsFrames) {
    // The frame counts expected below rest on this rate: 0.5 s is 30 frames, and 0.01 s is 0.6 of
    // a frame, which becomes 1.
    GameProcess g({"--fps", "60"});
    Json first = g.send({{"cmd", "advance"}, {"frames", 1}});
    expectKeys(first, {"frame", "time"}, "advance frames");
    // A single frame brings the count to exactly 1, so no frame ran before the first command.
    EXPECT_EQ(first["frame"], 1);

    // How many frames each command runs: time moves only with commands.
    struct Case {
        Json cmd;
        std::vector<std::string> keys;
        long long frames;
    };
    // Order matters: the pointer goes down, moves and comes up over three cases. Drags add a frame
    // for the press and one for the release to the frames asked for, so 5 gives 7; without the
    // release 3 gives 4, and 22 with no number given fits a default of 20. The last drag does not
    // release, so a case added after it would start with the pointer still held.
    const std::vector<Case> cases = {
        {{{"cmd", "advance"}, {"frames", 3}}, {"frame", "time"}, 3},
        {{{"cmd", "advance"}, {"seconds", 0.5}}, {"frame", "time"}, 30},
        {{{"cmd", "advance"}, {"seconds", 0.01}}, {"frame", "time"}, 1},  // rounded up to a whole frame
        {{{"cmd", "advance"}, {"frames", 0}}, {"frame", "time"}, 0},
        {{{"cmd", "state"}}, {"stack", "panels", "play", "timeScale", "frame", "time"}, 0},
        {{{"cmd", "get"}, {"sel", "GameNavigationController"}}, {"object"}, 0},
        {{{"cmd", "get"}, {"sel", "GameManager.cupNumber"}}, {"value"}, 0},
        {{{"cmd", "get"}, {"sel", "GameNavigationController.panels"}}, {"length", "items"}, 0},
        {{{"cmd", "get"}, {"sel", "GameNavigationController.panels[0]"}}, {"object"}, 0},
        {{{"cmd", "pointer"}, {"action", "down"}, {"x", 2}, {"y", 2}}, {}, 1},
        {{{"cmd", "pointer"}, {"action", "move"}, {"x", 4}, {"y", 3}}, {}, 1},
        {{{"cmd", "pointer"}, {"action", "up"}, {"x", 4}, {"y", 3}}, {}, 1},
        {{{"cmd", "log"}}, {"lines", "next"}, 0},
        {{{"cmd", "sounds"}, {"since", 0}}, {"events", "next"}, 0},
        {{{"cmd", "ads"}}, {"events", "next"}, 0},
        {{{"cmd", "shares"}}, {"shares"}, 0},
        {{{"cmd", "urls"}}, {"urls"}, 0},
        {{{"cmd", "settings"}}, {"settings"}, 0},
        {{{"cmd", "tap"}, {"sel", "GameNavigationController"}}, {"hit"}, 2},
        {{{"cmd", "drag"},
          {"from", "GameNavigationController"},
          {"to", "GameNavigationController"},
          {"frames", 5}},
         {"hit"},
         7},
        {{{"cmd", "drag"}, {"from", "GameNavigationController"}, {"to", "GameManager"}}, {"hit"}, 22},
        {{{"cmd", "drag"},
          {"from", "GameNavigationController"},
          {"to", "GameManager"},
          {"frames", 3},
          {"release", false}},
         {"hit"},
         4},
    };
    for (const auto& c : cases) {
        long long before = frameOf(g);
        // Other tests here bind what send returns to a reference; the copy keeps this reply whole
        // while frameOf sends another command.
        Json r = g.send(c.cmd);
        expectKeys(r, c.keys, c.cmd.dump());
        // The difference is compared, not the count itself, so a case can be added or moved
        // without adjusting the others.
        EXPECT_EQ(frameOf(g) - before, c.frames) << c.cmd.dump();
    }

    Json st = g.send({{"cmd", "state"}});
    for (const char* f : {"selectedFruitNo", "cupNumber", "ToppingNumber", "isGameOver", "isPaused",
                          "isSoundPaused", "OnMixingItemNumber"})
        EXPECT_TRUE(st["play"].contains(f)) << f << ": " << st.dump();
    // The clock is the frame count over the rate, for instance 90 frames at 60 per second give 1.5
    // s, which holds only while timeScale stays at 1.
    EXPECT_NEAR(st["time"].get<double>(), st["frame"].get<double>() / 60.0, 1e-6);
    EXPECT_EQ(st["timeScale"], 1.0);

    expectObject(g.send({{"cmd", "get"}, {"sel", "GameNavigationController"}})["object"], "object reply");
    Json arr = g.send({{"cmd", "get"}, {"sel", "GameNavigationController.panels"}});
    ASSERT_TRUE(arr["items"].is_array());
    // The length is reported apart from the items, so comparing them catches a list that was cut
    // short.
    EXPECT_EQ(arr["items"].size(), arr["length"].get<size_t>());
    for (const auto& item : arr["items"]) expectObject(item, "panels item");
    EXPECT_TRUE(g.send({{"cmd", "get"}, {"sel", "GameManager.cupNumber"}})["value"].is_number_integer());

    // With no "since" the log comes from its beginning. Each line's "i" is its position and "next"
    // is one past the last, so handing "next" back as "since" yields only lines not read yet.
    Json log = g.send({{"cmd", "log"}});
    ASSERT_TRUE(log["lines"].is_array());
    EXPECT_EQ(log["next"], log["lines"].size());
    for (size_t i = 0; i < log["lines"].size(); ++i) {
        const Json& l = log["lines"][i];
        EXPECT_EQ(l["i"], i);
        EXPECT_TRUE(l["level"] == "info" || l["level"] == "warning" || l["level"] == "error") << l.dump();
        EXPECT_TRUE(l["text"].is_string());
    }
    // This holds only because nothing is logged between the two requests; a command put between
    // them that logs a line would break it.
    Json later = g.send({{"cmd", "log"}, {"since", log["next"]}});
    EXPECT_TRUE(later["lines"].empty()) << later.dump();
    EXPECT_EQ(later["next"], log["next"]);
    // Past the end is an empty page, not an error.
    EXPECT_TRUE(g.send({{"cmd", "log"}, {"since", 1000000}})["lines"].empty());

    // Only the shape of the events is checked: the loop passes as well when no sound has played.
    Json sounds = g.send({{"cmd", "sounds"}});
    for (const auto& e : sounds["events"])
        for (const char* k : {"i", "source", "event", "clip"}) EXPECT_TRUE(e.contains(k)) << e.dump();

    // No ad is on screen under this scene's start: nothing to close.
    Json ad = g.send({{"cmd", "ad"}, {"action", "close"}});
    EXPECT_EQ(ad.value("ok", true), false) << ad.dump();

    // A folder of its own, so that counting its files afterwards shows whether anything besides
    // the picture was left.
    testutil::TempDir shots;
    std::string png = shots.file("shot.png");
    expectKeys(g.send({{"cmd", "screenshot"}, {"path", png}}), {}, "screenshot");
    std::ifstream in(png, std::ios::binary);
    // Zero-filled, so a missing or short file fails the comparison below instead of reading
    // indeterminate bytes.
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG starts with a non-ASCII byte followed by the letters, hence the offset of 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG") << "not a PNG: " << png;
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(shots.path())) ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left beside the screenshot";
    // The frame now on screen, at the screen's size, with the menu drawn (not one flat colour).
    plat::Image img;
    std::string error;
    ASSERT_TRUE(plat::readPng(png, img, error)) << error;
    // No --size was given, so this is the size the game takes by default.
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    std::set<uint32_t> colours;
    // Looks at every 997th pixel of four bytes, about 925 samples out of 1280 x 720. As 997 shares
    // no factor with the width, the samples wander over the columns instead of staying in a few.
    // The loop ends at the sixteenth colour, so this limit and the one checked below must change
    // together.
    for (size_t i = 0; i + 3 < img.rgba.size() && colours.size() < 16; i += 4 * 997)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GE(colours.size(), 16u) << "the screenshot is nearly blank";

    // Quit is answered like any other command before the process ends, so both its reply and the
    // exit status can be checked.
    expectKeys(g.send({{"cmd", "quit"}}), {}, "quit");
    EXPECT_EQ(g.output(), "") << "standard output holds something besides the replies";
    EXPECT_EQ(g.wait(), 0) << g.errors();
}

// Sends every bad line to the same process, so each one also proves that the game survived those
// before it. A refusal must carry a reason and leave the frame count alone.
TEST(AppProtocol, BadLinesAnswerOkFalseAndTheGameGoesOn) {
    GameProcess g;
    g.send({{"cmd", "advance"}, {"frames", 1}});
    // The lines go from text that does not parse, through JSON of the wrong shape and numbers out
    // of range, to selectors that match nothing or name a field where an object is needed. They
    // are sent as raw text because several could not be built as a JSON value.
    const std::vector<std::string> bad = {
        "this is not json",
        "{\"cmd\":\"advance\",",
        "",
        "[1,2,3]",
        "{\"frames\":1}",
        "{\"cmd\":7}",
        "{\"cmd\":\"fly\"}",
        "{\"cmd\":\"advance\"}",
        "{\"cmd\":\"advance\",\"frames\":-1}",
        "{\"cmd\":\"advance\",\"frames\":\"ten\"}",
        "{\"cmd\":\"advance\",\"frames\":1.5}",
        "{\"cmd\":\"advance\",\"seconds\":-0.5}",
        "{\"cmd\":\"advance\",\"frames\":1,\"seconds\":1}",
        "{\"cmd\":\"advance\",\"frames\":1000000000000}",
        "{\"cmd\":\"advance\",\"seconds\":1e300}",
        "{\"cmd\":\"get\"}",
        "{\"cmd\":\"get\",\"sel\":5}",
        "{\"cmd\":\"get\",\"sel\":\"\"}",
        "{\"cmd\":\"get\",\"sel\":\"NoSuchClassAnywhere\"}",
        "{\"cmd\":\"get\",\"sel\":\"GameManager#7\"}",
        "{\"cmd\":\"get\",\"sel\":\"GameManager#x\"}",
        "{\"cmd\":\"get\",\"sel\":\"GameManager.noSuchField\"}",
        "{\"cmd\":\"get\",\"sel\":\"GameManager.cupNumber[0]\"}",
        "{\"cmd\":\"get\",\"sel\":\"GameNavigationController.panels[999]\"}",
        "{\"cmd\":\"get\",\"sel\":\"GameNavigationController.panels[0\"}",
        "{\"cmd\":\"get\",\"sel\":\"tag:no such tag\"}",
        "{\"cmd\":\"get\",\"sel\":\"name:no such object\"}",
        "{\"cmd\":\"get\",\"sel\":\"handler:NoSuchOperation\"}",
        "{\"cmd\":\"get\",\"sel\":\"handler:NoSuchOperation#2\"}",
        "{\"cmd\":\"get\",\"sel\":\"handler:NoSuchOperation@Nobody\"}",
        "{\"cmd\":\"tap\",\"sel\":\"GameManager.cupNumber\"}",
        "{\"cmd\":\"tap\",\"sel\":\"tag:no such tag\"}",
        "{\"cmd\":\"drag\",\"from\":\"GameManager\"}",
        "{\"cmd\":\"drag\",\"from\":\"GameManager\",\"to\":\"GameManager\",\"frames\":0}",
        "{\"cmd\":\"drag\",\"from\":\"GameManager\",\"to\":\"GameManager\",\"release\":\"no\"}",
        "{\"cmd\":\"pointer\",\"action\":\"hover\",\"x\":1,\"y\":1}",
        "{\"cmd\":\"pointer\",\"action\":\"down\",\"x\":\"1\",\"y\":1}",
        "{\"cmd\":\"pointer\",\"action\":\"down\",\"x\":1}",
        "{\"cmd\":\"pointer\",\"action\":\"down\",\"x\":1e300,\"y\":1}",
        "{\"cmd\":\"key\",\"key\":\"home\"}",
        "{\"cmd\":\"key\"}",
        "{\"cmd\":\"log\",\"since\":-1}",
        "{\"cmd\":\"sounds\",\"since\":\"0\"}",
        "{\"cmd\":\"ad\",\"action\":\"dance\"}",
        "{\"cmd\":\"screenshot\"}",
        "{\"cmd\":\"screenshot\",\"path\":\"/no/such/folder/shot.png\"}",
    };
    // Read once before the loop: refused commands run nothing, so the same number must hold after
    // every line.
    long long frame = frameOf(g);
    for (const auto& line : bad) {
        Json r = g.sendLine(line);
        // Fatal, since without a reply the game has probably ended or hung and the remaining lines
        // would tell nothing.
        ASSERT_TRUE(r.is_object()) << "no reply to: " << line << "\n" << g.errors();
        EXPECT_EQ(r.value("ok", true), false) << line << " -> " << r.dump();
        EXPECT_FALSE(r.value("error", "").empty()) << line << " -> " << r.dump();
        EXPECT_EQ(frameOf(g), frame) << "a bad command ran frames: " << line;
    }
    Json next = g.send({{"cmd", "advance"}, {"frames", 2}});
    EXPECT_EQ(next.value("ok", false), true) << next.dump();
    EXPECT_EQ(next.value("frame", 0LL), frame + 2);
    // No quit is sent here: the end of its input must also end the game with status 0.
    g.closeInput();
    EXPECT_EQ(g.wait(), 0) << g.errors();
}

// Taps land on the object's centre whatever the screen's shape (the layout is letterboxed).
TEST(AppProtocol, TapsHitTheirObjectAtEveryScreenSize) {
    // The first two sizes share the 16:9 shape at different scales; the square and the wide 2.4:1
    // screen have other proportions, so a tap there misses unless the letterbox is taken into
    // account.
    for (const char* size : {"1280x720", "640x360", "1000x1000", "1920x800"}) {
        GameProcess g({"--size", size});
        g.send({{"cmd", "advance"}, {"frames", 2}});
        // A first launch asks the privacy question over the menu; its button takes the first tap.
        if (g.send({{"cmd", "get"}, {"sel", "handler:agreetoPrivacy"}}).value("ok", false)) {
            // The name is fetched before the tap, while the question is still up, because "hit"
            // reports the object's name and not the selector.
            std::string agree =
                g.send({{"cmd", "get"}, {"sel", "handler:agreetoPrivacy"}})["object"].value("name", "");
            EXPECT_EQ(g.send({{"cmd", "tap"}, {"sel", "handler:agreetoPrivacy"}})["hit"], agree) << size;
            // Gives the question time to go away, so that it does not take the tap meant for the
            // play button.
            g.send({{"cmd", "advance"}, {"seconds", 1}});
        }
        std::string target =
            g.send({{"cmd", "get"}, {"sel", "handler:OnClickPlayButton"}})["object"].value("name", "");
        // An empty name would make the comparison with "hit" meaningless, so the test stops here.
        ASSERT_FALSE(target.empty()) << size;
        Json r = g.send({{"cmd", "tap"}, {"sel", "handler:OnClickPlayButton"}});
        EXPECT_EQ(r["hit"], target) << size << ": " << r.dump();
        g.send({{"cmd", "advance"}, {"frames", 2}});
        // The stack lists the oldest panel first: the selection screen lies on top of the menu,
        // which stays beneath it.
        EXPECT_EQ(g.send({{"cmd", "state"}})["stack"], Json::array({"MainMenu", "SelectionScene"})) << size;
    }
}

// Each selector form against the live scene: the forms that name one object agree, derived
// classes match their base, and templates (the panels not shown) are never matched.
TEST(AppProtocol, SelectorFormsAgreeAndSkipTemplates) {
    GameProcess g;
    g.send({{"cmd", "advance"}, {"frames", 2}});
    // Turns a refusal into a text in angle brackets, so a failed comparison prints the game's own
    // reason. Use it only with selectors that end at an object, since a reply holding a value or a
    // list has no "object" to take a name from.
    auto name = [&](const std::string& sel) {
        Json& r = g.send({{"cmd", "get"}, {"sel", sel}});
        return r.value("ok", false) ? r["object"].value("name", "<none>")
                                    : "<error: " + r.value("error", "") + ">";
    };
    std::string play = name("handler:OnClickPlayButton");
    std::string menu = name("MainMenuPanel");
    // Both names serve as expected values below, so an error text must be ruled out first or the
    // table would compare against it.
    ASSERT_EQ(play.rfind("<error", 0), std::string::npos) << play;
    ASSERT_EQ(menu.rfind("<error", 0), std::string::npos) << menu;
    // "#0" picks the first match and so equals the plain form, while "@" narrows a handler to the
    // object of that name.
    const std::vector<std::pair<std::string, std::string>> same = {
        {"BasePanel", menu},
        {"BasePanel#0", menu},
        {"MainMenuPanel#0", menu},
        {"handler:OnClickPlayButton#0", play},
        {"handler:OnClickPlayButton@" + play, play},
        {"name:" + play, play},
        {"tag:GameManager", "GameManager"},
        {"GameManager", "GameManager"},
        {"name:GameNavigationController", "GameNavigationController"},
    };
    for (const auto& [sel, expected] : same) EXPECT_EQ(name(sel), expected) << sel;

    // Only the main menu is live: the other panels are templates.
    for (const char* sel : {"BasePanel#1", "MixingScene", "handler:OnClickPlayButton#1"})
        EXPECT_EQ(g.send({{"cmd", "get"}, {"sel", sel}}).value("ok", true), false) << sel;

    Json& arr = g.send({{"cmd", "get"}, {"sel", "GameNavigationController.panels"}});
    // A copy, because the list is still needed after the further commands sent below.
    Json items = arr["items"];
    ASSERT_GE(items.size(), 2u);
    // Compares whole objects, position and components included. No frame runs between the two
    // requests, so nothing can have moved.
    EXPECT_EQ(g.send({{"cmd", "get"}, {"sel", "GameNavigationController#0.panels[1]"}})["object"], items[1]);
    EXPECT_EQ(g.send({{"cmd", "get"}, {"sel", "GameManager#0.OnMixingItemNumber"}})["value"], 0);
    EXPECT_EQ(g.send({{"cmd", "get"}, {"sel", "GameNavigationController.navigationStack"}})["items"],
              Json::array({"MainMenu"}));
}

// Seconds become whole frames of 1/fps, rounded up; the game clock follows the frames.
TEST(AppProtocol, AdvanceRoundsSecondsUpToWholeFramesAtTheFrameRate) {
    struct Case {
        int fps;
        double seconds;
        long long frames;
    };
    // At 25 fps 0.1 s is 2.5 frames and becomes 3; at 1000 fps 0.0015 s is 1.5 and becomes 2. One
    // sixtieth of a second at 60 fps must stay 1, so a rounding error in the product must not add
    // a frame.
    for (const Case& c : {Case{60, 0.5, 30}, Case{30, 1.0, 30}, Case{25, 0.1, 3}, Case{60, 1.0 / 60.0, 1},
                          Case{60, 0.0, 0}, Case{1000, 0.0015, 2}}) {
        // A new process for each case starts the count at zero, so "frame" is directly the number
        // of frames run.
        GameProcess g({"--fps", std::to_string(c.fps)});
        Json& r = g.send({{"cmd", "advance"}, {"seconds", c.seconds}});
        EXPECT_EQ(r["frame"], c.frames) << c.fps << " fps, " << c.seconds << " s";
        // The time follows the frames run, not the seconds asked for: 0.1 s at 25 fps ends at 3 /
        // 25 = 0.12 s.
        EXPECT_NEAR(r.value("time", -1.0), static_cast<double>(c.frames) / c.fps, 1e-4) << c.fps << " fps";
    }
}

// An object reply carries the fields of the parts the object has, spelled as the protocol
// spells them, with their JSON types, and none of the others.
TEST(AppProtocol, ObjectRepliesCarryTheFieldsOfTheirPartsOnly) {
    GameProcess g;
    g.send({{"cmd", "advance"}, {"frames", 2}});
    // A field is checked for absence only if it is listed here, so a new optional field must be
    // added to this list as well as to the cases that have it.
    const std::vector<std::string> optional = {"picture",     "alpha",
                                               "fill",        "depth",
                                               "mirrored",    "pictureEnabled",
                                               "text",        "colliderEnabled",
                                               "dragEnabled", "controllerEnabled",
                                               "isPress"};
    struct Case {
        std::string sel;
        std::map<std::string, Json::value_t> fields;  // the optional fields present, with their types
    };
    using T = Json::value_t;
    const std::vector<Case> cases = {
        {"handler:OnClickPlayButton",
         {{"picture", T::string},
          {"alpha", T::number_float},
          {"fill", T::number_float},
          {"depth", T::number_integer},
          {"mirrored", T::boolean},
          {"pictureEnabled", T::boolean},
          {"colliderEnabled", T::boolean}}},
        {"Label", {{"text", T::string}}},
        {"GameManager", {}},
    };
    for (const auto& c : cases) {
        // A refused selector falls back to null, which the assertion below reports with the
        // selector's name.
        Json o = g.send({{"cmd", "get"}, {"sel", c.sel}}).value("object", Json());
        ASSERT_TRUE(o.is_object()) << c.sel;
        for (const auto& k : optional) {
            auto want = c.fields.find(k);
            // A field not expected for this object must be missing altogether; being present with
            // a null value would fail too.
            if (want == c.fields.end()) {
                EXPECT_FALSE(o.contains(k)) << c.sel << " has \"" << k << "\": " << o.dump();
                continue;
            }
            ASSERT_TRUE(o.contains(k)) << c.sel << " lacks \"" << k << "\": " << o.dump();
            Json::value_t got = o[k].type();
            // The JSON parser types whole numbers without a minus sign as unsigned, so a depth of
            // 3 and one of -3 arrive with different types. Both count as integers here. Floats are
            // not folded in, so "alpha" must be written as 1.0, not 1.
            if (got == T::number_unsigned) got = T::number_integer;
            EXPECT_EQ(got, want->second) << c.sel << "." << k << ": " << o[k].dump();
        }
    }
    // The same text is reached by two routes, as a field of the component and as part of the
    // object reply, and both must agree.
    Json text = g.send({{"cmd", "get"}, {"sel", "Label.text"}})["value"];
    EXPECT_EQ(text, g.send({{"cmd", "get"}, {"sel", "Label"}})["object"]["text"]);
}
