// The game's one screen fader and the short dip to black. The fader's state is three statics
// that outlive scene loads: every sequence of the game writes the direction and the speed and
// then simply waits. Each GUI pass moves the opacity by direction × speed × frame time, so with
// the engine's two passes a frame a fade at 0.5 goes from clear to black in about 1 s.
#pragma once

#include <functional>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"

namespace game {

// A static the sequences write directly; the play log watches the writes.
template <class T>
class Watched {
public:
    constexpr explicit Watched(const T v, const char* name) : value_(v), name_(name) {}
    Watched& operator=(const T v) {
        value_ = v;
        if (observer) {
            observer(name_, static_cast<float>(v));
        }
        return *this;
    }
    operator T() const { return value_; }
    void reset(const T v) { value_ = v; }
    inline static std::function<void(const char* field, float value)> observer;

private:
    T value_;
    const char* name_;
};

class FadeInOut : public engine::Component {
public:
    // 1 towards black, -1 towards clear.
    static inline Watched<int> fadeDir{-1, "fadeDir"};
    // Opacity step per second of game time, per GUI pass.
    static inline Watched<float> fadeSpeed{0.3f, "fadeSpeed"};
    // 0 clear .. 1 black; only the fader writes it.
    static inline float alpha = 1.0f;
    // Told when a fade arrives: the opacity moved onto 1 (black true) or onto 0 (the play log).
    inline static std::function<void(bool black)> arrival_observer;
    static void reset_statics();

    engine::AssetRef<engine::Texture> fadeOutTexture;
    int drawDepth = -1000;

    void start() override;
    void on_gui() override;
    void fadeIn() { fadeDir = -1; }
    void fadeOut() { fadeDir = 1; }
};

// Writes one fade: the direction and the speed, as every sequence does.
void fade(int direction, float speed);

// A dip to black and back when its object starts.
class AmnesiaESY : public engine::Component {
public:
    void start() override;
};

} // namespace game
