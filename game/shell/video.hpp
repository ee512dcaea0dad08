// Full-screen movies: the general movie player with its two event lists, and the fixed test
// movie of a test scene.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace game {

class VideoPlayer : public engine::Component {
public:
    std::string path;
    bool playOnEnable = false;
    engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    int controlMode = 0; // full, minimal, cancel on tap, hidden
    int scalingMode = 1; // none, fit inside, fill, stretch
    float mockupDelay = 2.0f;
    engine::EventList onStartPlaying;
    engine::EventList onFinishPlaying;

    void on_enable() override;
    // Raises onStartPlaying, plays the movie to its end (or a cancelling tap), then raises
    // onFinishPlaying.
    engine::Routine Play();
    engine::Routine NotifyOnFinish(engine::ObjectRef mockup, float initialTimeScale);
};

class VideoTest : public engine::Component {
public:
    void start() override;
};

} // namespace game
