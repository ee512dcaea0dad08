// The bounded JSON reader and the exact number conversions.
#include "engine/base/json_read.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// "line L, column C" of a byte offset (both 1-based; the column counts bytes).
std::string where_in(const std::string_view text, const std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - line_start + 1);
}

// The offset of the first bracket that opens a level deeper than max_depth.
std::size_t too_deep_at(const std::string_view text, const int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// At most `limit` bytes of the text, cut between characters, with any byte that is not part
// of a well-formed UTF-8 sequence shown as '?': a message may quote what the file holds.
std::string excerpt(const std::string_view text, const std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        const std::size_t taken = whole ? length : 1;
        if (out.size() + taken > limit) {
            return out + "...";
        }
        if (whole) {
            out.append(text.substr(i, length));
        } else {
            out += '?';
        }
        i += taken;
    }
    return out;
}

// The exception's own words, without the library's "[json.exception.x.n]" tag and without
// its position, which the caller writes in the same form for every kind of fault. What it
// quotes of the text (the token last read) is cut short.
std::string fault_of(const json::exception& e) {
    std::string text = e.what();
    if (const auto tag = text.find("] "); tag != std::string::npos) {
        text.erase(0, tag + 2);
    }
    if (text.rfind("parse error", 0) == 0) {
        if (const auto colon = text.find(": "); colon != std::string::npos) {
            text.erase(0, colon + 2);
        }
    }
    constexpr std::string_view k_last_read = "; last read: '";
    if (const auto quoted = text.find(k_last_read); quoted != std::string::npos) {
        const std::size_t from = quoted + k_last_read.size();
        const std::size_t to =
            text.size() > from && text.back() == '\'' ? text.size() - 1 : text.size();
        text = text.substr(0, from) + excerpt(std::string_view(text).substr(from, to - from), 40) +
               "'";
    } else {
        text = excerpt(text, 200);
    }
    return text;
}

// Builds the value as the library's own reader does, one level a bracket, and stops at the
// depth bound before anything deeper exists. With a stream, the list under the top object's
// member of that key is never built whole: each element is built on its own, handed over as
// soon as it is complete, and dropped.
class BoundedBuilder {
public:
    BoundedBuilder(json& root, const std::string_view text, const int max_depth,
                   const JsonListStream* stream = nullptr)
        : root_(root), text_(text), max_depth_(max_depth), stream_(stream) {}

    bool null() { return put(nullptr); }
    bool boolean(const bool value) { return put(value); }
    bool number_integer(const json::number_integer_t value) { return put(value); }
    bool number_unsigned(const json::number_unsigned_t value) { return put(value); }
    bool number_float(const json::number_float_t value, const std::string& /*as written*/) {
        return put(value);
    }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(json::binary_t& /*bytes*/) { return false; } // JSON text holds none
    bool start_object(std::size_t /*size*/) { return open(json::value_t::object); }
    bool key(std::string& key) {
        streamed_key_ = stream_ && open_.size() == 1 && key == stream_->key;
        slot_ = &(*open_.back())[std::move(key)];
        return true;
    }
    bool end_object() {
        close();
        return true;
    }
    bool start_array(std::size_t /*size*/) {
        if (streamed_key_ && open_.size() == 1) {
            // The list itself stays null in the value; its elements go to the stream.
            streamed_key_ = false;
            ++streamed_;
            index_ = 0;
            open_.push_back(nullptr);
            return true;
        }
        return open(json::value_t::array);
    }
    bool end_array() {
        close();
        return true;
    }
    int streamed() const { return streamed_; }
    // `position` counts what was read: the place named is where the offending token starts.
    bool parse_error(const std::size_t position, const std::string& last_token,
                     const json::exception& e) {
        const std::size_t start = position - std::min(position, last_token.size());
        error_ = "parse error at " + where_in(text_, start) + ": " + fault_of(e);
        return false;
    }

