// The camcorder: battery queue, recording, saved state, zoom, night vision, horror effect and
// its HUD part.
#include "game/player/cine_camera.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "kits/filters/screen_filter.hpp"

namespace game {

namespace {

// Scene data may leave an indicator out; the camcorder switches what is there.
void show(const engine::ObjectRef& object, const bool on) {
    if (engine::GameObject* o = object.get()) {
        o->set_active(on);
    }
}

void set_filter(const engine::ObjectRef& camera, const kits::FilterKind kind, const bool on) {
    kits::set_filter_enabled(camera.get(), kind, on);
}

// Only the value 1 turns the option on. It is read when a recording begins and again after each
// round of flashes, so a change made in between waits until then.
bool horror_option_on(const engine::Preferences& prefs) {
    return prefs.get_int("CameraHoror") == 1;
}

} // namespace

// ---- the HUD part ----

void CineCameraUI::Init(CineCamera& camera) {
    if (kits::UIButton* button = recordButton.get()) {
        // The handler holds a reference and resolves it at each click, so a click after the
        // camcorder has gone does nothing. The token is kept so that Release can remove the
        // handler.
        click_token_ = button->add_on_click([owner = engine::Ref<CineCamera>(camera)] {
            if (CineCamera* c = owner.get()) {
                c->gui.ChangeRecordState();
            }
        });
    }
    // The count is set directly because Load fills the queue without emitting the count signal,
    // and the handlers are connected only below.
    UpdateBatteryCount(camera.BatteryCount());
    SetActive(false);
    // These handlers capture the part's own address, so it must not be moved or copied elsewhere
    // once Init has run.
    camera.OnBatteryCountUpdate.connect([this](const int count) { UpdateBatteryCount(count); });
    camera.OnBatteryEnergyUpdate.connect(
        [this](const float percent) { UpdateBatterySprite(percent); });
    camera.OnStopCameraRecord.connect([this] { Reset(); });
    camera.OnCameraTimeUpdate.connect([this](const float t) { UpdateTimerText(t); });
}

void CineCameraUI::Release() {
    if (kits::UIButton* button = recordButton.get(); button && click_token_ != 0) {
        button->remove_on_click(click_token_);
    }
    // Zero means no handler is registered, so a second Release does nothing.
    click_token_ = 0;
}

void CineCameraUI::UpdateBatteryCount(const int count) {
    if (kits::UILabel* label = batteryCounter.get()) {
        label->text = " " + std::to_string(count);
    }
}

void CineCameraUI::UpdateBatterySprite(const float percent) {
    if (kits::UISprite* icon = batteryIcon.get()) {
        // The signal carries a percentage and the sprite takes a fraction: 50 becomes 0.5.
        icon->set_fill_amount(percent * 0.01f);
    }
}

// Rounds to the nearest millisecond, halves away from zero. The cast alone would cut toward zero:
// 1.9996 s is 1999.6 ms, and adding 0.5 first gives 2000 instead of 1999. Negative times subtract
// 0.5 for the same reason.
std::int64_t time_span_ms(const float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    return static_cast<std::int64_t>(ms + (ms >= 0.0 ? 0.5 : -0.5));
}

// 3725.4 s is 3,725,400 ms, which gives 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds:
// "01:02:05". Hours wrap after a day, so 25 hours reads "01:00:00". Since rounding comes first,
// 59.9996 s already reads "00:01:00".
std::string recorded_time_text(const float seconds) {
    const std::int64_t ms = time_span_ms(seconds);
    const std::int64_t hours = ms / 3'600'000 % 24;
    const std::int64_t minutes = ms / 60'000 % 60;
    const std::int64_t secs = ms / 1000 % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

void CineCameraUI::UpdateTimerText(const float time) {
    timer = time_span_ms(time);
    if (kits::UILabel* label = timerText.get()) {
        label->text = recorded_time_text(time);
    }
}

void CineCameraUI::Reset() {
    // Only the readouts are hidden; the label texts and the timer value keep what they last held.
    if (is_active_) {
        SetActive(false);
    }
}

void CineCameraUI::SetActive(const bool enable) {
    if (kits::UISprite* icon = batteryIcon.get()) {
        icon->set_shown(enable);
    }
    if (kits::UILabel* label = batteryCounter.get()) {
        label->set_shown(enable);
    }
    if (kits::UILabel* label = timerText.get()) {
        label->set_shown(enable);
    }
    is_active_ = enable;
}

void CineCameraUI::ChangeRecordState() {
    CineCamera* camera = CineCamera::Instance();
    if (camera == nullptr) {
        return;
    }
    if (!camera->CanRecord()) {
        camera->StopRecord();
        return;
    }
    // The readouts come on before the request to record, so they are already visible during the 2
    // s start sequence.
    if (!is_active_) {
        SetActive(true);
    }
    camera->StartRecord();
}

// Null gives a part with no references, and a key left out leaves just that reference empty. An
// unknown key is an error, so a misspelt name in scene data is reported instead of silently losing
// a readout.
CineCameraUI CineCameraUI::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    CineCameraUI ui;
    if (j.is_null()) {
        return ui;
    }
    if (!j.is_object()) {
        throw engine::FieldError("expected the HUD part's references as an object");
    }
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "batteryIcon") {
                ui.batteryIcon =
                    engine::FieldTraits<engine::Ref<kits::UISprite>>::from_json(value, ctx);
            } else if (key == "batteryCounter") {
                ui.batteryCounter =
                    engine::FieldTraits<engine::Ref<kits::UILabel>>::from_json(value, ctx);
            } else if (key == "timerText") {
                ui.timerText =
                    engine::FieldTraits<engine::Ref<kits::UILabel>>::from_json(value, ctx);
            } else if (key == "recordButton") {
                ui.recordButton =
                    engine::FieldTraits<engine::Ref<kits::UIButton>>::from_json(value, ctx);
            } else {
                throw engine::FieldError("unknown key");
            }
        } catch (const engine::FieldError& e) {
            // Errors are rethrown with the key in front, including the one for an unknown key, so
            // the message says which entry failed: "timer: unknown key".
            throw engine::FieldError(key + ": " + e.what());
        }
    }
    return ui;
}

