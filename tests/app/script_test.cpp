// The play script's parser on its own: the forms it takes, the words it refuses (each named with
// its line), and the README's table of commands, which must list exactly the parser's forms.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "app/commands.hpp"
#include "app/script.hpp"

namespace lowlight::testing {
namespace {

using ::testing::HasSubstr;

// Feeds the text to the parser as a stream, so no test here needs a script file. Errors come back
// in the result's error field, which is empty on success.
app::ParsedScript parse(const std::string& text) {
    std::istringstream in(text);
    return app::parse_script(in);
}

// One script covers the forms side by side. Its first two lines, a comment behind a byte-order
// mark and a blank one, give no command, so 16 lines yield 14 commands. The wait line also carries
// leading spaces, trailing spaces and a carriage return, none of which may reach its argument.
TEST(Script, LinesParseIntoTheirCommandsAndArguments) {
    const app::ParsedScript s = parse("\xEF\xBB\xBF# a comment after a byte-order mark\n"
                                      "\n"
                                      "  wait 1.5  \r\n"
                                      "tap PlayerRig/Main Player\n"
                                      "hold PlayerRig/Hudo/Forward 2\n"
                                      "hold W 0.5\n"
                                      "drag 10 20 30.5 -4 1e-1\n"
                                      "expect pref Greeting two  words\n"
                                      "expect enabled PlayerRig/Main Player CharacterController\n"
                                      "expect health below 50\n"
                                      "expect health 100\n"
                                      "expect sound click volume 0.25\n"
                                      "expect sound click\n"
                                      "expect fade between 0 0.5\n"
                                      "expect text PlayerRig/Hudo/Battery Count \" 2  \"  \n"
                                      "expect text Timer \"\"\n");
    // These two checks stop the test on failure, because the lines below index up to c[13].
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 14u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].verb, "wait");
    EXPECT_EQ(c[0].number(0), 1.5);
    // A path may hold spaces: as the only argument, it takes the rest of the line.
    EXPECT_EQ(c[1].text(0), "PlayerRig/Main Player");
    EXPECT_EQ(c[2].text(0), "PlayerRig/Hudo/Forward");
    EXPECT_EQ(c[2].number(1), 2.0);
    EXPECT_EQ(c[3].text(0), "W");
    EXPECT_EQ(c[4].number(3), -4.0);
    // Exact comparison works because 1e-1 and 0.1 are read as the same double.
    EXPECT_EQ(c[4].number(4), 0.1);
    EXPECT_EQ(c[5].text(0), "Greeting");
    EXPECT_EQ(c[5].text(1), "two  words"); // a value keeps its inner spacing
    // With a type after the path, the last word is the type and all the words before it form the
    // path.
    EXPECT_EQ(c[6].text(0), "PlayerRig/Main Player");
    EXPECT_EQ(c[6].text(1), "CharacterController");
    // "below" belongs to the verb here, so the limit is argument 0. The plain "expect health" on
    // the next script line stays a command of its own.
    EXPECT_EQ(c[7].verb, "expect health below");
    EXPECT_EQ(c[7].number(0), 50.0);
    EXPECT_EQ(c[8].verb, "expect health");
    // Unlike "below", the word "volume" is kept as an argument: click, volume and 0.25 make three,
    // and the number is at index 2. Without the volume part, only the clip remains.
    EXPECT_EQ(c[9].args.size(), 3u);
    EXPECT_EQ(c[9].number(2), 0.25);
    EXPECT_EQ(c[10].args.size(), 1u);
    EXPECT_EQ(c[11].verb, "expect fade between");
    // A quoted text keeps its spaces; the path before it keeps its own.
    EXPECT_EQ(c[12].text(0), "PlayerRig/Hudo/Battery Count");
    // The spaces inside the quotes survive, while the two after the closing quote are dropped.
    EXPECT_EQ(c[12].text(1), " 2  ");
    // Two quotes with nothing between them are a valid, empty text, not a missing argument.
    EXPECT_EQ(c[13].text(1), "");
}

