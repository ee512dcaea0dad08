// Registers the game shell's classes under the names scene data uses.
#include "game/register.hpp"

#include "engine/core/registry.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/startup.hpp"
#include "game/shell/video.hpp"

namespace game {

void register_shell(engine::Registry& r) {
    r.add<FadeInOut>("FadeInOut")
        .field("fadeOutTexture", &FadeInOut::fadeOutTexture)
        .field("drawDepth", &FadeInOut::drawDepth)
        .handler("fadeIn", &FadeInOut::fadeIn)
        .handler("fadeOut", &FadeInOut::fadeOut);
    r.add_static_reset(&FadeInOut::reset_statics);
    r.add<AmnesiaESY>("AmnesiaESY");

    r.add<StartLoad>("StartLoad")
        .field("Developer", &StartLoad::Developer)
        .field("LenGUE", &StartLoad::LenGUE)
        .loads_scene("st");
    for (const FirstStartRow& row : k_first_start_rows) {
        r.add<FirstStartButton>(row.name, [&row] {
             return std::make_unique<FirstStartButton>(row);
         }).loads_scene("st");
    }
    for (const MenuLanguageRow& row : k_menu_language_rows) {
        r.add<MenuLanguageButton>(row.name,
                                  [&row] { return std::make_unique<MenuLanguageButton>(row); })
            .field("RUS", &MenuLanguageButton::RUS)
            .field("ENG", &MenuLanguageButton::ENG)
            .field("POR", &MenuLanguageButton::POR)
            .field("touchSound", &MenuLanguageButton::touchSound)
            .field("Sound", &MenuLanguageButton::Sound);
    }
    r.add<RUSENG>("RUSENG")
        .field("thisObjectRU", &RUSENG::thisObjectRU)
        .field("thisObjectENG", &RUSENG::thisObjectENG)
        .field("thisObjectPOR", &RUSENG::thisObjectPOR);
    r.add<St>("st").field("LoadLevel", &St::LoadLevel).scene_field("LoadLevel");
    r.add<TouchTimer>("TouchTimer")
        .field("RUSENG", &TouchTimer::RUSENG)
        .field("TouchCUB", &TouchTimer::TouchCUB);
    r.add<TouchScrin>("TouchScrin").loads_scene("MainMenu");

    r.add<VideoPlayer>("VideoPlayer")
        .field("path", &VideoPlayer::path)
        .field("playOnEnable", &VideoPlayer::playOnEnable)
        .field("backgroundColor", &VideoPlayer::backgroundColor)
        .enum_field("controlMode", &VideoPlayer::controlMode,
                    {"Full", "Minimal", "CancelOnInput", "Hidden"})
        .enum_field("scalingMode", &VideoPlayer::scalingMode,
                    {"None", "AspectFit", "AspectFill", "Fill"})
        .field("mockupDelay", &VideoPlayer::mockupDelay)
        .field("onStartPlaying", &VideoPlayer::onStartPlaying)
        .field("onFinishPlaying", &VideoPlayer::onFinishPlaying)
        .handler("Play", &VideoPlayer::Play); // NotifyOnFinish takes two values: code only
    r.add<VideoTest>("VideoTest");
}

} // namespace game
