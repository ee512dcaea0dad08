// Camera pictures made when read.
#include "engine/render/image_effect.hpp"

#include <algorithm>

namespace engine {

// Holds a picture as a chain of nodes: each blit links a new node to its source's, and the first
// read works back along the chain, keeping the pixels made at each node. Negative sizes become 0.
RenderImage::RenderImage(const int width, const int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    auto node = std::make_shared<Node>();
    node->width = width_;
    node->height = height_;
    node_ = std::move(node);
}

const ScreenPixels& RenderImage::Node::pixels() const {
    if (!made) {
        if (!source) {
            made = ScreenPixels::filled(width, height, {0, 0, 0, 255});
        } else if (program) {
            made = program(source->pixels());
        } else {
            made = source->pixels();
        }
    }
    return *made;
}

const ScreenPixels& RenderImage::pixels() const {
    return node_->pixels();
}

void RenderImage::blit(const RenderImage& source, ImageProgram program) {
    // A fresh node leaves images that share the old one unchanged, and lets a picture be blitted
    // from itself.
    auto node = std::make_shared<Node>();
    node->source = source.node_;
    node->program = std::move(program);
    node->width = source.width_;
    node->height = source.height_;
    width_ = source.width_;
    height_ = source.height_;
    node_ = std::move(node);
}

} // namespace engine
