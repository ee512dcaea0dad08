// The handheld camcorder the player films with. Recording drains batteries from a queue, one
// energy unit a second and 200 units a battery, adds up the recorded time and tells the HUD the
// battery count, the charge in use and the time through events. While it records it offers a
// two-step zoom, night vision and, when the horror option is on, flashes of TV noise with a
// heartbeat. Its batteries and time cross chapters in the preferences: a save point writes
// them, the next chapter's camcorder reads them when it starts, and a reset marker deletes them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "kits/widgets/widgets.hpp"

namespace engine {
class FieldContext;
class Camera;
} // namespace engine

namespace game {

// One battery: its energy in units, one used per second of recording.
class Battery {
public:
    // The energy of a full battery.
    static inline float capacity = 200.0f;
    static float Capacity() { return capacity; }

    float Energy = capacity;

    // Percent of a full battery; slightly below 0 in the last recording frame of a battery.
    float DischargePrecent() const { return Energy * 100.0f / capacity; }
};

class CineCamera;

// The camcorder's part of the HUD: battery icon, battery count, recorded time, record button.
// Held inline by the camcorder; scene data sets it as {"batteryIcon": ..., "batteryCounter":
// ..., "timerText": ..., "recordButton": ...}. A widget that is missing or gone is skipped.
class CineCameraUI {
public:
    engine::Ref<kits::UISprite> batteryIcon;
    engine::Ref<kits::UILabel> batteryCounter;
    engine::Ref<kits::UILabel> timerText;
    engine::Ref<kits::UIButton> recordButton;
    // The last time shown, in whole milliseconds.
    std::int64_t timer = 0;

    bool isActive() const { return is_active_; }

    void Init(CineCamera& camera);
    void UpdateBatteryCount(int count);
    void UpdateBatterySprite(float percent);
    void UpdateTimerText(float time);
    void Reset();
    void SetActive(bool enable);
    void ChangeRecordState();
    // Takes the record handler off the button again (the camcorder is going away).
    void Release();

    static CineCameraUI field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);

private:
    bool is_active_ = false;
    std::uint64_t click_token_ = 0;
};

// The text of the recorded-time label: hours, minutes and seconds of a time span, two digits
// each (200.4 s shows "00:03:20"; whole days are not shown).
std::string recorded_time_text(float seconds);
// The time span of that many seconds in whole milliseconds, rounded half away from zero.
std::int64_t time_span_ms(float seconds);

class CineCamera : public engine::Component {
public:
    // The live camcorder, or nullptr once it has been destroyed.
    static CineCamera* Instance() { return instance.get(); }
    static void reset_statics() { instance.reset(); }

    std::deque<Battery> batteryHolder;
    float time = 0.0f;
    bool isActive = false;
    CineCameraUI gui;

    engine::Signal<int> OnBatteryCountUpdate;
    engine::Signal<float> OnCameraTimeUpdate;
    engine::Signal<float> OnBatteryEnergyUpdate;
    engine::Signal<> OnStopCameraRecord;

    engine::ObjectRef PlayerCamera;
    engine::ObjectRef OBJCamera1, OBJCamera2, OBJCamera3;
    engine::ObjectRef CameraON, CameraOFF, CameraUP, CameraDOWN;
    engine::ObjectRef BB, BB1, BB2;
    engine::ObjectRef ButtonCamera;
    engine::ObjectRef IC, ICOFF, ICSaund, PointL;
    engine::ObjectRef Plus, Minus;
    engine::ObjectRef Serdce;

    engine::AssetRef<engine::AudioClip> enable;
    engine::AssetRef<engine::AudioClip> disable;
    engine::AssetRef<engine::AudioClip> otherClip;
    engine::AssetRef<engine::AudioClip> otherClipV2;

    engine::Ref<engine::AudioSource> m_source;
    engine::Ref<engine::AudioSource> m_SaundS;
    engine::RoutineHandle coChangeFoV;
    engine::RoutineHandle coChangeFoM;

    void awake() override;
    void start() override;
    void on_disable() override;
    void on_destroy() override;

    bool CanRecord() const { return !isActive && !batteryHolder.empty(); }
    int BatteryCount() const { return static_cast<int>(batteryHolder.size()); }
    // True from a start request until recording begins (or the start sequence is cut off).
    bool starting() const { return starting_; }

    void AddBattery(const Battery& battery);
    void ChangeRecordState1();
    void StartRecord();
    void StopRecord();
    void Save();
    void ClearSave();
    void Load();

    // Zoom, night vision and the horror effect.
    void PlusS();
    void MinusS();
    void ChangeFoV(float duration, float value);
    void ChangeFoM(float duration, float value);
    void ICEffect();
    void ICEffectOFF();
    void StartEffect();
    void StopEffect();

private:
    static inline engine::Ref<CineCamera> instance;

    engine::Routine Example();
    engine::Routine Example1();
    engine::Routine Record();
    engine::Routine ChangeFieldOfView(float duration, float value);
    engine::Routine EffectTimeline();
    // The recording ran out of batteries.
    void Exhausted();
    void set_flash(bool on);
    void set_button_collider(bool on);
    void play_once(const engine::AudioClip* clip);

    bool starting_ = false;
};

} // namespace game
