// The photo camera's files: named by number in the data folder, written as RGB PNG of the
// screen, read back at the image's size; missing or broken files read as nothing.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/core/data_folder.hpp"
#include "game/shell/photo_files.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

class PhotoFilesTest : public WorldTest {};

TEST_F(PhotoFilesTest, DataFolderFollowsTheUsersDataHome) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv call below may invalidate the pointer from getenv. The pointer is
    // afterwards only tested for null, so that a variable that was not set is removed again and
    // not left empty.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", dir.string().c_str(), 1);
    EXPECT_EQ(engine::default_data_folder(), dir / "lowlight");
    if (before) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(PhotoFilesTest, PhotosAreNamedByNumber) {
    EXPECT_EQ(game::photo_path(dir, 3), dir / "IMG_3.png");
    EXPECT_EQ(game::photo_path(dir, 0), dir / "IMG_0.png");
    // A negative number has no file name; the result is an empty path.
    EXPECT_TRUE(game::photo_path(dir, -1).empty());
}

TEST_F(PhotoFilesTest, ScreenIsWrittenAsRgbAndReadBackAtItsSize) {
    engine::ScreenPixels screen;
    screen.width = 3;
    screen.height = 2;
    for (int i = 0; i < 6; ++i) {
        // The values run from 0 to 200, so adding 2 still fits a byte. The odd alpha of 7 would
        // show up if it were written.
        const auto v = static_cast<std::uint8_t>(40 * i);
        screen.rgba.insert(screen.rgba.end(), {v, static_cast<std::uint8_t>(v + 1),
                                               static_cast<std::uint8_t>(v + 2), 7});
    }
    // The test never makes the photos folder, so write_photo has to create it.
    const std::filesystem::path file = game::photo_path(dir / "photos", 0);
    ASSERT_EQ(game::write_photo(screen, file), "");
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(channels, 3) << "no alpha";
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Pixel 4 is the middle of the second row. At three bytes a pixel it starts at byte 12 and
    // holds 40 * 4 = 160, which also checks the row order.
    EXPECT_EQ(pixels[3 * 4 + 0], 160);
    EXPECT_EQ(pixels[3 * 4 + 2], 162);
    stbi_image_free(pixels);

    const auto texture = game::read_photo(file);
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
}

TEST_F(PhotoFilesTest, MissingOrBrokenFilesReadAsNothing) {
    EXPECT_FALSE(game::read_photo(dir / "IMG_9.png").has_value());
    std::ofstream(dir / "IMG_1.png") << "not a picture";
    EXPECT_FALSE(game::read_photo(dir / "IMG_1.png").has_value());
    // Without pixels an error text comes back and no file is left behind.
    EXPECT_NE(game::write_photo(engine::ScreenPixels{}, dir / "IMG_2.png"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "IMG_2.png"));
}

} // namespace
} // namespace lowlight::testing
