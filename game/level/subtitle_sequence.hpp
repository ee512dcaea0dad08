// The subtitle pattern of the phone conversations and the chapter captions: lines shown one at
// a time, each for its own seconds, inside a panel that a clip opens and closes, while the HUD's
// pause button cannot be tapped (its collider is off; the button stays visible). The members
// differ in their lines, their times and a few steps before, between and after the lines; the
// table below holds what is data, each member's routine the steps.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/player/player_rig.hpp"

namespace game {

struct SubtitleRow {
    std::string_view name;       // the class name scene data uses
    std::string_view line_field; // the lines are this and 1, 2, ...: "Label" gives "Label1"
    int digits;                  // 2 for "Intro01"
    std::string_view first_line; // the first line's field where it is spelled otherwise
    bool panel;                  // has TextAnimationRoot, TextOpen, TextClose and Pause (the rig's)
    std::array<float, 12> seconds; // how long each line stays on screen; 0 past the last line
};

// clang-format off
inline constexpr SubtitleRow k_subtitle_rows[] = {
    // class                 lines        digits first line    panel  seconds per line
    {"TelefonOtvet",         "Label",     1,     "",           true,  {7, 6, 4.7f, 8, 11, 6.9f, 7.5f, 14, 8, 6, 8}},
    {"TelefonRazgovorL11",   "Label",     1,     "",           true,  {4, 8, 5.5f, 7, 7, 5, 5, 7, 3.5f, 7, 2.5f, 7}},
    {"TelefonRazgovorIntro", "Intro",     2,     "",           false, {4, 5, 7, 10, 4, 5}},
    {"TextStart",            "TextLabel", 1,     "TextLebel1", true,  {5.5f, 6, 4.2f}},
    {"IIL4",                 "Text",      1,     "",           true,  {5, 13.5f, 9.6f, 13.2f, 10.5f, 13.3f, 12.3f, 16.5f, 11}},
    {"IIL6",                 "Text",      1,     "",           true,  {8, 8, 7, 13.5f, 6, 15}},
};
// clang-format on

const SubtitleRow& subtitle_row(std::string_view name);
int line_count(const SubtitleRow& row);
// The field of line `index` (from 0): "Label1", "Intro01", "TextLebel1".
std::string line_field(const SubtitleRow& row, int index);

class SubtitleSequence : public engine::Component {
public:
    explicit SubtitleSequence(const SubtitleRow& row);
    const SubtitleRow& row() const { return *row_; }

    std::vector<engine::ObjectRef> lines; // one per line field, in order
    engine::AssetRef<engine::AnimationClip> TextOpen;
    engine::AssetRef<engine::AnimationClip> TextClose;
    engine::ObjectRef TextAnimationRoot;
    PlayerRig rig; // Pause, for the members with a panel

    // Runs once, when the object first becomes active.
    void start() override;

protected:
    // The member's steps.
    virtual engine::Routine run() = 0;
    // The objects the member switches off before its last wait, besides the lines.
    virtual void warn_about_host() {}

    void open_panel();
    void close_panel();
    void set_pause(bool tappable);
    void show_line(int index, bool on);
    // Lines `first` to `last` (from 0) in turn: the one before goes off (none before `first`),
    // the line comes on and stays its seconds. The last one is left on.
    engine::Routine show_lines(int first, int last);
    float seconds(const int index) const { return row_->seconds[static_cast<std::size_t>(index)]; }

private:
    const SubtitleRow* row_;
};

} // namespace game
