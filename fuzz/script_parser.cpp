// Fuzz target: the play-script parser on any bytes. A script parses or names its faulty line;
// every command it keeps stands on a row of the command table with that row's arguments, in
// the order of its lines, and every time is within what a script may name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/commands.hpp"
#include "app/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const app::ParsedScript script = app::parse_script(in);
    int last_line = 0;
    for (const app::ScriptCommand& command : script.commands) {
        if (!command.spec || command.verb.empty() || command.line <= last_line ||
            command.args.size() != command.spec->args.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < command.args.size(); ++i) {
            const app::ArgKind kind = command.spec->args[i].kind;
            const double number = command.args[i].number;
            if ((kind == app::ArgKind::number || kind == app::ArgKind::seconds) &&
                !std::isfinite(number)) {
                std::abort();
            }
            if (kind == app::ArgKind::seconds &&
                !(number >= 0.0 && number <= app::k_max_script_seconds)) {
                std::abort();
            }
        }
        last_line = command.line;
    }
    return 0;
}
