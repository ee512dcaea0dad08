// Errors that game code raises by misuse (an unset or gone reference, an index out of range).
// The engine catches them around every hook, message, event and routine step, logs one line and
// runs on; they never cross the frame loop.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A handle that was never set, or whose target has been destroyed.
class GoneReference : public EngineError {
public:
    using EngineError::EngineError;
};

class IndexOutOfRange : public EngineError {
public:
    using EngineError::EngineError;
};

// Checked element access for lists that scene data fills.
template <class Vec>
auto& at(Vec& items, const std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        throw IndexOutOfRange(fmt::format("index {} out of range (size {})", index, items.size()));
    }
    return items[static_cast<std::size_t>(index)];
}

} // namespace engine
