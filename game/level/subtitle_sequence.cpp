// The core of the subtitle sequences: the lines, the panel and the pause button.
#include "game/level/subtitle_sequence.hpp"

#include <fmt/format.h>

#include "engine/core/error.hpp"
#include "game/level/level_steps.hpp"

namespace game {

// Rows are matched by exact name, and the returned reference points into the constant table, so it
// outlives each sequence that keeps it. An unknown name throws; there is no default row.
const SubtitleRow& subtitle_row(const std::string_view name) {
    for (const SubtitleRow& row : k_subtitle_rows) {
        if (row.name == name) {
            return row;
        }
    }
    throw engine::EngineError("no subtitle sequence '" + std::string(name) + "'");
}

// Times are read up to the first one that is not positive. TextStart gives 5.5, 6, 4.2 and then
// zeros, so 3. TelefonRazgovorL11 fills all 12 places with no closing zero, which is why the size
// is tested before the element.
int line_count(const SubtitleRow& row) {
    int n = 0;
    while (n < static_cast<int>(row.seconds.size()) &&
           row.seconds[static_cast<std::size_t>(n)] > 0) {
        ++n;
    }
    return n;
}

std::string line_field(const SubtitleRow& row, const int index) {
    if (index == 0 && !row.first_line.empty()) {
        return std::string(row.first_line);
    }
    // The index counts from 0 and the names from 1, padded with zeros to the row's width: index 0
    // with 2 digits gives "Intro01", and index 9 with 1 digit still gives "Label10".
    return fmt::format("{}{:0{}}", row.line_field, index + 1, row.digits);
}

SubtitleSequence::SubtitleSequence(const SubtitleRow& row)
    : lines(static_cast<std::size_t>(line_count(row))), rig(rig_row(row.name)), row_(&row) {}

void SubtitleSequence::start() {
    // Every line but the last goes off before a later wait.
    for (int i = 0; i + 1 < static_cast<int>(lines.size()); ++i) {
        level::warn_if_host(*this, lines[static_cast<std::size_t>(i)], line_field(*row_, i),
                            row_->name);
    }
    warn_about_host();
    start_routine(run());
}

void SubtitleSequence::open_panel() {
    level::play_clip(*this, TextAnimationRoot, "TextAnimationRoot", TextOpen, "TextOpen");
}

void SubtitleSequence::close_panel() {
    level::play_clip(*this, TextAnimationRoot, "TextAnimationRoot", TextClose, "TextClose");
}

void SubtitleSequence::set_pause(const bool tappable) {
    level::set_collider(*this, rig.pause, rig.pause_field(), tappable);
}

void SubtitleSequence::show_line(const int index, const bool on) {
    level::show(*this, lines.at(static_cast<std::size_t>(index)), line_field(*row_, index), on);
}

engine::Routine SubtitleSequence::show_lines(const int first, const int last) {
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            show_line(i - 1, false);
        }
        show_line(i, true);
        co_await engine::wait(seconds(i));
    }
}

} // namespace game
