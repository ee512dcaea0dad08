// The save-slot kit: a canvas main menu with a new game, numbered save slots to load, options
// (volume, quality, resolution sliders) and credits; a loading panel that loads the game scene in
// the background; and, in the game scene, a back-key menu from which the player saves the
// position, a time stamp and which trigger objects are used up into a numbered slot.
//
// Slots persist as "Saved"+n, "TimeSave"+n, "LoadX/Y/Z"+n and "NmN"+n+j. A slot number that
// comes from a button is refused (logged) when it is negative or outside the slot records of the
// used-up triggers, so a bad binding can never index past a list; a slot beyond the in-game labels
// is saved and only its label is skipped. The trigger index j is the last digit of its key, so
// only trigger objects 0 to 9 are kept in the slots: the others are refused with one logged line,
// since a longer index would read as another slot's key.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/routine.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/scene/scene_manager.hpp"

namespace game {

// A local date and time (the world's, World::local_time) as the slot's time stamp
// ("MM/DD/YYYY HH:MM:SS").
std::string local_time_stamp(const std::tm& t);
// Its hour and minute without leading zeros (9:05 reads "9:5").
std::string local_clock_text(const std::tm& t);

// The simple walking controller of the kit's game scene: moves its object by the "Horizontal"
// and "Vertical" axes and, as the input configuration binds them, by the W, A, S and D keys (the
// arrow keys belong to the photo camera); the back-key menu switches it off while the menu is
// open.
class SimpleFirstPerson : public engine::Component {
public:
    float speed = 5.0f;
    void update() override;
};

class LoadScene : public engine::Component {
public:
    engine::SceneLoadHandle async;
    bool isLoading = false;
    std::string levelName;
    engine::Ref<engine::Image> lineBar;

    engine::Routine _Start();
    void update() override;
};

class Menu : public engine::Component {
public:
    engine::Ref<engine::Image> Obvod;
    engine::Ref<engine::Image> Obvod2;
    engine::Ref<LoadScene> _LoadScene;
    engine::ObjectRef MenuParentObject;
    engine::ObjectRef FoneLoad;
    engine::ObjectRef LoadParentObject;
    engine::ObjectRef OptionsParentObject;
    engine::ObjectRef CreditsParentObject;
    engine::ObjectRef SaveLoadParentObject;
    engine::Ref<engine::Slider> SliderSound;
    engine::Ref<engine::Slider> SliderGraph;
    engine::Ref<engine::Slider> SliderResolut;
    engine::Ref<engine::Text> TextTime;
    engine::Ref<engine::AudioSource> _AudioSource;
    engine::AssetRef<engine::AudioClip> UnderLineClip;
    engine::AssetRef<engine::AudioClip> ClickClip;
    std::vector<engine::Ref<engine::Text>> ButtonsSaved;

    void start() override;
    void update() override;

    void OnLoadLevel();
    void OnLoadGame(int num);
    void OnOptions();
    void OnCredits();
    void OnSaveLoad();
    void ExitSaveLoad();
    void OnExitCredits();
    void SaveOptions();
    void OnExit();
    void OnObvodka(engine::Text* _text);
    void OnObvodka2(engine::Text* _text);

    // The menu's click: ClickClip on _AudioSource.
    void click();
    // The stored options applied to the listener, the quality level and the resolution.
    void apply_options();
    // The stored volume; full until the options were first saved, so a first launch is not
    // silent (a stored 0 stays 0).
    float stored_volume();
    // Shows one page (options, credits or slot list) in place of the main page.
    void show_page(const engine::ObjectRef& page);
    // For the back-key menu: the highlight frame home, only the main page shown.
    void frame_to_origin();
    void close_pages();

private:
    void set_panel(const engine::ObjectRef& panel, bool on) const;
    void start_loading();
    void frame_to(const engine::Ref<engine::Image>& frame, const engine::Text* text) const;
};

// One slot's record of used-up trigger objects (1 = used up).
struct NumsSaveds {
    std::vector<int> SaveTrig;
    // Scene data writes {"SaveTrig": [0, 0, ...]}.
    static NumsSaveds field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
};

class SavedTriggers : public engine::Component {
public:
    std::vector<engine::ObjectRef> TriggerObjects;
    std::string TagTrigger;
    std::vector<NumsSaveds> _NumsSaveds;

    void start() override;
    void SaveNums(int nm);

private:
    // Whether index j can have a key of its own; the first refusal logs the refused indexes.
    bool index_kept(std::size_t j);
    bool refusal_reported_ = false;
};

class LoadSave : public engine::Component {
public:
    engine::ObjectRef Player;                     // the object whose position is saved
    engine::Ref<engine::Component> _CaptueCamera; // kept for scene data; not used here
    glm::vec3 ZeroPosition{0.0f};
    std::vector<engine::Ref<engine::Text>> ButtonsSaved;
    engine::Ref<SavedTriggers> _SavedTriggers;
    engine::Ref<Menu> _Menu;

    void start() override;
    void PlayerSaved(int numSaved);
};

class LoadButt : public engine::Component {
public:
    engine::ObjectRef TextLoad;
    void start() override;
};

class OnMenu : public engine::Component {
public:
    engine::ObjectRef MenuCanvas;
    engine::Ref<Menu> _Menu;
    void update() override;
};

// The cursor follows the back-key menu: shown while it is open, hidden while it is closed. It
// looks after every update of the frame, so it sees the menu as the back key left it whichever
// of the two runs first.
class Cursors : public engine::Component {
public:
    engine::Ref<OnMenu> _OnMenu;
    void start() override;
    void late_update() override;
};

} // namespace game
