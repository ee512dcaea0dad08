// The `lowlight` command on the shipped scene set: the walkthrough, a second launch, check.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "tests/app/play_support.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// What one run of the built command left behind: its exit code, or -1 when it did not exit by
// itself, and everything it printed. Each test below writes its input files, runs the command
// through lowlight() and holds this result against the exit codes the command keeps apart: 0 for a
// good run, 1 for a failed expectation or bad data, 2 for input it cannot use.
struct CommandRun {
    int status;
    std::string output;
};

// Joins run_lowlight's result into the two fields the tests need. Played::err is dropped because
// the shell already sends stderr into the same text. The arguments go to the shell as one string,
// so callers put in the spaces between options themselves.
CommandRun lowlight(const std::string& args) {
    const Played r = run_lowlight(args);
    return {r.status, r.out};
}

class Command : public WorldTest {};

TEST_F(Command, WalkthroughReachesTheMenuAndASecondLaunchSkipsThePanel) {
    // Both launches share this file, so the second one starts from what the first one stored.
    const std::string prefs = (dir / "prefs.json").string();
    const CommandRun first = lowlight("play --prefs " + prefs);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_THAT(first.output, ::testing::HasSubstr("scene MainMenu"));

    const std::filesystem::path again = dir / "again.txt";
    // The waits add up: the panel is checked at 6.3 s, scene st at 6.8, Title at 8.8, the tap
    // falls at 14.3 and MainMenu is due by 15.5. The temporary stream closes at the end of the
    // statement, so the script is on disk before the command reads it.
    std::ofstream(again) << "wait 6.3\nexpect inactive LanguagePanel\nwait 0.5\nexpect scene st\n"
                            "wait 2\nexpect scene Title\nwait 5.5\ntap TouchTarget\nwait "
                            "1.2\nexpect scene MainMenu\n"
                            "expect active Menu/POR\nexpect pref LengSett 1\n";
    const CommandRun second = lowlight("play --prefs " + prefs + " --script " + again.string());
    // The script holds the real checks. One failed expect would turn the exit code into 1, and the
    // output then says which.
    EXPECT_EQ(second.status, 0) << second.output;
}

TEST_F(Command, AFailedExpectationExitsOneNamingTheLine) {
    const std::filesystem::path script = dir / "bad.txt";
    std::ofstream(script) << "wait 1\nexpect scene MainMenu\n";
    const CommandRun r =
        lowlight("play --prefs " + (dir / "p.json").string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    // After one second the game is still in Splash, so the second line fails. The message must
    // carry both the script line and the scene found.
    EXPECT_THAT(r.output,
                ::testing::HasSubstr("line 2: expected scene MainMenu, the scene is Splash"));
}

TEST_F(Command, AScriptOrOptionThatCannotBeUsedExitsTwoBeforeTheGameStarts) {
    const std::string prefs = " --prefs " + (dir / "p.json").string();
    struct Case {
        std::string script; // the file's text; empty: the folder itself is given
        std::string options;
        const char* says;
    };
    for (const Case& c : {
             Case{"wait soon\n", "", "line 1: SECONDS must be a number of seconds, not 'soon'"},
             Case{"wait 1\nexpect fade grey\n", "", "line 2: expect fade takes black, clear"},
             Case{"wait 0x10\n", "", "line 1: SECONDS must be a number of seconds, not '0x10'"},
             Case{"wait 1e20\n", "", "line 1: SECONDS may be at most 31536000"},
             Case{"", "", "is a directory, not a script"},
             Case{"wait 1\n", " --until 1e13", "--until must be from 0 to 31536000"},
             Case{"wait 1\n", " --until 0x10", "--until takes a number of seconds, not '0x10'"},
             Case{"wait 1\n", " --until -1", "--until must be from 0"},
         }) {
        // An empty script text passes the folder itself as the script, which covers the "is a
        // directory" case. The other cases overwrite the same bad.txt.
        const std::filesystem::path script = c.script.empty() ? dir : dir / "bad.txt";
        if (!c.script.empty()) {
            std::ofstream(script) << c.script;
        }
        const CommandRun r = lowlight("play" + prefs + c.options + " --script " + script.string());
        EXPECT_EQ(r.status, 2) << c.script << c.options << "\n" << r.output;
        EXPECT_THAT(r.output, ::testing::HasSubstr(c.says)) << c.script << c.options;
        // Log lines carry a stamp such as "[   0.000] ", so a single "] " in the output would mean
        // the game had begun to play.
        EXPECT_THAT(r.output, ::testing::Not(::testing::HasSubstr("] "))) << "the game ran";
    }
    std::ofstream(dir / "short.txt") << "wait 1\n";
    // The script here is a valid one, so the missing scene folder is the only thing left to fail.
    EXPECT_EQ(lowlight("play" + prefs + " --scenes " + (dir / "nowhere").string() + " --script " +
                       (dir / "short.txt").string())
                  .status,
              1); // a scene set that is not there is a data error
    EXPECT_EQ(lowlight("dance").status, 2);
}

TEST_F(Command, AStoreThatCannotBeReadIsAnErrorLineAndTheRunGoesOnWithAnEmptyStore) {
    const std::filesystem::path broken_prefs = dir / "broken.json";
    // Three opening braces are not valid JSON, so the store exists but cannot be parsed.
    std::ofstream(broken_prefs) << "{{{";
    std::ofstream(dir / "short.txt") << "wait 1\n";
    const CommandRun r = lowlight("play --prefs " + broken_prefs.string() + " --script " +
                                  (dir / "short.txt").string());
    EXPECT_EQ(r.status, 0) << r.output; // kept aside, the run goes on with an empty store
    // The stamp 0.000 shows that the error is logged before any game time has passed.
    EXPECT_THAT(r.output, ::testing::HasSubstr("[   0.000] error: "));
    EXPECT_THAT(r.output, ::testing::HasSubstr("broken.json.broken-1"));
}

TEST_F(Command, CheckPassesOnTheShippedSetAndNamesTheProblemOnABrokenCopy) {
    const CommandRun good = lowlight("check");
    EXPECT_EQ(good.status, 0) << good.output;
    const std::filesystem::path copy = dir / "data";
    // The check needs a damaged set, so it works on a copy and leaves the shipped data untouched
    // for other tests.
    std::filesystem::copy(LOWLIGHT_SOURCE_DATA, copy, std::filesystem::copy_options::recursive);
    // Replaces the whole scene with a single object whose LoadLevel names a scene the set does not
    // have. The JSON itself stays valid, so the check has to follow the reference to find the
    // problem.
    std::ofstream(copy / "scenes" / "st.json")
        << R"({"scene": "st", "objects": [{"name": "Loader", "components": [{"type": "st", "LoadLevel": "Nowhere"}]}]})";
    const CommandRun bad = lowlight("check --scenes " + copy.string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_THAT(bad.output, ::testing::HasSubstr("Nowhere"));
}

} // namespace
} // namespace lowlight::testing