// ---- the camcorder ----

void CineCamera::awake() {
    // The first camcorder to wake takes the shared slot, and a later one leaves it alone while
    // that reference is still set.
    if (!instance) {
        instance = engine::Ref<CineCamera>(this);
    }
}

void CineCamera::start() {
    m_SaundS = game_object().get_component<engine::AudioSource>();
    // Saved batteries must be in the queue before gui.Init below, which copies the count to the
    // label once.
    Load();
    m_source = m_SaundS;
    gui.Init(*this);
}

void CineCamera::on_disable() {
    // Switching the object off ends the start sequence with the object's routines; the
    // camcorder goes back to idle with its record button tappable again.
    if (starting_) {
        starting_ = false;
        show(CameraUP, false);
        set_button_collider(true);
    }
}

void CineCamera::on_destroy() {
    gui.Release();
}

void CineCamera::AddBattery(const Battery& battery) {
    // New batteries join at the back. Recording drains the front one, so a pick-up never
    // interrupts the battery in use.
    batteryHolder.push_back(battery);
    if (!OnBatteryCountUpdate.empty()) {
        OnBatteryCountUpdate.emit(BatteryCount());
    }
}

void CineCamera::ChangeRecordState1() {
    CineCamera* camera = Instance();
    if (camera == nullptr) {
        log().warnf("{}: no live camcorder to record with", game_object().path());
        return;
    }
    if (!camera->CanRecord()) {
        camera->StopRecord();
    } else if (!isActive) {
        camera->StartRecord();
    }
}

