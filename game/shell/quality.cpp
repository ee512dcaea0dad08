// Quality tiers: the buttons and panels that choose them and the appliers that set them.
#include "game/shell/quality.hpp"

#include "engine/base/preferences.hpp"
#include "engine/render/render.hpp"
#include "game/shell/settings.hpp"

namespace game {

// Turns a detail tier into render settings and into the marks that show the choice. The preference
// "seting" is what the classes share: buttons and panels store the tier there, and the appliers
// and effect switches read it when they awake or start. TierButton also changes the renderer at
// once, while an applier works through the table row it was given. A number that is no tier maps
// to -1, which is how the checks here recognise it.
int quality_level_of(const int tier) {
    switch (tier) {
    case k_tier_ultra:
        return 5;
    case k_tier_high:
        return 4;
    case k_tier_medium:
        return 3;
    case k_tier_low:
        return 0;
    default:
        return -1;
    }
}

namespace {
bool is_tier(const int tier) {
    return quality_level_of(tier) >= 0;
}
} // namespace

// Each tier has an ON and an OFF object in opposite states. For the high tier, HIGHON and the OFF
// objects of the other three are shown; for an unknown tier, all four OFF objects are.
void TierMarks::show(const int tier) const {
    show_marks(*this, {{"LOWON", LOWON, tier == k_tier_low},
                       {"MediumON", MediumON, tier == k_tier_medium},
                       {"HIGHON", HIGHON, tier == k_tier_high},
                       {"ULTRAON", ULTRAON, tier == k_tier_ultra},
                       {"LOWOFF", LOWOFF, tier != k_tier_low},
                       {"MediumOFF", MediumOFF, tier != k_tier_medium},
                       {"HIGHONOFF", HIGHONOFF, tier != k_tier_high},
                       {"ULTRAOFF", ULTRAOFF, tier != k_tier_ultra}});
}

void TierButton::on_tap() {
    settings_click(*this, Sound, touchSound);
    engine::render(world()).set_quality_level(quality_level_of(row.tier));
    // Set after the level, so that the stored shadow choice has the last word.
    engine::render(world()).set_shadow_distance(stored_shadow_distance(*this));
    prefs().set_int("seting", row.tier);
    show(row.tier);
}

void SettingsGlobal::start() {
    const int tier = prefs().get_int("seting");
    if (is_tier(tier)) {
        prefs().set_int("seting", tier);
        show(tier);
    }
}

// Stores and marks the tier without touching the renderer; an applier reads the preference when it
// awakes. The tier is not checked here, so callers must pass a valid one.
void SettingsGlobal::choose(const int tier) {
    prefs().set_int("seting", tier);
    show(tier);
}

void QallitySet::start() {
    const int tier = prefs().get_int("seting");
    // An unknown stored number leaves the marks as the scene has them.
    if (is_tier(tier)) {
        show(tier);
    }
}

// ---- quality appliers ----

void QualityApplier::awake() {
    apply(prefs().get_int("seting"));
}

void QualityApplier::set_filter(const kits::FilterKind kind, const bool on) const {
    // A missing camera is passed as null, and the warning then tells a reference never set from
    // one whose camera is gone.
    if (!kits::set_filter_enabled(PlayerCamera ? &PlayerCamera->game_object() : nullptr, kind,
                                  on)) {
        log().warnf("{} on '{}': PlayerCamera {}", row.name, game_object().path(),
                    PlayerCamera ? "'" + PlayerCamera->game_object().path() + "' has no " +
                                       std::string(kits::filter_row(kind).name)
                                 : std::string(PlayerCamera.is_set() ? "is gone" : "is not set"));
    }
}

void QualityApplier::apply(const int tier) {
    const QualityTierRow* t = nullptr;
    // The loop runs to the end, so the last row wins if a tier is listed twice.
    for (const QualityTierRow& candidate : row.tiers) {
        if (candidate.tier == tier) {
            t = &candidate;
        }
    }
    // Leaves before anything is changed, so a tier without a row keeps all current settings.
    if (t == nullptr) {
        return;
    }
    const auto set_group = [this](const char* field, const engine::ObjectRef& group,
                                  const bool on) {
        show_marks(*this, {{field, group, on}});
    };
    // Ultra and High are switched for every grouping except none; Medium needs the fuller one
    // below.
    if (row.groups != DetailGroups::none) {
        set_group("Ultra", Ultra, t->ultra);
        set_group("High", High, t->high);
    }
    if (row.groups == DetailGroups::ultra_high_medium) {
        set_group("Medium", Medium, t->medium);
    }
    if (row.far_clip) {
        if (PlayerCamera) {
            PlayerCamera->far_clip_plane = t->far_clip;
        } else {
            log().warnf("{} on '{}': PlayerCamera is {}; the far clip is not set", row.name,
                        game_object().path(), PlayerCamera.is_set() ? "gone" : "not set");
        }
    }
    engine::RenderSystem& render = engine::render(world());
    if (row.fog) {
        render.settings().fog_start_distance = t->fog_start;
        render.settings().fog_end_distance = t->fog_end;
    }
    render.set_quality_level(t->level);
    if (row.frame_rate) {
        render.set_target_frame_rate(t->frame_rate);
    }
    // With shadows off, both rules give 0. With them on, the stored rule gives 60 and the tier
    // rule gives the row's own distance; any other rule leaves the distance alone.
    const bool shadows_on = prefs().get_int("shadow") == 1;
    if (row.shadow == ShadowRule::stored) {
        render.set_shadow_distance(shadows_on ? 60.0f : 0.0f);
    } else if (row.shadow == ShadowRule::by_tier) {
        render.set_shadow_distance(shadows_on ? t->shadow : 0.0f);
    }
    // The row names which filter serves as bloom, if there is one, and the tier decides whether it
    // is on.
    if (row.bloom) {
        set_filter(*row.bloom, t->bloom);
    }
    if (row.extra) {
        set_filter(*row.extra, t->extra);
    }
}

// Four tiers share two sets of effects: low and medium use EffectLow, high and ultra use
// EffectHigth. Any other number leaves both objects untouched.
void EffectSettingSS::start() {
    const int tier = prefs().get_int("seting");
    if (tier == k_tier_low || tier == k_tier_medium) {
        show_marks(*this, {{"EffectHigth", EffectHigth, false}, {"EffectLow", EffectLow, true}});
    } else if (tier == k_tier_high || tier == k_tier_ultra) {
        show_marks(*this, {{"EffectHigth", EffectHigth, true}, {"EffectLow", EffectLow, false}});
    }
}

// Applies the high tier, level 4, with shadows off and also stores both choices, replacing the
// earlier ones, so that a later applier reads the same values.
void Ri::start() {
    engine::render(world()).set_quality_level(quality_level_of(k_tier_high));
    prefs().set_int("seting", k_tier_high);
    engine::render(world()).set_shadow_distance(0.0f);
    prefs().set_int("shadow", 0);
}

} // namespace game
