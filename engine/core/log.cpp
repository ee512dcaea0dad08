// Log lines are kept in memory for tests and handed to spdlog only for echoing to stderr.
#include "engine/core/log.hpp"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace engine {

// Writing is one path: a line is stamped, echoed if severe enough, shown to the observer and then
// stored, and the queries scan what was stored.
Log::Log() = default;
Log::~Log() = default;

void Log::write(const LogLevel level, const std::string_view text) {
    // With no clock set the time is 0.
    LogLine line{level, std::string(text), clock_ ? clock_() : 0};
    if (echo_ && level >= echo_level_) {
        const auto spd = level == LogLevel::error     ? spdlog::level::err
                         : level == LogLevel::warning ? spdlog::level::warn
                                                      : spdlog::level::info;
        echo_->log(spd, "{}", line.text);
    }
    if (observer_) {
        observer_(line);
    }
    // The move empties the line, so it has to come after the echo and the observer.
    lines_.push_back(std::move(line));
}

bool Log::contains(const std::string_view needle, const LogLevel level) const {
    for (const auto& line : lines_) {
        if (line.level >= level && line.text.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t Log::count(const LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : lines_) {
        // Counts this exact level, whereas contains() also accepts anything more severe.
        n += line.level == level ? 1 : 0;
    }
    return n;
}

void Log::set_echo(const bool on, const LogLevel level) {
    echo_level_ = level;
    if (!on) {
        echo_.reset();
        return;
    }
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    echo_ = std::make_shared<spdlog::logger>("lowlight", std::move(sink));
    echo_->set_pattern("%l: %v");
    // Opens the logger's own filter fully, so echo_level_ alone decides what is printed.
    echo_->set_level(spdlog::level::trace);
}

} // namespace engine
