// Reading JSON that comes from outside the program: scene files, the scene list, the asset table
// and the preferences store. Part of the foundation layer, which exists so that these pieces
// build and test without the world.
//
// parse_json never throws. A malformed text, a number too large for a double and a value
// nested deeper than the bound all come back as one message with the line and the column,
// and nothing deep is ever built, so no later walk over the value can run out of stack.
// The number helpers read a value only when it fits the type exactly; the messages quote
// values briefly, never a whole nested value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any file of ours needs (a scene nests objects two levels a step, and the loader
// stops at 256 steps) and shallow enough for any recursion over the value.
constexpr int k_json_max_depth = 1024;

// The largest JSON file read. A store or a scene is a small fraction of it; more means a file
// that is not ours (a file under /proc, say), which would only fill memory.
constexpr std::size_t k_json_max_bytes = std::size_t{256} << 20;

struct JsonParse {
    nlohmann::json value;
    // "parse error at line L, column C: ..." when the text is not JSON; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

JsonParse parse_json(std::string_view text, int max_depth = k_json_max_depth);

// A list read one element at a time: the member `key` of the top-level object, when it is a
// list, is never built whole. Each element goes to `element` as soon as it is read (which may
// take its contents) and is freed after, so a large file is handled while its parts are fresh
// and only one element is held at a time.
struct JsonListStream {
    std::string_view key;
    std::function<void(nlohmann::json& element, std::size_t index)> element;
};
struct JsonListParse : JsonParse {
    // How many times the top object held the key with a list (the member is null in `value`;
    // more than once when the key is repeated). Elements handed over before a fault in the text
    // were handed over all the same.
    int streamed = 0;
};
JsonListParse parse_json_streaming(std::string_view text, const JsonListStream& stream,
                                   int max_depth = k_json_max_depth);

// The whole number a value holds, when it is an integer that fits 64 signed bits.
std::optional<std::int64_t> json_integer(const nlohmann::json& value);
// The whole number a value holds, when it is an integer that fits an int.
std::optional<int> json_int(const nlohmann::json& value);
// The value as a float, when it is a number no larger than a float holds (an overflow to
// infinity would silently change what the data says).
std::optional<float> json_float(const nlohmann::json& value);

// A short text for a message: a number as the file holds it, a string quoted and cut after a
// few dozen characters, a list or an object by its size.
std::string json_brief(const nlohmann::json& value);

} // namespace engine
