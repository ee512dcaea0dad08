// The play script: one command a line, driving a headless run. The commands, their arguments and
// what they do are the rows of the command table (app/commands.hpp), which the README's table
// lists; blank lines and lines starting with '#' are ignored, and a UTF-8 byte-order mark at the
// very start is skipped.
//
// Words are separated by spaces or tabs. A PATH (an object path, which may hold spaces, as in
// "PlayerRig/Main Player") takes every word that the arguments after it leave over. Numbers are
// decimal ("1", "0.5", "-2", "1e3"); hexadecimal, infinities and NaN are refused. Times are
// game seconds from 0 up to a year (k_max_script_seconds).
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct CommandSpec;

// The longest time a script's wait (or `--until`) may name: a year of game time.
inline constexpr double k_max_script_seconds = 365.0 * 24.0 * 3600.0;

struct ScriptArg {
    std::string text;
    double number = 0.0; // for number and time arguments
};

struct ScriptCommand {
    int line = 0;
    const CommandSpec* spec = nullptr; // the row of the command table
    std::string verb;                  // the row's words: "wait", "expect fade between"
    std::vector<ScriptArg> args;       // the arguments after those words, in order

    const std::string& text(const std::size_t i) const { return args.at(i).text; }
    double number(const std::size_t i) const { return args.at(i).number; }
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." naming the word that is wrong, when the script is malformed
};

ParsedScript parse_script(std::istream& in);

// A decimal number as scripts write it; false for anything else (hex, inf, nan, trailing text).
bool parse_decimal(std::string_view text, double& out);

} // namespace app
