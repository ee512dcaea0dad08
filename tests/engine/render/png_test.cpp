// PNG files: RGB on disk, RGBA back; a file that is not a PNG, a truncated one or a picture
// without pixels says so, and a failed write leaves the old file in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/data_folder.hpp"
#include "engine/render/png.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Writes a small known picture, reads it back, and checks both the raw bytes and the decoded
// pixels. write_png reports success as an empty string, while read_png returns a picture together
// with an error text. Two further tests cover the data folder, which is chosen from the
// preferences path or the environment.
class Png : public WorldTest {
protected:
    static engine::ScreenPixels sample() {
        // Alpha is 7 throughout, so a reader that gives 255 shows that alpha was not stored.
        engine::ScreenPixels p = engine::ScreenPixels::filled(3, 2, {0, 0, 0, 7});
        for (int i = 0; i < 6; ++i) {
            // Pixel i holds 40i, 40i+1 and 40i+2. For i = 3, at column 0 of row 1, that is 120,
            // 121, 122; the largest value, 202 at i = 5, still fits a byte.
            const auto v = static_cast<std::uint8_t>(40 * i);
            p.set_pixel(i % 3, i / 3,
                        {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2), 7});
        }
        return p;
    }
    static std::vector<std::uint8_t> bytes_of(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(Png, APictureIsWrittenAsRgbIntoANewFolderAndReadBackAtItsSize) {
    const std::filesystem::path file = dir / "photos" / "IMG_0.png";
    ASSERT_EQ(engine::write_png(sample(), file), "");
    const std::vector<std::uint8_t> bytes = bytes_of(file);
    // Guards the index below: without 26 bytes there is no byte 25 to read.
    ASSERT_GT(bytes.size(), 26u);
    // The 8-byte signature, the chunk's length and type (8), width and height (8) and the bit
    // depth (1) come first, which puts the colour type at offset 25.
    EXPECT_EQ(bytes[25], 2) << "colour type 2: RGB without alpha";
    const engine::PngRead read = engine::read_png(file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.picture.width, 3);
    EXPECT_EQ(read.picture.height, 2);
    EXPECT_EQ(read.picture.pixel(0, 1), glm::u8vec4(120, 121, 122, 255)); // alpha is opaque
    EXPECT_EQ(read.picture.pixel(2, 1), glm::u8vec4(200, 201, 202, 255));
    // No temporary file may be left beside the picture after a successful write.
    EXPECT_FALSE(std::filesystem::exists(dir / "photos" / "IMG_0.png.part"));
}

TEST_F(Png, BadFilesSayWhatIsWrongWithThem) {
    struct Case {
        const char* name;
        std::string content; // empty: no file at all
        const char* error;
    };
    std::string truncated;
    {
        ASSERT_EQ(engine::write_png(sample(), dir / "whole.png"), "");
        const auto whole = bytes_of(dir / "whole.png");
        // The signature and the header chunk take 33 bytes, so the cut at 40 falls inside the
        // start of the next chunk. The file still looks like a PNG and fails later than the text
        // file does.
        truncated.assign(whole.begin(), whole.begin() + 40);
    }
    for (const Case& c : {Case{"missing.png", "", "no such file"},
                          Case{"text.png", "not a picture", "not a PNG file"},
                          Case{"cut.png", truncated, "unreadable PNG"}}) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) {
            std::ofstream(dir / c.name, std::ios::binary) << c.content;
        }
        const engine::PngRead read = engine::read_png(dir / c.name);
        EXPECT_FALSE(read.ok());
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        // The message must also name the file, not just the fault.
        EXPECT_NE(read.error.find(c.name), std::string::npos) << read.error;
    }
}

TEST_F(Png, APictureWithoutPixelsIsRefusedAndTheOldFileStays) {
    const std::filesystem::path file = dir / "IMG_2.png";
    ASSERT_EQ(engine::write_png(sample(), file), "");
    const auto before = bytes_of(file);
    const std::string error = engine::write_png(engine::ScreenPixels{}, file);
    EXPECT_NE(error.find("no pixels"), std::string::npos) << error;
    // Compares the whole content, so a file that was emptied or partly rewritten fails as well.
    EXPECT_EQ(bytes_of(file), before);
}

TEST(DataFolder, ItIsThePreferencesFilesFolderOrTheUsersDataHome) {
    EXPECT_EQ(engine::data_folder_for("/tmp/run/prefs.json"), std::filesystem::path("/tmp/run"));
    // A bare file name gives the current folder, not an empty path, since empty means that there
    // is no folder.
    EXPECT_EQ(engine::data_folder_for("prefs.json"), std::filesystem::path("."));
    EXPECT_TRUE(engine::data_folder_for("").empty()); // preferences in memory: no folder
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", "/tmp/home-data", 1);
    EXPECT_EQ(engine::default_data_folder(), std::filesystem::path("/tmp/home-data/lowlight"));
    // The environment belongs to the whole process, so the old value is put back for later tests.
    // A variable that was unset is unset again, not left as an empty string.
    if (before) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(Png, AWorldKeepsItsFilesBesideItsPreferences) {
    EXPECT_EQ(world().data_folder(), prefs_path.parent_path());
}

} // namespace
} // namespace lowlight::testing
