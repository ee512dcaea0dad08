// The play script's commands as one table: a row per verb or expectation kind with its words, its
// arguments (which the parser checks), what it does (the README's table lists the same forms; a
// test holds them together) and its run step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/script.hpp"

namespace app {

class Session;

enum class Flow { go_on, stop };

enum class ArgKind {
    seconds, // a time from 0 up to k_max_script_seconds
    number,  // any decimal number
    word,    // one word
    path,    // one or more words (object paths may hold spaces); at most one a row
    literal, // the word that `name` spells, lower case
    quoted,  // a text in double quotes that ends the line (may hold spaces); last of a row
};

struct ArgSpec {
    const char* name; // as the usage shows it: "SECONDS", "PATH", "volume"
    ArgKind kind;
};

struct CommandSpec {
    std::string_view words;    // "wait", "expect fade between"
    std::vector<ArgSpec> args; // after the words
    std::string_view help;     // what it does
    Flow (*run)(Session&, const ScriptCommand&);
};

// Every command, in the order the README lists them.
const std::vector<CommandSpec>& command_table();

// "expect fade between A B": the words and the arguments, as the README writes the form.
std::string usage(const CommandSpec& spec);

} // namespace app
