// The desktop gallery: album folders made on demand, whole pictures under plain names only,
// errors that name the path, and the notices in the order their listeners came.
#include "platform/Gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// An even red picture, fully opaque; the 250 is what the tests look for after reading a file back.
plat::Image picture(int w, int h) {
    plat::Image img;
    img.width = w;
    img.height = h;
    // Widening the first factor makes the whole product a size_t, so it isn't computed in int.
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = 250;
        img.rgba[i + 3] = 255;
    }
    return img;
}

// Directory order is unspecified, so callers compare the result with lists of one name. A folder
// that doesn't exist makes the iterator throw.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
}

TEST(PlatformGallery, TheAlbumIsMadeWhenMissingAndHoldsTheWholePicture) {
    testutil::TempDir dir;
    // Neither Pictures nor deep exists yet, so the first save has to make three levels, the album
    // included.
    plat::FolderGallery g(dir.file("Pictures/deep"));
    std::string path, error;
    ASSERT_TRUE(g.savePicture("Vavovezid", "Muffora 2024-03-05_17-08-09_1_05-03-24.png", picture(64, 36),
                              path, error))
        << error;
    EXPECT_EQ(path, dir.file("Pictures/deep/Vavovezid/Muffora 2024-03-05_17-08-09_1_05-03-24.png"));
    plat::Image back;
    ASSERT_TRUE(plat::readPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.height, 36);
    EXPECT_EQ(back.rgba[0], 250);
    EXPECT_EQ(namesIn(g.albumDir("Vavovezid")), std::vector<std::string>{fs::path(path).filename().string()})
        << "no temporary file is left beside it";
    // The save has already counted this picture, so registering it succeeds without a second entry
    // in saved(). A path with no file behind it is refused and adds nothing.
    EXPECT_TRUE(g.registerPicture(path));
    EXPECT_FALSE(g.registerPicture(path + ".gone"));
    EXPECT_EQ(g.saved(), std::vector<std::string>{path});
}

// A photo is encoded and written off the frame: the gallery counts it once, when its write is
// taken in, and a name or album it cannot use fails before anything starts.
TEST(PlatformGallery, APictureWrittenOffTheFrameIsCountedOnceWhenItIsIn) {
    testutil::TempDir dir;
    plat::FolderGallery g(dir.file("Pictures"));
    std::string error;
    // The result tests false when the save could not start; otherwise it stands for the write
    // under way and is what finishSave() takes.
    auto write = g.beginSavePicture("Vavovezid", "photo.png", picture(1280, 720), error);
    ASSERT_TRUE(write) << error;
    EXPECT_TRUE(g.saved().empty()) << "not counted while it is under way";
    ASSERT_TRUE(g.finishSave(*write, error)) << error;
    // The second call must report success again, yet the list checked next still holds the path
    // once.
    ASSERT_TRUE(g.finishSave(*write, error)) << "taking it in again changes nothing";
    EXPECT_EQ(g.saved(), std::vector<std::string>{write->path()});
    EXPECT_EQ(namesIn(g.albumDir("Vavovezid")), std::vector<std::string>{"photo.png"});
    plat::Image back;
    ASSERT_TRUE(plat::readPng(write->path(), back, error)) << error;
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.rgba[0], 250);

    // Refused names come back here as an empty result with the reason in error, so no finishSave()
    // is needed for them.
    EXPECT_FALSE(g.beginSavePicture("Vavovezid", "../out.png", picture(4, 4), error));
    EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
    // A regular file where the album folder belongs makes creating that folder fail.
    std::ofstream(dir.file("Pictures/Blocked")) << "a file where the album would go";
    EXPECT_FALSE(g.beginSavePicture("Blocked", "photo.png", picture(4, 4), error));
    // Still the one photo from above: neither refused save was counted.
    EXPECT_EQ(g.saved().size(), 1u);
}

