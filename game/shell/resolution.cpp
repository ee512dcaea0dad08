// Resolution tables and the frame-time overlay.
#include "game/shell/resolution.hpp"

#include <bit>
#include <cmath>

#include <fmt/format.h>

#include "engine/gui/gui.hpp"
#include "engine/render/render.hpp"

namespace game {

// Picks a render size for the screen from fixed tables and shows a smoothed frame time over the
// picture. The display's native size becomes a text key, and a table matches it by exact string
// comparison, so both sides must write the width first. The dictionary looks up and sets its size
// in awake(); the list may take its key there but sets the size in start(). The overlay stands
// apart: update() smooths the time and on_gui() draws a text that is rebuilt when that time
// changes.
std::string resolution_key(const int width, const int height) {
    return fmt::format("{}x{}", width, height);
}

std::string native_resolution_key(const engine::World& world) {
    const engine::Resolution native = engine::render(world).native_resolution();
    return resolution_key(native.width, native.height);
}

// emplace keeps the entry already there, so of two equal keys in the range the first would win, as
// in the list tables. An empty range gives a map that matches no screen.
ResolutionDictionary::ResolutionDictionary(const DictionaryRow& row) {
    for (const DictionaryEntry* e = row.begin; e != row.end; ++e) {
        resolutions.emplace(e->key, std::pair{e->size.width, e->size.height});
    }
}

void ResolutionDictionary::awake() {
    const auto found = resolutions.find(native_resolution_key(world()));
    // With the Android entries a 2340x1080 display gets 1192x550 at 60 Hz. The sides are not
    // swapped to find a match: 1080x2340 is another key.
    if (found != resolutions.end()) {
        engine::render(world()).set_resolution(found->second.first, found->second.second, true, 60);
    }
}

// ResolAND1 repeats rows of ResolAND on purpose: each table is its designers' own list, kept as
// they wrote it.
const std::vector<ListRow>& list_rows() {
    // clang-format off
    static const std::vector<ListRow> rows = {
        {"ResolAND", true, false, {
            {{"2340x1080"},                                         {1192, 550},  60},
            {{"3168x1440"},                                         {2376, 1080}, 120},
            {{"3040x1440"},                                         {1480, 720},  60},
            {{"2960x1440", "2220x1080"},                            {1192, 550},  60},
            {{"2160x1080"},                                         {1200, 600},  60},
            {{"2246x1080"},                                         {1198, 576},  60},
            {{"2240x1080"},                                         {1244, 600},  60},
            {{"2280x1080"},                                         {1246, 590},  60},
            {{"2248x1080"},                                         {1249, 600},  60},
            {{"1440x720"},                                          {1200, 600},  60},
            {{"2520x1080", "2400x1080", "2312x1080", "2880x1440"},  {1249, 600},  60},
            {{"2257x1080", "2168x1080", "2881x1080", "2009x1080"},  {1480, 720},  60},
            {{"1280x720", "1560x720"},                              {1024, 576},  60},
            {{"960x480"},                                           {960, 480},   60},
            {{"800x480"},                                           {700, 420},   60},
            {{"2560x1440"},                                         {1280, 720},  60},
            {{"1280x800"},                                          {1280, 800},  60},
            {{"1920x1200"},                                         {1280, 768},  60},
            {{"1920x1080"},                                         {1280, 720},  60},
            {{"2560x1600"},                                         {1280, 768},  60},
            {{"1600x1200", "2048x1536"},                            {1400, 1050}, 60},
        }},
        {"ResolAND1", false, true, {
            {{"3168x1440"},                                         {2376, 1080}, 120},
            {{"3040x1440", "2960x1440", "2880x1440", "2340x1080", "2220x1080", "2160x1080",
              "2246x1080", "2240x1080", "2280x1080", "2248x1080"},  {1480, 720},  60},
            {{"1440x720"},                                          {1200, 600},  60},
            {{"2520x1080", "2400x1080", "2312x1080"},               {1249, 600},  60},
            {{"1280x720", "1560x720"},                              {1024, 576},  60},
            {{"960x480"},                                           {960, 480},   60},
            {{"800x480"},                                           {700, 420},   60},
            {{"2560x1440"},                                         {1280, 720},  60},
            {{"1280x800"},                                          {1280, 800},  60},
            {{"1920x1200"},                                         {1280, 768},  60},
            {{"1920x1080"},                                         {1280, 720},  60},
            {{"2560x1600"},                                         {1280, 768},  60},
            {{"1600x1200", "2048x1536"},                            {1400, 1050}, 60},
        }},
    };
    // clang-format on
    return rows;
}

void ResolutionList::awake() {
    // row is a reference, so the row must outlive the component; those from list_rows() do, being
    // static. Without key_at_wake, rez stays empty until start().
    if (row.key_at_wake) {
        rez = native_resolution_key(world());
    }
}

void ResolutionList::start() {
    if (!row.key_at_wake) {
        rez = native_resolution_key(world());
    }
    engine::RenderSystem& render = engine::render(world());
    for (const ListEntry& entry : row.rows) {
        for (const std::string_view key : entry.keys) {
            if (key == rez) {
                render.set_resolution(entry.size.width, entry.size.height, true,
                                      entry.refresh_rate);
                // Leaves both loops at the first match, so the scaling below is reached only by a
                // screen that no row lists.
                return;
            }
        }
    }
    if (row.scales_others) {
        const engine::Resolution native = render.native_resolution();
        // Nearest integer, halves to the even neighbour.
        const auto scaled = [](const int size) {
            // A native 1366x768 gives 1092.8 and 614.4, so 1093x614 is set; the cast alone would
            // cut the width to 1092.
            return static_cast<int>(std::nearbyint(0.8 * static_cast<double>(size)));
        };
        render.set_resolution(scaled(native.width), scaled(native.height), true);
    }
}

void FPSDisplay::update() {
    // Each update closes a tenth of the gap to the current frame's time. From 0, with steady
    // frames of 0.02 s, the value goes 0.002, 0.0038, 0.00542 and so on. The step is per frame,
    // not per second, so a higher frame rate settles sooner.
    deltaTime += (time().delta_time() - deltaTime) * 0.1f;
}

std::string FPSDisplay::text_for(const float delta_time) {
    return fmt::format("{:.1f} ms ({:.0f} fps)", delta_time * 1000.0f, 1.0f / delta_time);
}

const std::string& FPSDisplay::shown_text() {
    const auto bits = std::bit_cast<std::uint32_t>(deltaTime);
    // The flag is needed besides the bits: shown_bits_ starts at 0, which is also the pattern of
    // 0.0f, so a first call with deltaTime still 0 would return the empty string.
    if (!shown_ || bits != shown_bits_) {
        shown_text_ = text_for(deltaTime);
        shown_bits_ = bits;
        shown_ = true;
    }
    return shown_text_;
}

void FPSDisplay::on_gui() {
    engine::GuiSystem& gui = engine::gui(world());
    const int h = gui.screen_height();
    const int w = gui.screen_width();
    engine::TextStyle style;
    style.alignment = engine::TextAnchor::upper_left;
    // Multiplying before the integer division keeps precision: a height of 1080 gives 54, while
    // dividing first would give 50.
    style.font_size = h * 5 / 100;
    style.color = glm::vec4(10.0f, 10.0f, 10.5f, 10.0f);
    gui.label(engine::Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h * 2 / 100)},
              shown_text(), style);
}

} // namespace game
