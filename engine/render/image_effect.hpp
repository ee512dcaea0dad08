// Per-camera image passes. After late_update, every enabled camera whose object carries enabled
// image effects renders its picture and hands it through them, in component order: each effect
// gets the picture so far as its source and writes its destination, which the next one gets.
// The main camera's result is the screen's picture of the frame, under the GUI; the others'
// pictures go nowhere (there are no render targets).
//
// Headless, nothing 3D is drawn: a camera's rendered picture is black, at the screen's size.
// A destination starts as a copy of its source, so an effect that writes nothing passes the
// picture on unchanged. Pictures are made only when read (a photo, a test), so a frame whose
// pictures nobody reads costs no pixel work; a pass through a program sees the values the
// program was given when the pass ran.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/render/pixels.hpp"

namespace engine {

// Makes a picture from another: the pixel work of a shader.
using ImageProgram = std::function<ScreenPixels(const ScreenPixels& source)>;

class RenderImage {
public:
    // A camera's rendered picture: black.
    RenderImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Made on first read.
    const ScreenPixels& pixels() const;
    // This picture becomes `source`, copied unchanged or through the program.
    void blit(const RenderImage& source, ImageProgram program = {});

private:
    struct Node {
        std::shared_ptr<const Node> source;
        ImageProgram program;
        int width = 0;
        int height = 0;
        mutable std::optional<ScreenPixels> made;
        const ScreenPixels& pixels() const;
    };
    int width_;
    int height_;
    std::shared_ptr<const Node> node_;
};

class ImageEffect : public Component {
public:
    virtual void on_render_image(const RenderImage& source, RenderImage& destination) = 0;
};

} // namespace engine
