// Parsing of play scripts against the command table; a malformed line names its number and the
// word that is wrong.
#include "app/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/commands.hpp"

namespace app {

namespace {

// Turns script text into commands in three steps. `parse_script` walks the lines and skips blanks
// and comments, `parse_line` finds the table rows whose words begin the line, and `match_args`
// fits the remaining words to a row's arguments. A failure travels back up as a text, where an
// empty one means success, and the first bad line ends the parse. Words carry their offsets in the
// line, which lets paths and quoted texts be cut from the original with their spacing intact.
struct Word {
    std::string_view text;
    std::size_t begin; // offsets into the line, so that a path keeps its inner spacing
    std::size_t end;
};

bool is_space(const char c) {
    // A carriage return counts as a space, so a script with Windows line ends gives the same
    // words.
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<Word> split(const std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) {
            ++i;
        }
        const std::size_t begin = i;
        while (i < line.size() && !is_space(line[i])) {
            ++i;
        }
        // Spaces at the end of a line leave nothing between `begin` and `i`, and no empty word may
        // be added for them.
        if (i > begin) {
            words.push_back({line.substr(begin, i - begin), begin, i});
        }
    }
    return words;
}

std::vector<std::string_view> words_of(const std::string_view text) {
    std::vector<std::string_view> out;
    for (const Word& w : split(text)) {
        out.push_back(w.text);
    }
    return out;
}

// "black, clear or between".
std::string one_of(const std::vector<std::string_view>& choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) {
            out += i + 1 == choices.size() ? " or " : ", ";
        }
        out += choices[i];
    }
    return out;
}

struct Attempt {
    bool ok = false;
    // How near the line came to the form, to pick which of several forms' errors to report: a
    // bad value (3) over too few words that begin the form well (2) over words that do not fit.
    int nearness = 1;
    std::string error;
    std::vector<ScriptArg> args;
};

std::string check_value(const ArgSpec& arg, const std::string_view text, ScriptArg& out) {
    // The text is stored for all kinds, even when the check then fails; `number` is set only for
    // times and numbers.
    out.text = std::string(text);
    switch (arg.kind) {
    case ArgKind::seconds:
        if (!parse_decimal(text, out.number)) {
            return fmt::format("{} must be a number of seconds, not '{}'", arg.name, text);
        }
        if (out.number < 0.0) {
            return fmt::format("{} must not be negative, not '{}'", arg.name, text);
        }
        if (out.number > k_max_script_seconds) {
            return fmt::format("{} may be at most {} (a year of game time), not '{}'", arg.name,
                               k_max_script_seconds, text);
        }
        return {};
    case ArgKind::number:
        if (!parse_decimal(text, out.number)) {
            return fmt::format("{} must be a number, not '{}'", arg.name, text);
        }
        return {};
    case ArgKind::literal:
        if (text != arg.name) {
            return fmt::format("'{}' stands where '{}' belongs", text, arg.name);
        }
        return {};
    case ArgKind::word:
    case ArgKind::path:
    case ArgKind::quoted:
        return {};
    }
    return {};
}

// A quoted last argument: the text from the first double quote after the other words to the
// closing one that ends the line (its inner spacing kept); `rest` keeps the words before it.
std::string take_quoted(const ArgSpec& arg, const std::string_view line, std::vector<Word>& rest,
                        ScriptArg& out) {
    // The search starts after the command's own words. With no words left it starts at the end of
    // the line, finds no quote and gives the error below.
    const std::size_t from = rest.empty() ? line.size() : rest.front().begin;
    const std::size_t open = line.find('"', from);
    const std::size_t last = line.find_last_not_of(" \t\r");
    // `last == open` means a single quote mark with no partner. `last` needs no test of its own:
    // once a quote is found, the line has a character that is not a space.
    if (open == std::string_view::npos || last == open || line[last] != '"') {
        return fmt::format("{} must be a text in double quotes ending the line", arg.name);
    }
    // For the line `log "a b"`, `open` is 4 and `last` is 8, so three characters from offset 5 are
    // taken: `a b`. Quotes between the two are kept as text.
    out.text = std::string(line.substr(open + 1, last - open - 1));
    std::erase_if(rest, [open](const Word& w) { return w.begin >= open; });
    return {};
}

