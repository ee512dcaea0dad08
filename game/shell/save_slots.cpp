// The save-slot kit's menu, loader, slot saving and back-key menu.
#include "game/shell/save_slots.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render.hpp"

namespace game {

namespace {

// Runs a slot-based save menu whose two sides, the main menu and the game scene, pass their state
// through the preferences. The menu writes "Load" and "NmSav" and then starts the scene load; in
// the game scene the start() methods read them to place the object and remove used-up triggers.
// Saving goes the other way: the position, time stamp and trigger marks are written under keys
// that end in the slot number, and the menu reads them back for its labels. The key spellings must
// therefore stay the same on the writing and reading sides.
std::string slot_key(const char* prefix, const int n) {
    return prefix + std::to_string(n);
}

// "NmN" + slot + index, both in decimal without a separator: stored files use this form. With
// the index kept to one digit the key's last digit is the index and the rest the slot, so no two
// slot and index pairs share a key; an index of 10 or more would (slot 1 index 12 and slot 11
// index 2 are both "NmN112").
constexpr std::size_t k_trigger_indexes = 10;

std::string trigger_key(const int slot, const std::size_t index) {
    return "NmN" + std::to_string(slot) + std::to_string(index);
}

// A slot number from a button: usable when it indexes the list it is checked against.
bool slot_in_range(const engine::Component& self, const int n, const std::size_t count,
                   const char* what) {
    // The sign is tested before the cast, which would turn a negative number into a huge one. With
    // a count of 0 every slot is refused.
    if (n >= 0 && static_cast<std::size_t>(n) < count) {
        return true;
    }
    self.log().errorf("{} on '{}': slot {} is outside the {} slots of {}", self.type_name(),
                      self.game_object().name(), n, count, what);
    return false;
}

} // namespace

std::string local_time_stamp(const std::tm& t) {
    // tm counts months from 0 and years from 1900, hence the offsets: tm_mon 0 is written 01 and
    // tm_year 100 is written 2000.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.tm_mon + 1, t.tm_mday,
                       t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string local_clock_text(const std::tm& t) {
    return std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min);
}

// ---- simple controller ----

namespace {

// An axis read from its two keys: 1, -1, or 0 for neither or both.
float key_axis(const engine::InputSystem& in, const char* plus, const char* minus) {
    return (in.key(plus) ? 1.0f : 0.0f) - (in.key(minus) ? 1.0f : 0.0f);
}

} // namespace

void SimpleFirstPerson::update() {
    const engine::InputSystem& in = engine::input(world());
    // An axis and its keys may both report the same press, giving 1 + 1; the clamp brings that
    // back to 1 so the speed does not double.
    const glm::vec3 move{std::clamp(in.axis("Horizontal") + key_axis(in, "D", "A"), -1.0f, 1.0f),
                         0.0f,
                         std::clamp(in.axis("Vertical") + key_axis(in, "W", "S"), -1.0f, 1.0f)};
    if (move != glm::vec3(0.0f)) {
        transform().translate(move * speed * time().delta_time());
    }
}

// ---- loader ----

engine::Routine LoadScene::_Start() {
    // The handle is kept in the member so that update() can read its progress while this routine
    // waits. isLoading must already be set by the caller: the routine only clears it.
    async = scenes().load_scene_async(levelName);
    for (;;) {
        // Tested before the first wait, so an empty or already settled handle ends the routine
        // without losing a frame.
        if (!async || async->settled()) {
            isLoading = false;
            co_return;
        }
        co_await engine::next_frame();
    }
}

void LoadScene::update() {
    if (!isLoading) {
        return;
    }
    if (engine::RectTransform* rect = lineBar ? lineBar->rect_transform() : nullptr) {
        // 722 is the bar's full width, so a progress of 0.5 gives 361. Until _Start() has stored a
        // handle the width is 0.
        rect->set_width((async ? async->progress() : 0.0f) * 722.0f);
    }
}

// ---- menu ----

void Menu::click() {
    if (!_AudioSource) {
        log().warnf("Menu on '{}': no _AudioSource for the click", game_object().name());
        return;
    }
    // The highlight sounds play through the same source and leave their own clip in it, so the
    // clip is set again before each click.
    _AudioSource->set_clip(ClickClip.get());
    _AudioSource->play();
}

void Menu::set_panel(const engine::ObjectRef& panel, const bool on) const {
    if (panel) {
        panel->set_active(on);
    }
}

void Menu::start() {
    // The position in ButtonsSaved is the slot number: entry 2 shows "TimeSave2" if "Saved2" is
    // not 0. Other labels keep their scene text.
    for (std::size_t i = 0; i < ButtonsSaved.size(); ++i) {
        const int n = static_cast<int>(i);
        if (prefs().get_int(slot_key("Saved", n)) != 0 && ButtonsSaved[i]) {
            ButtonsSaved[i]->text = "Saved: " + prefs().get_string(slot_key("TimeSave", n));
        }
    }
    if (SliderSound) {
        SliderSound->set_value_silently(stored_volume());
    }
    if (SliderGraph) {
        SliderGraph->set_value_silently(prefs().get_float("SliderGraph"));
    }
    if (SliderResolut) {
        SliderResolut->set_value_silently(prefs().get_float("SliderResolut"));
    }
    // Works from the preferences, not from the sliders, so the stored options take effect even
    // where a slider is not assigned.
    apply_options();
}

float Menu::stored_volume() {
    return prefs().has("SliderSound") ? prefs().get_float("SliderSound") : 1.0f;
}

void Menu::apply_options() {
    engine::audio(world()).set_listener_volume(stored_volume());
    engine::RenderSystem& render = engine::render(world());
    // The level is the slider value plus one, rounded: 2 gives level 3. In the default rounding
    // mode halves go to the even number, so 1.5 becomes 2.5 and then level 2.
    render.set_quality_level(
        static_cast<int>(std::nearbyint(prefs().get_float("SliderGraph") + 1.0f)));
    struct Choice {
        float value;
        int width;
        int height;
    };
    // 1900, not 900: the designers' table as it stands.
    constexpr Choice choices[] = {{0, 800, 600}, {1, 1280, 720}, {2, 1600, 1900}, {3, 1920, 1080}};
    const float chosen = prefs().get_float("SliderResolut");
    for (const Choice& c : choices) {
        // An exact comparison: a stored 1 sets 1280x720, while 1.5 equals no row and leaves the
        // resolution as it is. The values differ, so at most one row applies.
        if (chosen == c.value) {
            render.set_resolution(c.width, c.height, true);
        }
    }
}

void Menu::update() {
    if (TextTime) {
        TextTime->text = local_clock_text(world().local_time());
    }
}

void Menu::start_loading() {
    set_panel(MenuParentObject, false);
    set_panel(LoadParentObject, true);
    set_panel(FoneLoad, true);
    if (!_LoadScene) {
        log().errorf("Menu on '{}': no _LoadScene to load the game", game_object().name());
        return;
    }
    // Only lets the bar be drawn. The load itself begins when the caller starts the _Start
    // routine, after this returns.
    _LoadScene->isLoading = true;
}

void Menu::OnLoadLevel() {
    click();
    set_panel(MenuParentObject, false);
    set_panel(SaveLoadParentObject, false);
    set_panel(CreditsParentObject, false);
    set_panel(OptionsParentObject, false);
    click();
    start_loading();
    // Must be written before the routine starts: the loaded scene's start() methods read it, and a
    // 1 left from an earlier load would bring back that slot's position and triggers.
    prefs().set_int("Load", 0);
    if (_LoadScene) {
        _LoadScene->start_routine("_Start", _LoadScene->_Start());
    }
}

void Menu::OnLoadGame(const int num) {
    // An empty or negative slot is ignored without a click or a log line. There is no upper limit
    // here; SavedTriggers::start() checks the number against its records.
    if (num < 0 || prefs().get_int(slot_key("Saved", num)) == 0) {
        return;
    }
    set_panel(MenuParentObject, false);
    set_panel(SaveLoadParentObject, false);
    set_panel(CreditsParentObject, false);
    set_panel(OptionsParentObject, false);
    prefs().set_int("Load", 1);
    prefs().set_int("NmSav", num);
    click();
    start_loading();
    if (_LoadScene) {
        _LoadScene->start_routine("_Start", _LoadScene->_Start());
    }
}

void Menu::show_page(const engine::ObjectRef& page) {
    click();
    // Hides the main page only, so another page that is still open stays open. Going from page to
    // page therefore leads through the main page.
    set_panel(MenuParentObject, false);
    set_panel(page, true);
}

void Menu::OnOptions() {
    show_page(OptionsParentObject);
}
void Menu::OnCredits() {
    show_page(CreditsParentObject);
}
void Menu::OnSaveLoad() {
    show_page(SaveLoadParentObject);
}

void Menu::ExitSaveLoad() {
    click();
    set_panel(SaveLoadParentObject, false);
    set_panel(MenuParentObject, true);
}

void Menu::frame_to(const engine::Ref<engine::Image>& frame, const engine::Text* text) const {
    engine::RectTransform* rect = frame ? frame->rect_transform() : nullptr;
    if (!rect) {
        return;
    }
    const engine::RectTransform* target = text ? text->rect_transform() : nullptr;
    // Without a text, or when it has no rectangle, the frame goes to (0, 0); frame_to_origin()
    // relies on this.
    rect->anchoredPosition = target ? target->anchoredPosition : glm::vec2(0.0f);
}

void Menu::frame_to_origin() {
    frame_to(Obvod, nullptr);
}

void Menu::close_pages() {
    set_panel(OptionsParentObject, false);
    set_panel(CreditsParentObject, false);
    set_panel(SaveLoadParentObject, false);
    set_panel(MenuParentObject, true);
}

void Menu::OnExitCredits() {
    frame_to(Obvod, nullptr);
    click();
    set_panel(CreditsParentObject, false);
    set_panel(MenuParentObject, true);
}

void Menu::SaveOptions() {
    frame_to(Obvod, nullptr);
    // The values are stored first because apply_options() reads them back from the preferences;
    // the other order would apply the previous options. A slider that is not assigned leaves its
    // stored value alone.
    if (SliderSound) {
        prefs().set_float("SliderSound", SliderSound->value());
    }
    if (SliderGraph) {
        prefs().set_float("SliderGraph", SliderGraph->value());
    }
    if (SliderResolut) {
        prefs().set_float("SliderResolut", SliderResolut->value());
    }
    apply_options();
    click();
    set_panel(OptionsParentObject, false);
    set_panel(MenuParentObject, true);
}

void Menu::OnExit() {
    click();
    world().quit();
}

void Menu::OnObvodka(engine::Text* _text) {
    if (!_text) {
        return;
    }
    frame_to(Obvod, _text);
    if (_AudioSource) {
        _AudioSource->set_clip(UnderLineClip.get());
        _AudioSource->play();
    }
}

void Menu::OnObvodka2(engine::Text* _text) {
    if (!_text) {
        return;
    }
    frame_to(Obvod2, _text);
    if (_AudioSource) {
        _AudioSource->set_clip(UnderLineClip.get());
        _AudioSource->play();
    }
}

// ---- slots ----

NumsSaveds NumsSaveds::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    if (!j.is_object() || !j.contains("SaveTrig")) {
        throw engine::FieldError("expected a slot record {\"SaveTrig\": [...]}");
    }
    try {
        return NumsSaveds{engine::FieldTraits<std::vector<int>>::from_json(j.at("SaveTrig"), ctx)};
    } catch (const engine::FieldError& e) {
        // Puts the member's name in front of the inner message, so that the error tells where in
        // the record it arose.
        throw engine::FieldError(std::string("SaveTrig") + e.what());
    }
}