void CineCamera::StartRecord() {
    // A second request during the 2 s start sequence would start a second recording routine
    // beside the first, draining twice as fast and never stopping both.
    if (isActive || starting_ || batteryHolder.empty()) {
        return;
    }
    // The button cannot be tapped during the start sequence. Example switches the collider back on
    // when recording is under way, and on_disable does so if the sequence is cut short.
    set_button_collider(false);
    for (const engine::ObjectRef* o : {&BB, &BB1, &IC, &Plus, &Minus, &ICOFF, &BB2}) {
        show(*o, false);
    }
    // Set before the routine begins. It covers the 2 s in which isActive is still false, so a
    // repeated request is turned away throughout.
    starting_ = true;
    start_routine(Example());
    show(CameraUP, true);
    play_once(enable.get());
}

engine::Routine CineCamera::Example() {
    co_await engine::wait(2.0f);
    starting_ = false;
    // The name is the handle by which StopRecord ends this routine. Record runs as far as its
    // first wait inside this call, so the test below already sees whether it found a usable
    // battery.
    const engine::RoutineHandle record = start_routine("Record", Record());
    if (!is_running(record)) {
        // The only battery was already empty: the routine has stopped the camcorder itself.
        co_return;
    }
    // Must be true before StartEffect is reached, which returns at once on an inactive camcorder.
    isActive = true;
    for (const engine::ObjectRef* o : {&BB, &BB1, &IC, &Plus, &Minus, &BB2}) {
        show(*o, true);
    }
    set_filter(PlayerCamera, kits::FilterKind::viewfinder, true);
    for (const engine::ObjectRef* o : {&OBJCamera1, &OBJCamera2, &OBJCamera3, &CameraON}) {
        show(*o, true);
    }
    show(CameraOFF, false);
    show(CameraUP, false);
    set_button_collider(true);
    if (horror_option_on(prefs())) {
        StartEffect();
    } else {
        StopEffect();
    }
}

engine::Routine CineCamera::Record() {
    for (;;) {
        // Spent batteries are dropped until a charged one is in front, with a count signal for
        // each. Energies 0, 0 and 30 emit 2, then 1, and go on with the third. Testing for an
        // empty queue first keeps front() from being called on one.
        while (batteryHolder.empty() || batteryHolder.front().Energy <= 0.0f) {
            if (!batteryHolder.empty()) {
                batteryHolder.pop_front();
                if (!OnBatteryCountUpdate.empty()) {
                    OnBatteryCountUpdate.emit(BatteryCount());
                }
            }
            if (batteryHolder.empty()) {
                Exhausted();
                co_return;
            }
        }
        // The qualified name is needed because the member `time`, the recorded seconds, hides the
        // component's clock of the same name.
        const float dt = Component::time().delta_time();
        time += dt;
        if (!OnCameraTimeUpdate.empty()) {
            OnCameraTimeUpdate.emit(time);
        }
        Battery& in_use = batteryHolder.front();
        // The last step may take the charge slightly below zero: 0.01 less a 0.016 s frame leaves
        // -0.006. The battery stays in front for this frame and is dropped at the top of the next
        // pass, which is why that test is `<= 0` and not an exact match.
        in_use.Energy -= dt;
        if (!OnBatteryEnergyUpdate.empty()) {
            OnBatteryEnergyUpdate.emit(in_use.DischargePrecent());
        }
        co_await engine::end_of_frame();
    }
}

void CineCamera::Exhausted() {
    // Runs inside Record, which returns right after, so there is no routine to stop here. Clearing
    // the flag first means that a later StopRecord returns early and does not play the closing
    // steps twice.
    isActive = false;
    OnStopCameraRecord.emit();
    set_filter(PlayerCamera, kits::FilterKind::viewfinder, false);
    set_filter(PlayerCamera, kits::FilterKind::night_vision, false);
    for (const engine::ObjectRef* o :
         {&OBJCamera1, &OBJCamera2, &OBJCamera3, &CameraON, &ICSaund}) {
        show(*o, false);
    }
    show(CameraOFF, true);
    for (const engine::ObjectRef* o : {&PointL, &IC, &ICOFF, &Plus, &Minus}) {
        show(*o, false);
    }
    show(CameraDOWN, true);
    start_routine(Example1());
    StopEffect();
    play_once(disable.get());
}

