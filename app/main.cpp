// app/: the `lowlight` command (play with its input script and log, check). It may use the
// engine, the kits and the game.
//
// The `lowlight` command: plays the game headless and checks scene sets.
// Exit status: 0 success, 1 a game, data or expectation failure, 2 a usage error.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/play.hpp"
#include "app/script.hpp"

// Turns the command line into one call of `app::play` or `app::check`, and the result into the
// exit status. Parsing has its own handler, so a wrong option ends with 2 before either call,
// while an exception thrown later ends with 1. The text options are copied into `PlayOptions` only
// after parsing has succeeded.
int main(int argc, char** argv) {
    CLI::App cli{"Lowlight: a first-person horror adventure, played headless"};
    cli.set_version_flag("--version", std::string("lowlight ") + LOWLIGHT_VERSION);
    cli.require_subcommand(1);

    app::PlayOptions options;
    std::string scenes = LOWLIGHT_SOURCE_DATA;
    std::string script;
    std::string prefs;
    std::string until;
    CLI::App* play =
        cli.add_subcommand("play", "run the game from the first scene under an input script");
    play->add_option("--script", script,
                     "input script file, or - for standard input (default: the walkthrough)");
    play->add_option("--scenes", scenes, "the scene set's folder");
    play->add_option("--prefs", prefs,
                     "the preferences file (default: a fresh copy of the script's own store "
                     "NAME.prefs.json, else the player's store under $XDG_DATA_HOME)");
    play->add_option("--seed", options.seed, "random seed");
    play->add_option("--until", until, "stop after this much game time (seconds, up to a year)");
    play->add_flag("--realtime", options.realtime, "pace frames to the clock");

    std::string check_scenes = LOWLIGHT_SOURCE_DATA;
    CLI::App* check = cli.add_subcommand("check", "validate a scene set and say what is wrong");
    check->add_option("--scenes", check_scenes, "the scene set's folder");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also raises `ParseError` for --help and --version; `exit` prints the text and
        // returns 0 for those. Its other codes all become 2.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    try {
        if (*play) {
            options.scenes = scenes;
            options.script = script.empty()
                                 ? (std::filesystem::path(scenes) / "walkthrough.txt").string()
                                 : script;
            options.prefs = prefs;
            // Kept as text until here so that it obeys the same number rules as a script: "1e3" is
            // taken and "0x10" is refused. The range is checked in `app::play`.
            if (!until.empty()) {
                double seconds = 0.0;
                if (!app::parse_decimal(until, seconds)) {
                    std::cerr << "lowlight: --until takes a number of seconds, not '" << until
                              << "'\n";
                    return 2;
                }
                options.until = seconds;
            }
            return app::play(options, std::cout, std::cerr);
        }
        // One subcommand is required, so a command line that parsed and is not `play` must be
        // `check`.
        return app::check(check_scenes, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "lowlight: " << e.what() << "\n";
        return 1;
    }
}