bool SavedTriggers::index_kept(const std::size_t j) {
    if (j < k_trigger_indexes) {
        return true;
    }
    if (!refusal_reported_) {
        refusal_reported_ = true;
        // The longest list sets the end of the reported range: 13 entries read "trigger indexes 10
        // to 12 are", 11 read "trigger index 10 is". The callers pass an index into a record's
        // SaveTrig, so here count is at least 11 and count - 1 cannot wrap.
        std::size_t count = TriggerObjects.size();
        for (const NumsSaveds& record : _NumsSaveds) {
            count = std::max(count, record.SaveTrig.size());
        }
        const std::string refused =
            count - 1 == k_trigger_indexes
                ? fmt::format("trigger index {} is", k_trigger_indexes)
                : fmt::format("trigger indexes {} to {} are", k_trigger_indexes, count - 1);
        log().errorf("SavedTriggers on '{}': {} not kept in the slots: a slot's \"NmN\" keys hold "
                     "the indexes 0 to {} only",
                     game_object().name(), refused, k_trigger_indexes - 1);
    }
    return false;
}

// Reads the records of all slots, destroys the objects marked in the chosen one if a saved game is
// being loaded, then clears the records. The lengths come from the scene data, and they decide how
// many keys are read. With "NmSav" 2 and "NmN23" equal to 1, TriggerObjects[3] is destroyed.
void SavedTriggers::start() {
    for (std::size_t i = 0; i < _NumsSaveds.size(); ++i) {
        std::vector<int>& trig = _NumsSaveds[i].SaveTrig;
        for (std::size_t j = 0; j < trig.size(); ++j) {
            trig[j] = index_kept(j) ? prefs().get_int(trigger_key(static_cast<int>(i), j)) : 0;
        }
    }
    const int slot = prefs().get_int("NmSav");
    if (prefs().get_int("Load") == 1 &&
        slot_in_range(*this, slot, _NumsSaveds.size(), "_NumsSaveds")) {
        const std::vector<int>& trig = _NumsSaveds[static_cast<std::size_t>(slot)].SaveTrig;
        for (std::size_t j = 0; j < trig.size(); ++j) {
            if (trig[j] == 1 && j < TriggerObjects.size() && TriggerObjects[j]) {
                world().destroy(*TriggerObjects[j]);
            }
        }
    }
    // PlayerSaved() only ever sets marks to 1, so without this clearing, marks from an older game
    // in a slot would be mixed into the new save. The stored keys are not touched.
    for (NumsSaveds& record : _NumsSaveds) {
        std::fill(record.SaveTrig.begin(), record.SaveTrig.end(), 0);
    }
}

