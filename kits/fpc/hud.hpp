// The package's simple HUD and crosshair. The HUD shows the player event handler's HUD texts
// for a few seconds; the crosshair draws its texture at the centre of the screen, except while
// the interaction manager's crosshair timeout runs. Both are switched by their enabled flag.
#pragma once

#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"

namespace kits {

class FPSimpleHUD : public engine::Component {
public:
    float textTime = 3.0f;

    void on_gui() override;
    void show_text(std::string text);
    // The text on show now ("" when none).
    std::string shown_text() const;

private:
    std::string text_;
    float until_ = 0.0f;
};

class FPSimpleCrosshair : public engine::Component {
public:
    engine::AssetRef<engine::Texture> defaultTexture;
    float size = 32.0f;

    void on_gui() override;
    bool visible() const;
    // Replaces the default texture; nullptr is the empty crosshair (nothing drawn).
    void set_texture(const engine::Texture* t) {
        texture_ = t;
        overridden_ = true;
    }
    const engine::Texture* texture() const { return overridden_ ? texture_ : defaultTexture.get(); }

private:
    const engine::Texture* texture_ = nullptr;
    bool overridden_ = false;
};

} // namespace kits