    std::string error() const {
        if (!error_.empty() || !too_deep_) {
            return error_;
        }
        return "parse error at " + where_in(text_, too_deep_at(text_, max_depth_)) +
               ": nested deeper than " + std::to_string(max_depth_) + " levels";
    }

private:
    template <class V>
    json* place(V&& value) {
        if (open_.empty()) {
            root_ = json(std::forward<V>(value));
            return &root_;
        }
        if (!open_.back()) {
            element_ = json(std::forward<V>(value));
            return &element_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            return &parent.emplace_back(std::forward<V>(value));
        }
        *slot_ = json(std::forward<V>(value));
        return slot_;
    }
    template <class V>
    bool put(V&& value) {
        place(std::forward<V>(value));
        if (!open_.empty() && !open_.back()) {
            hand_over();
        }
        return true;
    }
    void close() {
        open_.pop_back();
        if (!open_.empty() && !open_.back()) {
            hand_over();
        }
    }
    void hand_over() {
        stream_->element(element_, index_++);
        element_ = json();
    }
    bool open(const json::value_t type) {
        streamed_key_ = false;
        if (static_cast<int>(open_.size()) >= max_depth_) {
            too_deep_ = true;
            return false;
        }
        open_.push_back(place(type));
        return true;
    }

    json& root_;
    std::string_view text_;
    int max_depth_;
    std::vector<json*> open_; // the containers being filled, outermost first; null: the stream
    json* slot_ = nullptr;    // the member of the innermost object whose key came last
    const JsonListStream* stream_;
    bool streamed_key_ = false; // the last key read is the stream's
    int streamed_ = 0;
    std::size_t index_ = 0;
    json element_; // the streamed element being built
    bool too_deep_ = false;
    std::string error_;
};

// Runs the reader over the text; on a fault `out` holds its message and a null value.
void run(const std::string_view text, BoundedBuilder& builder, JsonParse& out) {
    bool parsed = false;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& e) {
        // The reader reports its faults through parse_error; this is only a last guard.
        out.error = "parse error: " + fault_of(e);
    }
    if (!parsed) {
        if (out.error.empty()) {
            out.error = builder.error();
        }
        if (out.error.empty()) {
            out.error = "parse error";
        }
        out.value = json();
    }
}

} // namespace

JsonParse parse_json(const std::string_view text, const int max_depth) {
    JsonParse out;
    BoundedBuilder builder(out.value, text, max_depth);
    run(text, builder, out);
    return out;
}

JsonListParse parse_json_streaming(const std::string_view text, const JsonListStream& stream,
                                   const int max_depth) {
    JsonListParse out;
    BoundedBuilder builder(out.value, text, max_depth, &stream);
    run(text, builder, out);
    out.streamed = builder.streamed();
    return out;
}

std::optional<std::int64_t> json_integer(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<int> json_int(const json& value) {
    const std::optional<std::int64_t> number = json_integer(value);
    if (number && *number >= std::numeric_limits<int>::min() &&
        *number <= std::numeric_limits<int>::max()) {
        return static_cast<int>(*number);
    }
    return std::nullopt;
}

std::optional<float> json_float(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::string json_brief(const json& value) {
    constexpr std::size_t k_shown = 32;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() <= k_shown) {
            return json(text).dump(-1, ' ', true);
        }
        std::size_t cut = k_shown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut; // not inside a UTF-8 sequence
        }
        return json(text.substr(0, cut)).dump(-1, ' ', true) + "...";
    }
    if (value.is_array() || value.is_object()) {
        const bool small =
            value.size() <= 4 && std::all_of(value.begin(), value.end(), [](const json& element) {
                return element.is_primitive() && !element.is_string();
            });
        if (small) {
            return value.dump();
        }
        return value.is_array() ? "a list of " + std::to_string(value.size()) + " values"
                                : "an object of " + std::to_string(value.size()) + " keys";
    }
    return value.dump();
}

} // namespace engine
