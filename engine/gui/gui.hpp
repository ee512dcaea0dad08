// The immediate-mode GUI. Components draw from on_gui, which the world calls on every GUI pass
// (layout, one per input event, repaint), with the colour and depth of World::gui_state()
// reset before each component. Draws are recorded on the repaint pass only; a button reports a
// click on the input pass of a tap inside its rect, so one tap is exactly one click.
//
// Rects are in screen pixels, origin at the top-left, y down; the screen is the render
// system's current resolution. The draw list of the last repaint pass is ordered bottom to top:
// a higher depth first, a lower depth later (on top), and at equal depth in call order.
//
// The software screen rasterises that list when pixels are read: a texture is a rectangle of
// its flat colour times the GUI colour, alpha-blended over what lies below, over the main
// camera's picture of the frame (black unless an image pass changed it). Text is recorded but
// not rasterised. The screen capture is that picture read at the end of a frame, after the GUI
// passes (an end-of-frame routine).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/glm.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/world.hpp"
#include "engine/render/pixels.hpp"

namespace engine {

class RenderSystem;
struct InputEvent;

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(const glm::vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

enum class TextAnchor {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right
};

struct TextStyle {
    int font_size = 0; // 0: the default size
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::upper_left;
    bool word_wrap = false;
};

enum class GuiDrawKind { texture, label, button };

struct GuiDraw {
    GuiDrawKind kind = GuiDrawKind::texture;
    Rect rect;
    const Texture* texture = nullptr;
    std::string text;
    TextStyle style;
    glm::vec4 color{1.0f}; // the GUI colour at the call, unclamped
    int depth = 0;
};

class GuiSystem : public System {
public:
    GuiSystem(World& world, const RenderSystem& render);

    // ---- drawing, from on_gui ----
    // A null texture draws nothing.
    void draw_texture(const Rect& rect, const Texture* texture);
    void label(const Rect& rect, std::string_view text, const TextStyle& style = {});
    // True on the one pass that handles a tap inside the rect.
    bool button(const Rect& rect, std::string_view text, const TextStyle& style = {});

    glm::vec4 color() const { return world_.gui_state().color; }
    void set_color(const glm::vec4 color) { world_.gui_state().color = color; }
    int depth() const { return world_.gui_state().depth; }
    void set_depth(const int depth) { world_.gui_state().depth = depth; }

    int screen_width() const;
    int screen_height() const;
    GuiPass pass() const { return world_.gui_pass(); }
    // The input event this input pass handles; nullptr on layout and repaint passes.
    const InputEvent* current_event() const;

    // ---- reading ----
    const std::vector<GuiDraw>& last_frame_draws() const { return draws_; }
    ScreenPixels read_pixels() const;
    // The whole screen as drawn in this frame; read before the frame's repaint pass it shows the
    // last frame and logs a warning.
    ScreenPixels capture_screen() const;

    void gui_pass_begin(World& world, GuiPass pass) override;

private:
    // A draw of `kind` at the current colour and depth.
    GuiDraw draw_of(GuiDrawKind kind, const Rect& rect) const;
    void record(GuiDraw draw);

    World& world_;
    const RenderSystem& render_;
    std::vector<GuiDraw> draws_;
    int input_pass_ = -1; // index of this frame's input event the current pass handles
    std::int64_t repainted_frame_ = -1;
};

// The world's GUI; throws EngineError when the platform is not installed.
GuiSystem& gui(World& world);

} // namespace engine
