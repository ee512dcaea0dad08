// The immediate-mode GUI's passes, draw list and software screen.
#include "engine/gui/gui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/error.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"

namespace engine {

// Records what components draw on the repaint pass, tells buttons whether they were tapped, and
// turns recorded textures into pixels on request. A frame's layout pass must come before its input
// passes, because it resets the index with which current_event picks an entry from the input
// system's list. The repaint pass drops the old draws, and record fills the list again in depth
// order. read_pixels blends that list over the camera's picture; capture_screen first checks that
// the list belongs to the current frame.
GuiSystem::GuiSystem(World& world, const RenderSystem& render) : world_(world), render_(render) {}

int GuiSystem::screen_width() const {
    return render_.screen_width();
}

int GuiSystem::screen_height() const {
    return render_.screen_height();
}

void GuiSystem::gui_pass_begin(World& /*world*/, const GuiPass pass) {
    switch (pass) {
    case GuiPass::layout:
        // No event yet: the first input pass raises this to 0, the index of the frame's first
        // event.
        input_pass_ = -1;
        break;
    case GuiPass::input:
        ++input_pass_;
        break;
    case GuiPass::repaint:
        draws_.clear();
        repainted_frame_ = world_.time().frame;
        break;
    }
}

const InputEvent* GuiSystem::current_event() const {
    if (world_.gui_pass() != GuiPass::input || input_pass_ < 0) {
        return nullptr;
    }
    const InputSystem* in = world_.system<InputSystem>();
    if (!in || input_pass_ >= static_cast<int>(in->events().size())) {
        return nullptr; // an input event counted by someone else
    }
    // Points into the input system's own list, which the next input phase clears, so callers must
    // not keep it.
    return &in->events()[static_cast<std::size_t>(input_pass_)];
}

// Depth falls from front to back in the list, and the search finds the first draw of a lower
// depth. With 5, 0, 0, -1 stored, a new 0 goes in just before the -1.
void GuiSystem::record(GuiDraw draw) {
    if (world_.gui_pass() != GuiPass::repaint) {
        return;
    }
    // Bottom to top: after every draw of the same or a higher depth.
    const auto at = std::upper_bound(
        draws_.begin(), draws_.end(), draw.depth,
        [](const int depth, const GuiDraw& existing) { return depth > existing.depth; });
    draws_.insert(at, std::move(draw));
}

GuiDraw GuiSystem::draw_of(const GuiDrawKind kind, const Rect& rect) const {
    GuiDraw d;
    d.kind = kind;
    d.rect = rect;
    d.color = color();
    d.depth = depth();
    return d;
}

void GuiSystem::draw_texture(const Rect& rect, const Texture* texture) {
    if (!texture) {
        return;
    }
    GuiDraw d = draw_of(GuiDrawKind::texture, rect);
    // Only the pointer is kept and read_pixels follows it later, so the texture must stay alive
    // until the next repaint pass clears the list.
    d.texture = texture;
    record(std::move(d));
}

void GuiSystem::label(const Rect& rect, const std::string_view text, const TextStyle& style) {
    GuiDraw d = draw_of(GuiDrawKind::label, rect);
    d.text = std::string(text);
    d.style = style;
    record(std::move(d));
}

bool GuiSystem::button(const Rect& rect, const std::string_view text, const TextStyle& style) {
    GuiDraw d = draw_of(GuiDrawKind::button, rect);
    d.text = std::string(text);
    d.style = style;
    // This has an effect only on the repaint pass and the tap test below only on an input pass, so
    // one call never does both.
    record(std::move(d));
    const InputEvent* e = current_event();
    return e && e->kind == InputEvent::Kind::tap && rect.contains(e->position);
}

ScreenPixels GuiSystem::read_pixels() const {
    ScreenPixels image;
    image.width = std::max(0, screen_width());
    image.height = std::max(0, screen_height());
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // Under the GUI: the main camera's picture of the frame, black when it has no image pass.
    std::vector<glm::vec4> screen(count, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Pixels are copied index by index, so a picture of another size is left out and the
    // background stays black.
    if (const RenderImage* picture = render_.frame_picture(); picture != nullptr &&
                                                              picture->width() == image.width &&
                                                              picture->height() == image.height) {
        const ScreenPixels& below = picture->pixels();
        for (std::size_t i = 0; i < count; ++i) {
            for (int c = 0; c < 4; ++c) {
                screen[i][c] = below.rgba[i * 4 + static_cast<std::size_t>(c)] / 255.0f;
            }
        }
    }

    // A pixel is covered when its centre lies inside the rect.
    const auto first = [](const float edge, const int limit) {
        // A rect at x 1.5 with width 2 gives 1 and 3: pixels 1 and 2 are covered, and pixel 3,
        // whose centre is on the right edge, is not. The clamp cuts off what lies outside the
        // screen.
        return std::clamp(static_cast<int>(std::ceil(edge - 0.5f)), 0, limit);
    };
    for (const GuiDraw& d : draws_) {
        if (d.kind != GuiDrawKind::texture || !d.texture) {
            continue;
        }
        const glm::vec4 src = glm::clamp(d.texture->color * d.color, 0.0f, 1.0f);
        const int x0 = first(d.rect.x, image.width);
        const int x1 = first(d.rect.x + d.rect.width, image.width);
        const int y0 = first(d.rect.y, image.height);
        const int y1 = first(d.rect.y + d.rect.height, image.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                glm::vec4& dst =
                    screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)];
                // Half-transparent white over opaque black gives 0.5 in each colour channel and
                // alpha 0.5 + 1 * 0.5 = 1; the 0.5 is stored below as 128.
                const glm::vec3 rgb = glm::vec3(src) * src.a + glm::vec3(dst) * (1.0f - src.a);
                dst = glm::vec4(rgb, src.a + dst.a * (1.0f - src.a));
            }
        }
    }

    image.rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            const float v = std::clamp(screen[i][c], 0.0f, 1.0f);
            image.rgba[i * 4 + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    }
    return image;
}

ScreenPixels GuiSystem::capture_screen() const {
    if (repainted_frame_ != world_.time().frame) {
        world_.log().warn("the screen was read before this frame was drawn: it shows the last "
                          "frame; read it after the end of the frame");
    }
    return read_pixels();
}

GuiSystem& gui(World& world) {
    GuiSystem* s = world.system<GuiSystem>();
    if (!s) {
        throw EngineError("the GUI system is not installed in this world");
    }
    return *s;
}

} // namespace engine