Attempt match_args(const CommandSpec& spec, const std::string_view line, std::vector<Word> rest) {
    Attempt a;
    std::size_t n = spec.args.size();
    std::optional<ScriptArg> quoted;
    if (n > 0 && spec.args[n - 1].kind == ArgKind::quoted) {
        quoted.emplace();
        if (std::string why = take_quoted(spec.args[n - 1], line, rest, *quoted); !why.empty()) {
            a.nearness = 3;
            a.error = fmt::format("{} ('{}')", why, usage(spec));
            return a;
        }
        // The quoted argument is dealt with, and `n` now counts only the arguments made of plain
        // words.
        --n;
    }
    // The value `n` stands for "this row has no path argument".
    std::size_t path_at = n;
    for (std::size_t i = 0; i < n; ++i) {
        if (spec.args[i].kind == ArgKind::path) {
            path_at = i;
        }
    }
    const std::string form = usage(spec);
    if (rest.size() < n) {
        a.error = fmt::format("too few words for '{}'", form);
        // With a path in the row it is unclear which words belong to it, so such a row is never
        // said to begin well and keeps nearness 1.
        bool begins_well = path_at == n;
        for (std::size_t i = 0; begins_well && i < rest.size(); ++i) {
            ScriptArg ignored;
            begins_well = check_value(spec.args[i], rest[i].text, ignored).empty();
        }
        a.nearness = begins_well ? 2 : 1;
        return a;
    }
    if (path_at == n && rest.size() > n) {
        a.error = fmt::format("'{}' is one word too many for '{}'", rest[n].text, form);
        return a;
    }
    // The path takes what the other `n - 1` arguments leave. For PATH volume NUMBER and the words
    // "PlayerRig/Main Player volume 1", that is 4 - 2 = 2 words. In a row without a path the value
    // is not used.
    const std::size_t path_words = rest.size() - (n - 1);
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ArgSpec& arg = spec.args[i];
        std::string_view text = rest[w].text;
        if (i == path_at) {
            const Word& last = rest[w + path_words - 1];
            // Cut from the line rather than joined from the words, so that two spaces inside an
            // object's name stay two.
            text = line.substr(rest[w].begin, last.end - rest[w].begin);
            w += path_words;
        } else {
            ++w;
        }
        ScriptArg value;
        if (std::string why = check_value(arg, text, value); !why.empty()) {
            a.nearness = 3;
            a.error = fmt::format("{} ('{}')", why, form);
            return a;
        }
        a.args.push_back(std::move(value));
    }
    // Added last, so that the arguments stand in the order of the row, where the quoted one is the
    // last.
    if (quoted) {
        a.args.push_back(std::move(*quoted));
    }
    a.ok = true;
    return a;
}

// The command of one line, or the reason it is none.
std::string parse_line(const std::string_view line, ScriptCommand& cmd) {
    // The line must hold at least one word, since `words[0]` is read below. `parse_script` ensures
    // this by skipping blank lines.
    const std::vector<Word> words = split(line);
    // The rows whose words begin the line, longest first; else how far the best row got.
    std::size_t best = 0;
    std::vector<const CommandSpec*> candidates;
    std::size_t partial = 0;
    for (const CommandSpec& spec : command_table()) {
        const std::vector<std::string_view> own = words_of(spec.words);
        std::size_t k = 0;
        while (k < own.size() && k < words.size() && own[k] == words[k].text) {
            ++k;
        }
        if (k == own.size()) {
            // A longer match drops the shorter ones found so far. Rows with equally many matching
            // words are all kept, because they may differ only in their arguments.
            if (k > best) {
                best = k;
                candidates.clear();
            }
            if (k == best) {
                candidates.push_back(&spec);
            }
        } else {
            partial = std::max(partial, k);
        }
    }
    if (candidates.empty()) {
        if (partial == 0) {
            return fmt::format("unknown command '{}'", words[0].text);
        }
        // Rows that share the first `partial` words: the next word must be one of theirs.
        std::vector<std::string_view> next;
        for (const CommandSpec& spec : command_table()) {
            const std::vector<std::string_view> own = words_of(spec.words);
            bool shares = own.size() > partial;
            for (std::size_t k = 0; shares && k < partial; ++k) {
                shares = own[k] == words[k].text;
            }
            if (shares && std::find(next.begin(), next.end(), own[partial]) == next.end()) {
                next.push_back(own[partial]);
            }
        }
        const std::string_view head =
            line.substr(words[0].begin, words[partial - 1].end - words[0].begin);
        // When no row fits whole and one reads "expect fade between", the line "expect fade" has
        // `partial` 2 and no next word, so it "needs" one. "expect fade blue" has a next word,
        // which the other message names.
        if (words.size() <= partial) {
            return fmt::format("{} needs {}", head, one_of(next));
        }
        return fmt::format("{} takes {}, not '{}'", head, one_of(next), words[partial].text);
    }
    const std::vector<Word> rest(words.begin() + static_cast<std::ptrdiff_t>(best), words.end());
    Attempt nearest;
    // Lower than what a failed attempt can have, so the first failure always replaces it. On a tie
    // the earlier row in the table keeps its error.
    nearest.nearness = 0;
    for (const CommandSpec* spec : candidates) {
        Attempt a = match_args(*spec, line, rest);
        if (a.ok) {
            // This points into the command table, which must therefore stay in place as long as
            // the parsed script is used.
            cmd.spec = spec;
            cmd.verb = std::string(spec->words);
            cmd.args = std::move(a.args);
            return {};
        }
        if (a.nearness > nearest.nearness) {
            nearest = std::move(a);
        }
    }
    return nearest.error;
}

} // namespace

bool parse_decimal(const std::string_view text, double& out) {
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, out, std::chars_format::general);
    // "0x10" stops at the x, so `ptr` falls short of the end. "1e999" sets an error code, and
    // "inf" and "nan" parse but are not finite. A leading plus sign or space is refused as well.
    return result.ec == std::errc() && result.ptr == last && std::isfinite(out);
}

ParsedScript parse_script(std::istream& in) {
    ParsedScript result;
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        // Skipped lines count too, so the number in an error matches the one an editor shows.
        ++line_no;
        std::string_view line(raw);
        if (line_no == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        ScriptCommand cmd;
        cmd.line = line_no;
        if (std::string why = parse_line(line, cmd); !why.empty()) {
            result.error = fmt::format("line {}: {}", line_no, why);
            // A script with one bad line yields no commands at all, so the good lines before it
            // cannot be run by mistake.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

} // namespace app