TEST(PlatformGallery, RefusesNamesThatLeaveTheAlbumAndNamesThePathOfAFailure) {
    testutil::TempDir dir;
    plat::FolderGallery g(dir.file("Pictures"));
    struct Case {
        const char* album;
        const char* file;
    };
    // Album and file name go through the same kinds of refusal: a step up to the parent, an empty
    // name, and a slash in the middle. The bare ".." has no slash, so looking for separators alone
    // would let it through.
    for (const Case& c : {Case{"Vavovezid", "../escape.png"}, Case{"Vavovezid", ""}, Case{"Vavovezid", ".."},
                          Case{"../Vavovezid", "a.png"}, Case{"", "a.png"}, Case{"Vavo/vezid", "a.png"}}) {
        std::string path, error;
        EXPECT_FALSE(g.savePicture(c.album, c.file, picture(4, 4), path, error)) << c.album << " " << c.file;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(fs::exists(dir.file("escape.png")));
    EXPECT_TRUE(g.saved().empty());

    // The pictures folder is a file: the album cannot be made, and the error says where.
    std::ofstream(dir.file("Pictures")) << "in the way";
    // The blocking file could be created just now because the refused saves made no Pictures
    // folder; a directory can't be opened for writing.
    std::string path, error;
    EXPECT_FALSE(g.savePicture("Vavovezid", "a.png", picture(4, 4), path, error));
    EXPECT_NE(error.find(dir.file("Pictures/Vavovezid")), std::string::npos) << error;
    // An album folder that holds a folder of the picture's name: the write fails whole.
    fs::remove(dir.file("Pictures"));
    // The target name is taken by a folder that isn't empty, so no file can be moved over it. The
    // album itself exists, which puts the failure at the last step of the save.
    fs::create_directories(dir.file("Pictures/Vavovezid/a.png/inside"));
    EXPECT_FALSE(g.savePicture("Vavovezid", "a.png", picture(4, 4), path, error));
    EXPECT_NE(error.find(dir.file("Pictures/Vavovezid/a.png")), std::string::npos) << error;
    EXPECT_EQ(namesIn(dir.file("Pictures/Vavovezid")), std::vector<std::string>{"a.png"})
        << "nothing half-made";
}

TEST(PlatformGallery, AnExistingFileIsCopiedIntoTheAlbumUnderItsName) {
    testutil::TempDir dir;
    plat::FolderGallery g(dir.file("Pictures"));
    // Plain text under a .png name: the copy has to pass bytes through without decoding them.
    const std::string src = dir.write("drawing.png", "bytes of a picture");
    std::string path, error;
    ASSERT_TRUE(g.saveFile("Vavovezid", src, path, error)) << error;
    EXPECT_EQ(path, dir.file("Pictures/Vavovezid/drawing.png"));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "bytes of a picture");
    EXPECT_FALSE(g.saveFile("Vavovezid", dir.file("none.png"), path, error));
    // Here the error names the source, since that is the path that could not be read.
    EXPECT_NE(error.find(dir.file("none.png")), std::string::npos) << error;
}

TEST(PlatformGallery, NoticesReachTheirOwnListenersInOrderUntilTakenOff) {
    // Nothing is saved in this test, so the folder need not exist.
    plat::FolderGallery g("/nowhere");
    using N = plat::Gallery::Notice;
    std::vector<std::string> heard;
    const int a = g.listen(N::ScreenshotSaved, [&] { heard.push_back("a"); });
    g.listen(N::ImageSaved, [&] { heard.push_back("image"); });
    // Declared ahead of the call because the listener captures it by reference and reads it when
    // it runs, by which time listen() has stored the number.
    int selfRemoving = 0;
    selfRemoving = g.listen(N::ScreenshotSaved, [&] {
        heard.push_back("b");
        // The listener takes itself off while notify() is still calling listeners, so notify() has
        // to cope with its list changing under it.
        g.unlisten(selfRemoving);
    });
    g.notify(N::ScreenshotSaved);
    g.notify(N::ScreenshotSaved);
    g.unlisten(a);
    g.notify(N::ScreenshotSaved);
    g.notify(N::ImageSaved);
    // The first notice gives a and b, the second a alone since b has left, the third nothing once
    // a is taken off, and the last reaches the ImageSaved listener.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "image"}));
}

}  // namespace