// Each case holds a script and a part of the message it must give. Some parts leave out the "line
// N:" prefix, as the cases that keep it already cover it. Hexadecimal, inf and 1e400 are there
// because C's own number parsing would accept the first two and overflow on the third. A lone
// quote must not count as both the opening and the closing one.
TEST(Script, AMalformedLineIsNamedWithTheWordThatIsWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case c : {
             Case{"wait soon\n", "line 1: SECONDS must be a number of seconds, not 'soon'"},
             Case{"wait 1\nexpect health soon\n", "line 2: VALUE must be a number, not 'soon'"},
             Case{"wait 0x10\n", "not '0x10'"},
             Case{"wait inf\n", "not 'inf'"},
             Case{"wait -1\n", "SECONDS must not be negative, not '-1'"},
             Case{"wait 1e13\n", "SECONDS may be at most 31536000 (a year of game time), not "
                                 "'1e13'"},
             Case{"wait 1e400\n", "not '1e400'"},
             Case{"hold W 1e20\n", "not '1e20'"},
             Case{"expect fade grey\n", "line 1: expect fade takes black, clear or between, not "
                                        "'grey'"},
             Case{"expect fade\n", "expect fade needs black, clear or between"},
             Case{"expect colour red\n", "expect takes scene, active, inactive, missing, "
                                         "enabled, disabled, pref, sound, health, fade, "
                                         "timescale, material, particles, setting, height, "
                                         "text, fill, animator, playing, near, moved or facing, "
                                         "not 'colour'"},
             Case{"# fine\ndance\n", "line 2: unknown command 'dance'"},
             Case{"tap\n", "too few words for 'tap PATH'"},
             Case{"expect missing\n", "too few words for 'expect missing PATH'"},
             Case{"expect enabled Menu\n", "too few words for 'expect enabled PATH TYPE'"},
             Case{"hold W\n", "too few words for 'hold KEY|PATH SECONDS'"},
             Case{"back now\n", "'now' is one word too many for 'back'"},
             Case{"drag 1 2 3 four 1\n", "Y2 must be a number, not 'four'"},
             Case{"expect sound click loud 1\n", "'loud' stands where 'volume' belongs"},
             Case{"expect sound click volume\n", "too few words for 'expect sound CLIP volume "
                                                 "V'"},
             Case{"expect timescale slow\n", "V must be a number, not 'slow'"},
             Case{"expect text Hud/Count 2\n", "\"TEXT\" must be a text in double quotes "
                                               "ending the line"},
             Case{"expect text Hud/Count \" 2\" now\n", "must be a text in double quotes"},
             Case{"expect text Hud/Count \"\n", "must be a text in double quotes"},
             Case{"expect text \"2\"\n", "too few words for 'expect text PATH \"TEXT\"'"},
             Case{"expect near Crate 1 2 3 near 4\n", "'near' stands where 'within' belongs"},
         }) {
        const app::ParsedScript s = parse(c.script);
        EXPECT_THAT(s.error, HasSubstr(c.error)) << c.script;
        // An error leaves no commands at all, even when earlier lines were good: "wait 1" before
        // "expect health soon" is dropped too, so half a script can never be played.
        EXPECT_TRUE(s.commands.empty()) << c.script;
    }
}

// The README's table of script commands: every `form` in its first column, "|" unescaped.
std::set<std::string> readme_forms() {
    // The README lies in the folder above the shipped data. If it cannot be opened, the loop never
    // runs and the result is an empty set.
    std::ifstream in(std::filesystem::path(LOWLIGHT_SOURCE_DATA).parent_path() / "README.md");
    std::set<std::string> forms;
    std::string line;
    bool in_table = false;
    while (std::getline(in, line)) {
        // The header row opens the table. The dashed row under it needs no special case, since it
        // holds no backticks and so adds nothing.
        if (line.starts_with("| command |")) {
            in_table = true;
            continue;
        }
        if (!in_table) {
            continue;
        }
        // The first line that is not a row ends the reading, so later tables in the README are not
        // mixed in.
        if (!line.starts_with("|")) {
            break;
        }
        // Takes the text between the leading bar and the first " | ". For "| `back` | text |" the
        // bar's space is found at 8, so seven characters from 1 give " `back`". An escaped bar
        // inside a form, as in KEY\|PATH, has no spaces around it and does not end the cell.
        std::string cell = line.substr(1, line.find(" | ", 1) - 1);
        // Markdown needs the bar escaped inside a table, while the parser's forms have it plain.
        // This must happen before the forms are cut out below.
        for (std::size_t at = 0; (at = cell.find("\\|", at)) != std::string::npos;) {
            cell.replace(at, 2, "|");
        }
        // Walks the backticks in pairs: each step goes past the closing one to the next opening
        // one, so a cell with several forms yields them all. The backticks in a cell must
        // therefore be balanced.
        for (std::size_t open = cell.find('`'); open != std::string::npos;
             open = cell.find('`', cell.find('`', open + 1) + 1)) {
            const std::size_t close = cell.find('`', open + 1);
            forms.insert(cell.substr(open + 1, close - open - 1));
        }
    }
    return forms;
}

// Comparing whole sets checks both directions: a command added without a README row fails, and so
// does a row for a command that is gone. Order does not matter, but the spelling of each form must
// match usage() exactly.
TEST(Script, TheReadmeTableListsEveryCommandOfTheTableAndNoOther) {
    std::set<std::string> table;
    for (const app::CommandSpec& spec : app::command_table()) {
        table.insert(app::usage(spec));
    }
    EXPECT_EQ(readme_forms(), table);
}

} // namespace
} // namespace lowlight::testing
