// Fuzz target: the preferences store's file text. Any bytes either read as a store or are
// refused with a reason; a store read writes a text that reads back as the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/preferences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Preferences prefs;
    std::string fault;
    if (!prefs.read_text(text, fault)) {
        if (fault.empty() || fault.size() > 4096) {
            std::abort(); // a refusal says why, briefly
        }
        return 0;
    }
    const std::string written = prefs.write_text();
    engine::Preferences again;
    if (!again.read_text(written, fault) || again.write_text() != written) {
        std::abort();
    }
    return 0;
}
