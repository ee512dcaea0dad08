// game/shell: start-up, menus, settings and quality tiers, the fader, save point and save slots,
// photo files, the scene chain and the level-end, death and ending sequences. It may use the
// engine, the kits and game/player (the camcorder the save point stores).
//
// Registers the game shell's classes under the names scene data uses.
#include "game/register.hpp"

#include "engine/core/registry.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/main_menu.hpp"
#include "game/shell/scene_chain.hpp"
#include "game/shell/startup.hpp"
#include "game/shell/video.hpp"

namespace game {

void register_shell(engine::Registry& r) {
    r.add<FadeInOut>("FadeInOut")
        .field("fadeOutTexture", &FadeInOut::fadeOutTexture)
        .field("drawDepth", &FadeInOut::drawDepth)
        .handler("fadeIn", &FadeInOut::fadeIn)
        .handler("fadeOut", &FadeInOut::fadeOut);
    // Static members outlive the objects, so building a new FadeInOut does not restore them. The
    // registry is handed the function for that; it is not called here.
    r.add_static_reset(&FadeInOut::reset_statics);
    r.add<AmnesiaESY>("AmnesiaESY");

    // "st" is used twice in this function, here as the name of a scene and further down as the
    // name of a class. They are separate names, and changing one does not change the other.
    r.add<StartLoad>("StartLoad")
        .field("Developer", &StartLoad::Developer)
        .field("LenGUE", &StartLoad::LenGUE)
        .loads_scene("st");
    // Every row's button leads to the same scene, so the scene is written here and not taken from
    // the row.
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
    // This registers a class called RUSENG; the RUSENG field of TouchTimer below is a separate
    // name.
    r.add<RUSENG>("RUSENG")
        .field("thisObjectRU", &RUSENG::thisObjectRU)
        .field("thisObjectENG", &RUSENG::thisObjectENG)
        .field("thisObjectPOR", &RUSENG::thisObjectPOR);
    r.add<St>("st").field("LoadLevel", &St::LoadLevel).scene_field("LoadLevel");
    r.add<TouchTimer>("TouchTimer")
        .field("RUSENG", &TouchTimer::RUSENG)
        .field("TouchCUB", &TouchTimer::TouchCUB);
    r.add<TouchScrin>("TouchScrin").loads_scene("MainMenu");

    // C++ keeps no names for enum values at run time, so the two enum fields bring their own
    // lists. Only Play can be called from scene data.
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

    // Each row becomes a class of its own. A row with a scene always declares that scene and has
    // no LoadLevel field; a row with a null scene gets LoadLevel, and scene data must name the
    // scene there.
    for (const LoaderRow& row : k_loader_rows) {
        auto loader =
            r.add<ChainLoader>(row.name, [&row] { return std::make_unique<ChainLoader>(row); });
        if (row.scene != nullptr) {
            loader.loads_scene(row.scene);
        } else {
            loader.field("LoadLevel", &ChainLoader::LoadLevel).scene_field("LoadLevel");
        }
    }
    // The writers have no fields, so what one of them does differently from another can only come
    // from its row.
    for (const CheckpointRow& row : k_checkpoint_rows) {
        r.add<CheckpointWriter>(row.name,
                                [&row] { return std::make_unique<CheckpointWriter>(row); });
    }

    // loads_scene is called once for each scene the class may load, so a class with two
    // destinations lists both.
    r.add<Start>("Start")
        .field("touchSound", &Start::touchSound)
        .field("Sound", &Start::Sound)
        .loads_scene("ContinueStop")
        .loads_scene("Load1");
    r.add<Continue>("Continue")
        .field("ContinueON", &Continue::ContinueON)
        .field("ContinueOFF", &Continue::ContinueOFF);
    r.add<ContinueTouch>("ContinueTouch")
        .field("touchSound", &ContinueTouch::touchSound)
        .field("Sound", &ContinueTouch::Sound)
        .loads_scene("Continue");
    // One class with many destinations: the builder is kept and gains one scene for each continue
    // row. A row added to the table is therefore declared here without further change.
    auto continue_load = r.add<ContinueLoad>("ContinueLoad");
    for (const ContinueRow& row : k_continue_rows) {
        continue_load.loads_scene(row.scene);
    }
    // In contrast to the loaders above, scene is passed on without a null test, so every prompt
    // row must name one.
    for (const PromptRow& row : k_prompt_rows) {
        r.add<PromptButton>(row.name, [&row] {
             return std::make_unique<PromptButton>(row);
         }).loads_scene(row.scene);
    }
    r.add<Options>("Options")
        .field("CAM1", &Options::CAM1)
        .field("CAM2", &Options::CAM2)
        .field("Buttn", &Options::Buttn)
        .field("touchSound", &Options::touchSound)
        .field("Sound", &Options::Sound);
    // The Options field is a member of OptionsHudoC and is unrelated to the Options class
    // registered just before it. The handlers, not a tap on the object itself, are what scene data
    // can call by name.
    r.add<OptionsHudoC>("OptionsHudoC")
        .field("NOTESMenu", &OptionsHudoC::NOTESMenu)
        .field("Options", &OptionsHudoC::Options)
        .field("touchSound", &OptionsHudoC::touchSound)
        .field("Sound", &OptionsHudoC::Sound)
        .handler("OptionsTouch", &OptionsHudoC::OptionsTouch)
        .handler("NotesTouch", &OptionsHudoC::NotesTouch)
        .handler("CloseBlock", &OptionsHudoC::CloseBlock);
    r.add<Ex>("Ex").field("Suda", &Ex::Suda).handler("ExiteG", &Ex::ExiteG);
    r.add<ExitGame>("ExitGame");
    // Leaves for the fixed scene "LoadMainMenu", whereas ExitGame above declares no scene at all.
    r.add<ExitLevel>("ExitLevel")
        .field("Player", &ExitLevel::Player)
        .field("Hudo", &ExitLevel::Hudo)
        .loads_scene("LoadMainMenu");
}

} // namespace game