void CineCamera::StopRecord() {
    if (!isActive) {
        return;
    }
    // The routine is stopped before the rest, so no more time is counted and no more charge
    // drained. Unlike Exhausted, this path also hides BB, BB1 and BB2.
    stop_routine("Record");
    isActive = false;
    play_once(disable.get());
    set_filter(PlayerCamera, kits::FilterKind::viewfinder, false);
    set_filter(PlayerCamera, kits::FilterKind::night_vision, false);
    for (const engine::ObjectRef* o : {&OBJCamera1, &OBJCamera2, &OBJCamera3, &CameraON}) {
        show(*o, false);
    }
    show(CameraOFF, true);
    for (const engine::ObjectRef* o :
         {&IC, &ICOFF, &PointL, &ICSaund, &Plus, &Minus, &BB, &BB1, &BB2}) {
        show(*o, false);
    }
    show(CameraDOWN, true);
    start_routine(Example1());
    StopEffect();
    // The HUD part listens to this signal and hides its readouts in reply.
    OnStopCameraRecord.emit();
}

engine::Routine CineCamera::Example1() {
    if (engine::Camera* camera = engine::main_camera(world())) {
        // The view returns to exactly 60, the one value from which PlusS agrees to zoom in.
        camera->field_of_view = 60.0f;
    }
    // A zoom-in still under way would write its own value next frame and undo the reset above.
    if (coChangeFoV.is_set()) {
        stop_routine(coChangeFoV);
    }
    co_await engine::wait(1.0f);
    show(CameraDOWN, false);
}

void CineCamera::Save() {
    prefs().set_float("Time", time);
    prefs().set_int("BatteryCount", BatteryCount());
    // Only the front battery's charge is stored; the others are kept as a number. With no
    // batteries the old charge stays in the preferences, but it has no effect, because Load reads
    // it only when the count is above zero.
    if (!batteryHolder.empty()) {
        prefs().set_float("BatteryCharge", batteryHolder.front().Energy);
    }
    if (const std::string error = prefs().save(); !error.empty()) {
        log().warnf("camcorder: the preferences could not be written: {}", error);
    }
}

void CineCamera::ClearSave() {
    for (const char* key : {"BatteryCharge", "BatteryCount", "Time"}) {
        if (prefs().has(key)) {
            prefs().delete_key(key);
        }
    }
    if (const std::string error = prefs().save(); !error.empty()) {
        log().warnf("camcorder: the preferences could not be written: {}", error);
    }
}

void CineCamera::Load() {
    if (prefs().has("BatteryCount")) {
        const int count = prefs().get_int("BatteryCount");
        // A zero or negative count leaves the queue as it is, which also keeps a negative number
        // from turning into a huge size in the cast below.
        if (count > 0) {
            // The saved charge goes to the front battery and the rest start as new ones. A count
            // of 3 with charge 12 gives one battery at 12 and two with the default energy.
            std::deque<Battery> loaded(static_cast<std::size_t>(count));
            loaded.front().Energy = prefs().get_float("BatteryCharge");
            batteryHolder = std::move(loaded);
        }
    }
    if (prefs().has("Time")) {
        time = prefs().get_float("Time");
    }
}

void CineCamera::set_button_collider(const bool on) {
    if (engine::GameObject* button = ButtonCamera.get()) {
        if (auto* collider = button->get_component<engine::Collider>()) {
            collider->set_enabled(on);
        }
    }
}

void CineCamera::play_once(const engine::AudioClip* clip) {
    if (engine::AudioSource* source = m_source.get()) {
        source->play_one_shot(clip);
    }
}

// ---- zoom ----

void CineCamera::PlusS() {
    const engine::Camera* camera = engine::main_camera(world());
    // Zooming in is accepted only from exactly 60, so a tap halfway through a zoom, say at 43.5,
    // is ignored and plays no sound.
    if (camera == nullptr || camera->field_of_view != 60.0f) {
        return;
    }
    if (engine::AudioSource* source = m_SaundS.get()) {
        source->set_clip(otherClip.get());
        source->play();
    }
    ChangeFoV(1.0f, 20.0f);
}

