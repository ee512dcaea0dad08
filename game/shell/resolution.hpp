// Phone screens are rendered below their native size to keep the frame rate up: four resolution
// tables map the screen's size, written "2340x1080", to a fixed render size set full screen when
// their scene loads. Two look the key up in a dictionary at wake (iOS and Android devices), two
// test it against a list of rows at start, one of them scaling every other screen to 0.8. Also
// the frame-time overlay.
//
// The key is built from the display's native size, not from the size a table set earlier in the
// run: otherwise a second scene with the scaling table would shrink the screen again, and a
// dictionary would find nothing once the first scene had applied its render size.
#pragma once

#include <cstdint>

#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

// "width" "x" "height", decimal, no spaces.
std::string resolution_key(int width, int height);
// The key of the display's native size: every table looks its rows up by it.
std::string native_resolution_key(const engine::World& world);

struct RenderSize {
    int width;
    int height;
};

struct DictionaryEntry {
    const char* key;
    RenderSize size;
};

// clang-format off
inline constexpr DictionaryEntry k_ios_resolutions[] = {
    {"2688x1242", {1472, 680}},
    {"1792x828",  {1300, 600}},
    {"2436x1125", {1280, 591}},
    {"2732x2048", {1400, 1050}},
    {"2388x1668", {1400, 1050}},
    {"2224x1668", {1400, 1050}},
    {"2048x1542", {1400, 1050}},
    {"2048x1536", {1400, 1050}},
};

inline constexpr DictionaryEntry k_android_resolutions[] = {
    {"2960x1440", {1192, 550}},
    {"2220x1080", {1192, 550}},
    {"2160x1080", {1200, 600}},
    {"2880x1440", {1480, 720}},
    {"2340x1080", {1192, 550}},
    {"2246x1080", {1198, 576}},
    {"2240x1080", {1244, 600}},
    {"2280x1080", {1246, 590}},
    {"2248x1080", {1249, 600}},
    {"1440x720",  {1200, 600}},
    {"2560x1440", {1200, 675}},
    {"1920x1200", {1024, 640}},
    {"1920x1080", {1240, 698}},
    {"1600x1200", {1024, 768}},
    {"2048x1536", {1024, 768}},
};
// clang-format on

struct DictionaryRow {
    const char* name;
    const DictionaryEntry* begin;
    const DictionaryEntry* end;
};
inline constexpr DictionaryRow k_dictionary_rows[] = {
    {"GraphicsInitializator", std::begin(k_ios_resolutions), std::end(k_ios_resolutions)},
    {"GraphicsInitializatorA", std::begin(k_android_resolutions), std::end(k_android_resolutions)},
};

// Sets the render size for a known screen at 60 Hz when its object wakes; others stay as they are.
class ResolutionDictionary : public engine::Component {
public:
    explicit ResolutionDictionary(const DictionaryRow& row);
    void awake() override;
    std::map<std::string, std::pair<int, int>, std::less<>> resolutions;
};

// A row of a list table: the first row holding the key decides.
struct ListEntry {
    std::vector<std::string_view> keys;
    RenderSize size;
    int refresh_rate;
};

struct ListRow {
    const char* name;
    bool key_at_wake;   // the key is built when the object wakes, else at the start of its start
    bool scales_others; // any other screen: 0.8 of its size, no refresh rate asked
    std::vector<ListEntry> rows;
};

// Defined in resolution.cpp; the two list tables, in the order of their rows.
const std::vector<ListRow>& list_rows();

class ResolutionList : public engine::Component {
public:
    explicit ResolutionList(const ListRow& row) : row(row) {}
    void awake() override;
    void start() override;
    std::string rez;
    const ListRow& row;
};

// Shows the smoothed frame time and frame rate in the top-left corner; the fader draws over it.
class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0.0f;
    void update() override;
    void on_gui() override;
    // The overlay's text for a smoothed frame time.
    static std::string text_for(float delta_time);

private:
    const std::string& shown_text();
    // The text last shown and the frame time it was made for (bit for bit, so that a NaN made
    // once is not made again every pass); the smoothed time settles and stops changing.
    std::string shown_text_;
    std::uint32_t shown_bits_ = 0;
    bool shown_ = false;
};

} // namespace game
