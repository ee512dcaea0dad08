// Registers the save-slot kit's classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/register.hpp"
#include "game/shell/save_slots.hpp"

namespace game {

// Each class here is added by name alone, without a factory, so it must be constructible without
// arguments. The strings have to match scene data exactly, while the C++ names behind them are
// free to change.
void register_save_slots(engine::Registry& registry) {
    registry.add<SimpleFirstPerson>("SimpleFirstPerson").field("speed", &SimpleFirstPerson::speed);
    // levelName is registered as a field and then marked as a scene name, so the scene to load is
    // chosen in scene data. The underscore in "_Start" is part of the handler's name.
    registry.add<LoadScene>("LoadScene")
        .field("isLoading", &LoadScene::isLoading)
        .field("levelName", &LoadScene::levelName)
        .scene_field("levelName")
        .field("lineBar", &LoadScene::lineBar)
        .handler("_Start", &LoadScene::_Start);
    // OnObvodka and OnObvodka2 are separate handlers, as are OnExit, OnExitCredits and
    // ExitSaveLoad; a button must name the exact one it needs.
    registry.add<Menu>("Menu")
        .field("Obvod", &Menu::Obvod)
        .field("Obvod2", &Menu::Obvod2)
        .field("_LoadScene", &Menu::_LoadScene)
        .field("MenuParentObject", &Menu::MenuParentObject)
        .field("FoneLoad", &Menu::FoneLoad)
        .field("LoadParentObject", &Menu::LoadParentObject)
        .field("OptionsParentObject", &Menu::OptionsParentObject)
        .field("CreditsParentObject", &Menu::CreditsParentObject)
        .field("SaveLoadParentObject", &Menu::SaveLoadParentObject)
        .field("SliderSound", &Menu::SliderSound)
        .field("SliderGraph", &Menu::SliderGraph)
        .field("SliderResolut", &Menu::SliderResolut)
        .field("TextTime", &Menu::TextTime)
        .field("_AudioSource", &Menu::_AudioSource)
        .field("UnderLineClip", &Menu::UnderLineClip)
        .field("ClickClip", &Menu::ClickClip)
        .field("ButtonsSaved", &Menu::ButtonsSaved)
        .handler("OnLoadLevel", &Menu::OnLoadLevel)
        .handler("OnLoadGame", &Menu::OnLoadGame)
        .handler("OnOptions", &Menu::OnOptions)
        .handler("OnCredits", &Menu::OnCredits)
        .handler("OnExit", &Menu::OnExit)
        .handler("OnExitCredits", &Menu::OnExitCredits)
        .handler("SaveOptions", &Menu::SaveOptions)
        .handler("OnObvodka", &Menu::OnObvodka)
        .handler("OnObvodka2", &Menu::OnObvodka2)
        .handler("OnSaveLoad", &Menu::OnSaveLoad)
        .handler("ExitSaveLoad", &Menu::ExitSaveLoad);
    registry.add<SavedTriggers>("SavedTriggers")
        .field("TriggerObjects", &SavedTriggers::TriggerObjects)
        .field("TagTrigger", &SavedTriggers::TagTrigger)
        .field("_NumsSaveds", &SavedTriggers::_NumsSaveds)
        .handler("SaveNums", &SavedTriggers::SaveNums);
    // ButtonsSaved also exists on Menu. The two are independent members, so filling one in scene
    // data does not fill the other.
    registry.add<LoadSave>("LoadSave")
        .field("Player", &LoadSave::Player)
        .field("_CaptueCamera", &LoadSave::_CaptueCamera)
        .field("ZeroPosition", &LoadSave::ZeroPosition)
        .field("ButtonsSaved", &LoadSave::ButtonsSaved)
        .field("_SavedTriggers", &LoadSave::_SavedTriggers)
        .handler("PlayerSaved", &LoadSave::PlayerSaved);
    registry.add<LoadButt>("LoadButt").field("TextLoad", &LoadButt::TextLoad);
    // OnMenu and Cursors expose references only and have no handlers, so scene data can wire them
    // up but cannot call them by name.
    registry.add<OnMenu>("OnMenu")
        .field("MenuCanvas", &OnMenu::MenuCanvas)
        .field("_Menu", &OnMenu::_Menu);
    registry.add<Cursors>("Cursors").field("_OnMenu", &Cursors::_OnMenu);
}

} // namespace game