void CineCamera::MinusS() {
    const engine::Camera* camera = engine::main_camera(world());
    // The counterpart of PlusS: it acts only at exactly 20, the value where a finished zoom-in
    // rests.
    if (camera == nullptr || camera->field_of_view != 20.0f) {
        return;
    }
    if (engine::AudioSource* source = m_SaundS.get()) {
        source->set_clip(otherClipV2.get());
        source->play();
    }
    ChangeFoM(1.0f, 60.0f);
}

void CineCamera::ChangeFoV(const float duration, const float value) {
    if (coChangeFoV.is_set()) {
        stop_routine(coChangeFoV);
    }
    coChangeFoV = start_routine(ChangeFieldOfView(duration, value));
}

void CineCamera::ChangeFoM(const float duration, const float value) {
    if (coChangeFoM.is_set()) {
        stop_routine(coChangeFoM);
    }
    coChangeFoM = start_routine(ChangeFieldOfView(duration, value));
}

engine::Routine CineCamera::ChangeFieldOfView(const float duration, const float value) {
    const engine::Ref<engine::Camera> camera(engine::main_camera(world()));
    if (!camera) {
        co_return;
    }
    const float from = camera->field_of_view;
    float t = 0.0f;
    // The exact comparison ends the loop because the clamp below makes t equal to duration on the
    // last step. Going from 60 to 20 in 1 s, t = 0.25 gives 60 - 40 * 0.25 = 50. A duration of 0
    // skips the loop and leaves the view unchanged.
    while (t != duration) {
        t = std::min(t + Component::time().delta_time(), duration);
        // The last step lands exactly on the target, so the next zoom's exact test can pass.
        camera->field_of_view = t >= duration ? value : from + (value - from) * (t / duration);
        co_await engine::next_frame();
    }
}

// ---- night vision ----

void CineCamera::ICEffect() {
    set_filter(PlayerCamera, kits::FilterKind::night_vision, true);
    show(ICSaund, true);
    show(PointL, true);
    // IC and ICOFF trade places, so just one of the two is on at a time; ICEffectOFF makes the
    // opposite trade.
    show(IC, false);
    show(ICOFF, true);
}

void CineCamera::ICEffectOFF() {
    set_filter(PlayerCamera, kits::FilterKind::night_vision, false);
    show(ICSaund, false);
    show(PointL, false);
    show(IC, true);
    show(ICOFF, false);
}

// ---- the horror effect ----

void CineCamera::set_flash(const bool on) {
    set_filter(PlayerCamera, kits::FilterKind::tv_noise, on);
    show(Serdce, on);
}

void CineCamera::StartEffect() {
    if (!isActive) {
        return;
    }
    // The first flash is lit here and not in the timeline, which therefore skips switching it on
    // in its first pass.
    set_flash(true);
    start_routine(EffectTimeline());
}

void CineCamera::StopEffect() {
    set_flash(false);
}

engine::Routine CineCamera::EffectTimeline() {
    // Four flashes (the first set by StartEffect) within 5.4 s, then 25 s of quiet.
    struct Flash {
        float on;
        float off_after;
    };
    // Each pair is the time lit and the dark time after it. The flashes begin at 0, 2.0, 3.5 and
    // 5.1 s, and a full round lasts 30.4 s.
    static constexpr Flash k_flashes[] = {{0.5f, 1.5f}, {0.2f, 1.3f}, {0.4f, 1.2f}, {0.3f, 25.0f}};
    bool first = true;
    for (const Flash& flash : k_flashes) {
        // Checked before each flash, so none is lit while the camcorder is not recording.
        if (!isActive) {
            co_return;
        }
        if (!first) {
            set_flash(true);
        }
        first = false;
        co_await engine::wait(flash.on);
        set_flash(false);
        co_await engine::wait(flash.off_after);
    }
    // The effect repeats by starting a fresh timeline, not by looping. StartEffect checks isActive
    // again, so the chain ends here if recording stopped during the long quiet.
    if (horror_option_on(prefs())) {
        StartEffect();
    } else {
        StopEffect();
    }
}

} // namespace game
