// Parsing of play scripts; a malformed line names its number.
#include "app/script.hpp"

#include <cmath>
#include <sstream>

namespace app {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool parse_number(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

} // namespace

ParsedScript parse_script(std::istream& in) {
    ParsedScript result;
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(line_no) + ": " + why + ": " + line;
        };
        std::istringstream words(line);
        ScriptCommand cmd;
        cmd.line = line_no;
        words >> cmd.verb;
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        if (cmd.verb == "wait") {
            if (!parse_number(rest, cmd.seconds) || cmd.seconds < 0) {
                fail("wait needs a number of seconds");
                return result;
            }
        } else if (cmd.verb == "tap" || cmd.verb == "key") {
            if (rest.empty()) {
                fail(cmd.verb + " needs an argument");
                return result;
            }
            cmd.args.push_back(rest);
        } else if (cmd.verb == "tapat" || cmd.verb == "touch") {
            std::istringstream xy(rest);
            std::string xs;
            std::string ys;
            std::string extra;
            xy >> xs >> ys >> extra;
            double x = 0;
            double y = 0;
            if (!parse_number(xs, x) || !parse_number(ys, y) || !extra.empty()) {
                fail(cmd.verb + " needs X Y");
                return result;
            }
            cmd.x = static_cast<float>(x);
            cmd.y = static_cast<float>(y);
        } else if (cmd.verb == "back" || cmd.verb == "shake" || cmd.verb == "quit") {
            if (!rest.empty()) {
                fail(cmd.verb + " takes no argument");
                return result;
            }
        } else if (cmd.verb == "expect") {
            std::istringstream what(rest);
            std::string kind;
            what >> kind;
            std::string tail;
            std::getline(what, tail);
            tail = trim(tail);
            if (kind == "pref") {
                const auto space = tail.find(' ');
                if (space == std::string::npos) {
                    fail("expect pref needs KEY VALUE");
                    return result;
                }
                cmd.args = {kind, tail.substr(0, space), trim(tail.substr(space + 1))};
            } else if (kind == "health") {
                std::istringstream h(tail);
                std::string first;
                std::string second;
                std::string extra;
                h >> first >> second >> extra;
                const bool compare = first == "below" || first == "above";
                double value = 0;
                if (!extra.empty() || !parse_number(compare ? second : first, value) ||
                    (!compare && !second.empty())) {
                    fail("expect health needs [below|above] VALUE");
                    return result;
                }
                cmd.args = {kind, compare ? first : "equal", compare ? second : first};
            } else if (kind == "scene" || kind == "active" || kind == "inactive" ||
                       kind == "sound") {
                if (tail.empty()) {
                    fail("expect " + kind + " needs an argument");
                    return result;
                }
                cmd.args = {kind, tail};
            } else {
                fail("unknown expectation '" + kind + "'");
                return result;
            }
        } else {
            fail("unknown command '" + cmd.verb + "'");
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

} // namespace app