void SavedTriggers::SaveNums(const int nm) {
    if (!slot_in_range(*this, nm, _NumsSaveds.size(), "_NumsSaveds")) {
        return;
    }
    const std::vector<int>& trig = _NumsSaveds[static_cast<std::size_t>(nm)].SaveTrig;
    for (std::size_t j = 0; j < trig.size(); ++j) {
        if (index_kept(j)) {
            prefs().set_int(trigger_key(nm, j), trig[j]);
        }
    }
}

void LoadSave::start() {
    engine::Camera* camera = engine::main_camera(world());
    _Menu = engine::Ref<Menu>(camera ? camera->game_object().get_component<Menu>() : nullptr);
    // ZeroPosition is the start point of a new game; it is replaced only when "Load" is 1.
    glm::vec3 at = ZeroPosition;
    if (prefs().get_int("Load") == 1) {
        const int n = prefs().get_int("NmSav");
        at = {prefs().get_float(slot_key("LoadX", n)), prefs().get_float(slot_key("LoadY", n)),
              prefs().get_float(slot_key("LoadZ", n))};
    }
    transform().set_position(at);
}

void LoadSave::PlayerSaved(const int numSaved) {
    const int n = numSaved;
    // The trigger records are part of what a slot holds, so a slot they cannot hold is refused;
    // the labels only show the slots, and a slot beyond them is saved without one.
    if (n < 0) {
        log().errorf("LoadSave on '{}': slot {} is not a slot number", game_object().name(), n);
        return;
    }
    // Checked before anything is written, so a refused slot keeps its old contents whole. It also
    // makes the indexing of _NumsSaveds below valid. Without _SavedTriggers any number from 0 up
    // is accepted.
    if (_SavedTriggers &&
        !slot_in_range(*this, n, _SavedTriggers->_NumsSaveds.size(), "_NumsSaveds")) {
        return;
    }
    if (_Menu) {
        _Menu->click();
    }
    const glm::vec3 at = Player ? Player->transform().position() : transform().position();
    prefs().set_float(slot_key("LoadX", n), at.x);
    prefs().set_float(slot_key("LoadY", n), at.y);
    prefs().set_float(slot_key("LoadZ", n), at.z);
    prefs().set_string(slot_key("TimeSave", n), local_time_stamp(world().local_time()));
    prefs().set_int(slot_key("Saved", n), 1);
    prefs().set_int("Sav", 1);
    if (_SavedTriggers) {
        SavedTriggers& saved = *_SavedTriggers;
        std::vector<int>& trig = saved._NumsSaveds[static_cast<std::size_t>(n)].SaveTrig;
        // An empty reference counts as a used-up trigger. If entry 2 of four is empty when slot 1
        // is saved, trig[2] becomes 1 and SaveNums() stores it as "NmN12".
        for (std::size_t j = 0; j < saved.TriggerObjects.size() && j < trig.size(); ++j) {
            if (!saved.TriggerObjects[j]) {
                trig[j] = 1;
            }
        }
        saved.SaveNums(n);
    }
    const auto label = static_cast<std::size_t>(n);
    if (label < ButtonsSaved.size() && ButtonsSaved[label]) {
        ButtonsSaved[label]->text = "Saved: " + prefs().get_string(slot_key("TimeSave", n));
    }
}

