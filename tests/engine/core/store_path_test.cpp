// A run whose preferences path is a pipe: one error line, the game plays on with the store in
// memory, and the pipe is still a pipe when the run ends.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

class StorePath : public WorldTest {};

TEST_F(StorePath, APipeGivenAsTheStoreIsReportedOnceAndNeverReplaced) {
    world_.reset();
    prefs_path = dir / "pipe";
    ASSERT_EQ(::mkfifo(prefs_path.c_str(), 0644), 0);
    relaunch();
    for (int i = 1; i <= 3; ++i) {
        prefs().set_int("Level", i);
        step();
    }
    EXPECT_EQ(prefs().get_int("Level"), 3);
    world().shutdown();
    std::vector<std::string> errors;
    for (const auto& line : log().lines()) {
        if (line.level == engine::LogLevel::error) {
            errors.push_back(line.text);
        }
    }
    EXPECT_THAT(errors, ::testing::ElementsAre(::testing::HasSubstr(prefs_path.string())));
    EXPECT_TRUE(std::filesystem::is_fifo(prefs_path));
}

} // namespace
} // namespace lowlight::testing
