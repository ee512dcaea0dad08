// Movie playback through the render system's movie player.
#include "game/shell/video.hpp"

#include "engine/core/world.hpp"
#include "engine/render/render.hpp"

namespace game {

// Plays full-screen movies through the render system and raises event lists around them. Enabling
// a player starts the Play routine only when playOnEnable is set, and Play then suspends until the
// render system reports the movie finished. NotifyOnFinish raises the same finish list after a
// delay, without playing a movie itself.
void VideoPlayer::on_enable() {
    if (playOnEnable) {
        start_routine("Play", Play());
    }
}

engine::Routine VideoPlayer::Play() {
    onStartPlaying.invoke(world());
    engine::RenderSystem& render = engine::render(world());
    render.play_full_screen_movie(path, backgroundColor,
                                  static_cast<engine::MovieControl>(controlMode),
                                  static_cast<engine::MovieScaling>(scalingMode));
    co_await render.movie_finished();
    onFinishPlaying.invoke(world());
}

engine::Routine VideoPlayer::NotifyOnFinish(engine::ObjectRef mockup,
                                            const float initialTimeScale) {
    // Counted in real time, because the time scale is put back only after this wait.
    co_await engine::wait_realtime(mockupDelay);
    world().set_time_scale(initialTimeScale);
    if (mockup) {
        world().destroy(*mockup);
    }
    onFinishPlaying.invoke(world());
}

void VideoTest::start() {
    engine::render(world()).play_full_screen_movie("ed_1024_512kb.mp4", {0.0f, 0.0f, 0.0f, 1.0f},
                                                   engine::MovieControl::cancel_on_tap);
}

} // namespace game
