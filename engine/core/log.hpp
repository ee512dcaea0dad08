// The engine's log: error, warning and info lines through spdlog, with a capture sink that
// tests and the play log read. One Log per World; nothing is registered process-wide.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { info, warning, error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::int64_t time_us; // game time when the line was written
};

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view text) { write(LogLevel::info, text); }
    void warn(std::string_view text) { write(LogLevel::warning, text); }
    void error(std::string_view text) { write(LogLevel::error, text); }
    void write(LogLevel level, std::string_view text);

    template <class... A>
    void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void warnf(fmt::format_string<A...> f, A&&... a) {
        warn(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

    // Captured lines, oldest first.
    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // True when a captured line of at least `level` contains `needle`.
    bool contains(std::string_view needle, LogLevel level = LogLevel::info) const;
    std::size_t count(LogLevel level) const;

    // Also print lines of at least `level` on standard error (off by default).
    void set_echo(bool on, LogLevel level = LogLevel::warning);
    // Called for every line; the play log uses it.
    void set_observer(std::function<void(const LogLine&)> observer) {
        observer_ = std::move(observer);
    }
    void set_clock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

private:
    std::vector<LogLine> lines_;
    std::shared_ptr<spdlog::logger> echo_;
    LogLevel echo_level_ = LogLevel::warning;
    std::function<void(const LogLine&)> observer_;
    std::function<std::int64_t()> clock_;
};

} // namespace engine
