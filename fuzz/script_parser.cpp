// Fuzz target: the play-script parser on any bytes. A script parses or names its faulty line;
// the commands it keeps come in the order of their lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const app::ParsedScript script = app::parse_script(in);
    int last_line = 0;
    for (const app::ScriptCommand& command : script.commands) {
        if (command.verb.empty() || command.line <= last_line) {
            std::abort();
        }
        last_line = command.line;
    }
    return 0;
}