void LoadButt::start() {
    // Only the presence of the key counts, not its value: PlayerSaved() writes it with the first
    // save into any slot.
    if (prefs().has("Sav") && TextLoad) {
        TextLoad->set_active(true);
    }
}

// ---- in-game menu ----

void OnMenu::update() {
    // Without a canvas the key does nothing, so the controller cannot be switched off with no menu
    // there to switch it on again.
    if (!engine::input(world()).back_down() || !MenuCanvas) {
        return;
    }
    engine::GameObject* player = world().find_with_tag("Player");
    SimpleFirstPerson* controller = player ? player->get_component<SimpleFirstPerson>() : nullptr;
    if (MenuCanvas->active_self()) {
        if (controller) {
            controller->set_enabled(true);
        }
        MenuCanvas->set_active(false);
        return;
    }
    if (controller) {
        controller->set_enabled(false);
    }
    if (_Menu) {
        _Menu->frame_to_origin();
    }
    MenuCanvas->set_active(true);
    // The canvas keeps whichever page was open when it was closed with the back key; this brings
    // the main page back on reopening.
    if (_Menu) {
        _Menu->close_pages();
    }
}

void Cursors::start() {
    engine::input(world()).set_cursor_visible(false);
}

void Cursors::late_update() {
    engine::InputSystem& in = engine::input(world());
    // Acts only in a frame with the back key down, the same condition under which OnMenu toggles
    // the canvas; in other frames the cursor is left as it is.
    if (!in.back_down() || !_OnMenu || !_OnMenu->MenuCanvas) {
        return;
    }
    in.set_cursor_visible(_OnMenu->MenuCanvas->active_self());
}

} // namespace game
