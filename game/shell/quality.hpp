// The graphics quality tiers (Ultra, High, Medium, Low), stored under seting: the settings
// buttons and panels that choose and show a tier, and the quality appliers that every later
// scene carries, which set the engine's quality level and, by class, the frame rate, the player
// camera's far clip and fog, the shadow distance, the scene's detail groups and the camera's
// image filters when their object wakes. A tier never chosen (seting 0) applies nothing.
//
// As with the other settings, an unset reference is reported naming the component, its object
// and the field, and the rest of the row is still applied.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "kits/filters/screen_filter.hpp"

namespace game {

// seting values.
inline constexpr int k_tier_ultra = 1;
inline constexpr int k_tier_high = 2;
inline constexpr int k_tier_medium = 3;
inline constexpr int k_tier_low = 4;

// The engine's quality level of a tier (levels 1 and 2 are never used); -1 for no tier.
int quality_level_of(int tier);

// The eight marks of a tier panel, an "on" and an "off" look per tier.
class TierMarks : public engine::Component {
public:
    engine::ObjectRef LOWON;
    engine::ObjectRef MediumON;
    engine::ObjectRef HIGHON;
    engine::ObjectRef ULTRAON;
    engine::ObjectRef LOWOFF;
    engine::ObjectRef MediumOFF;
    engine::ObjectRef HIGHONOFF; // the High tier's "off" look
    engine::ObjectRef ULTRAOFF;

protected:
    void show(int tier) const;
};

// The main menu's four tier buttons: they apply the tier at once and store it.
struct TierButtonRow {
    const char* name;
    int tier;
};
inline constexpr TierButtonRow k_tier_button_rows[] = {
    {"Ultra", k_tier_ultra}, {"High", k_tier_high}, {"Medium", k_tier_medium}, {"Low", k_tier_low}};

class TierButton : public TierMarks {
public:
    explicit TierButton(const TierButtonRow& row) : row(row) {}
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
    const TierButtonRow& row;
};

// The pause panel's tier buttons: they store and show the tier but set no quality level; it
// takes effect when the next scene's applier wakes.
class SettingsGlobal : public TierMarks {
public:
    void start() override;
    void LOW() { choose(k_tier_low); }
    void MEDIUM() { choose(k_tier_medium); }
    void HIGTHS() { choose(k_tier_high); }
    void ULTRA() { choose(k_tier_ultra); }

private:
    void choose(int tier);
};

// Shows the stored tier when the scene starts.
class QallitySet : public TierMarks {
public:
    void start() override;
};

// ---- quality appliers ----

enum class DetailGroups { none, ultra_high, ultra_high_medium };
enum class ShadowRule {
    none,    // the shadow distance is not touched
    stored,  // 60 when shadow is 1, else 0
    by_tier, // the row's distance when shadow is 1, else 0
};

// One tier's row; a value the class does not set is ignored.
struct QualityTierRow {
    int tier;
    bool ultra;
    bool high;
    bool medium;
    float far_clip;
    float fog_start;
    float fog_end;
    int level;
    int frame_rate;
    float shadow; // by_tier only
    bool bloom;
    bool extra; // the glow or noise filter
};

struct QualityApplierRow {
    std::string_view name;
    DetailGroups groups;
    bool camera; // has PlayerCamera
    bool far_clip;
    bool fog;
    bool frame_rate;
    ShadowRule shadow;
    std::optional<kits::FilterKind> bloom;
    std::optional<kits::FilterKind> extra;
    bool tier_methods; // LowGet, MediumGet, HighGet, UltrahGet
    std::array<QualityTierRow, 4> tiers;
};

using kits::FilterKind;
inline constexpr int k_no_rate = 0;
inline constexpr float k_unset = 0.0f;

// clang-format off
inline constexpr QualityApplierRow k_quality_applier_rows[] = {
    // name, groups, camera, far clip, fog, frame rate, shadow, bloom, glow or noise, tier methods
    {"GlobalSettingsG", DetailGroups::ultra_high_medium, true, true, true, false, ShadowRule::stored,
     FilterKind::phone_bloom, std::nullopt, true, {{
        // tier  Ultra  High   Medium far  fog start/end level rate  shadow bloom  extra
        {4,      false, false, false, 30,  15, 30,       0,    k_no_rate, k_unset, false, false},
        {3,      false, false, true,  35,  15, 35,       3,    k_no_rate, k_unset, false, false},
        {2,      false, true,  true,  50,  30, 50,       4,    k_no_rate, k_unset, true,  false},
        {1,      true,  true,  true,  55,  35, 55,       5,    k_no_rate, k_unset, true,  false},
    }}},
    {"GlobalSettingsToon", DetailGroups::ultra_high_medium, true, true, true, false,
     ShadowRule::by_tier, FilterKind::phone_bloom, std::nullopt, true, {{
        {4,      false, false, false, 20,  10, 20,       0,    k_no_rate, 10,      false, false},
        {3,      false, false, true,  30,  18, 30,       3,    k_no_rate, 18,      false, false},
        {2,      false, true,  true,  35,  20, 35,       4,    k_no_rate, 20,      true,  false},
        {1,      true,  true,  true,  40,  25, 40,       5,    k_no_rate, 25,      true,  false},
    }}},
    {"IntroSetap", DetailGroups::ultra_high_medium, true, true, false, false, ShadowRule::stored,
     FilterKind::phone_bloom, FilterKind::film_noise, false, {{
        {4,      false, false, false, 50,  0, 0,         0,    k_no_rate, k_unset, false, false},
        {3,      false, false, true,  60,  0, 0,         3,    k_no_rate, k_unset, false, true},
        {2,      false, true,  true,  100, 0, 0,         4,    k_no_rate, k_unset, true,  true},
        {1,      true,  true,  true,  100, 0, 0,         5,    k_no_rate, k_unset, true,  true},
    }}},
    {"GSDD", DetailGroups::ultra_high, true, false, false, true, ShadowRule::none,
     FilterKind::bloom, FilterKind::glow, false, {{
        {4,      false, false, false, 0,   0, 0,         0,    30,   k_unset, false, false},
        {3,      false, false, false, 0,   0, 0,         3,    60,   k_unset, false, false},
        {2,      false, true,  false, 0,   0, 0,         4,    60,   k_unset, true,  false},
        {1,      true,  true,  false, 0,   0, 0,         5,    60,   k_unset, true,  true},
    }}},
    {"GlobalSettingsLL", DetailGroups::ultra_high, true, false, false, true, ShadowRule::none,
     FilterKind::bloom, FilterKind::glow, true, {{
        {4,      false, false, false, 0,   0, 0,         0,    30,   k_unset, false, false},
        {3,      false, false, false, 0,   0, 0,         3,    60,   k_unset, false, false},
        {2,      false, true,  false, 0,   0, 0,         4,    60,   k_unset, true,  false},
        {1,      true,  true,  false, 0,   0, 0,         5,    60,   k_unset, true,  true},
    }}},
    {"GlobalSettingsL1", DetailGroups::ultra_high, true, false, false, true, ShadowRule::none,
     FilterKind::bloom, std::nullopt, true, {{
        {4,      false, false, false, 0,   0, 0,         0,    30,   k_unset, false, false},
        {3,      false, false, false, 0,   0, 0,         3,    50,   k_unset, false, false},
        {2,      false, true,  false, 0,   0, 0,         4,    60,   k_unset, false, false},
        {1,      true,  true,  false, 0,   0, 0,         5,    60,   k_unset, false, false},
    }}},
    // The menu's applier sets the quality level only.
    {"GraphiksMenuStart", DetailGroups::none, false, false, false, false, ShadowRule::none,
     std::nullopt, std::nullopt, false, {{
        {4,      false, false, false, 0,   0, 0,         0,    k_no_rate, k_unset, false, false},
        {3,      false, false, false, 0,   0, 0,         3,    k_no_rate, k_unset, false, false},
        {2,      false, false, false, 0,   0, 0,         4,    k_no_rate, k_unset, false, false},
        {1,      false, false, false, 0,   0, 0,         5,    k_no_rate, k_unset, false, false},
    }}},
};
// clang-format on

// Applies the stored tier's row when its object wakes, before any object of the scene starts.
// The tier methods apply one row as the wake step does, reading and writing no seting.
class QualityApplier : public engine::Component {
public:
    explicit QualityApplier(const QualityApplierRow& row) : row(row) {}
    engine::Ref<engine::Camera> PlayerCamera;
    engine::ObjectRef Ultra;
    engine::ObjectRef High;
    engine::ObjectRef Medium;
    void awake() override;
    void LowGet() { apply(k_tier_low); }
    void MediumGet() { apply(k_tier_medium); }
    void HighGet() { apply(k_tier_high); }
    void UltrahGet() { apply(k_tier_ultra); }
    const QualityApplierRow& row;

private:
    void apply(int tier);
    void set_filter(kits::FilterKind kind, bool on) const;
};

// Shows the high-effect object in the two upper tiers and the low one in the two lower.
class EffectSettingSS : public engine::Component {
public:
    engine::ObjectRef EffectHigth;
    engine::ObjectRef EffectLow;
    void start() override;
};

// Forces the High tier without shadows and stores that choice.
class Ri : public engine::Component {
public:
    void start() override;
};

// Does nothing; scenes carry it.
class ResIOS : public engine::Component {};

} // namespace game
