// Registers the settings' classes (quality tiers, shadows, frame rate, look sensitivity, the
// horror option, resolution tables and the frame-time overlay) under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/register.hpp"
#include "game/shell/quality.hpp"
#include "game/shell/resolution.hpp"
#include "game/shell/settings.hpp"

namespace game {

namespace {

// Registers the eight marks that T inherits from TierMarks. The builder is taken by non-const
// reference, so callers must hold it in a named variable; a temporary from add would not bind. It
// is returned so that the caller can chain its own fields.
template <class T>
engine::ClassBuilder<T>& tier_marks(engine::ClassBuilder<T>& b) {
    return b.field("LOWON", &T::LOWON)
        .field("MediumON", &T::MediumON)
        .field("HIGHON", &T::HIGHON)
        .field("ULTRAON", &T::ULTRAON)
        .field("LOWOFF", &T::LOWOFF)
        .field("MediumOFF", &T::MediumOFF)
        .field("HIGHONOFF", &T::HIGHONOFF)
        .field("ULTRAOFF", &T::ULTRAOFF);
}

// Does the same for the four frame-rate marks, shared by FrameRateButton and FPSMenu.
template <class T>
engine::ClassBuilder<T>& frame_rate_marks(engine::ClassBuilder<T>& b) {
    return b.field("FPSOFF30", &T::FPSOFF30)
        .field("FPSON30", &T::FPSON30)
        .field("FPSOFF60", &T::FPSOFF60)
        .field("FPSON60", &T::FPSON60);
}

void register_quality(engine::Registry& r) {
    // One C++ class serves four scene names. The "Low" row, for example, builds a TierButton whose
    // tier is 4. The button keeps a reference to its row, so the loop must bind to the table's
    // element; a copy would be gone by the time the button is used.
    for (const TierButtonRow& row : k_tier_button_rows) {
        auto b = r.add<TierButton>(row.name, [&row] { return std::make_unique<TierButton>(row); });
        // No handler is needed, because the button acts through its on_tap override.
        tier_marks(b)
            .field("touchSound", &TierButton::touchSound)
            .field("Sound", &TierButton::Sound);
    }
    // Here one component serves all four tiers through its handlers: LOW chooses tier 4 and ULTRA
    // tier 1. "HIGTHS" is spelled as scene data must call it.
    auto panel = r.add<SettingsGlobal>("SettingsGlobal");
    tier_marks(panel)
        .handler("LOW", &SettingsGlobal::LOW)
        .handler("MEDIUM", &SettingsGlobal::MEDIUM)
        .handler("HIGTHS", &SettingsGlobal::HIGTHS)
        .handler("ULTRA", &SettingsGlobal::ULTRA);
    auto shown = r.add<QallitySet>("QallitySet");
    tier_marks(shown);

    // A row's flags decide which names its class exposes. GraphiksMenuStart gets no fields or
    // handlers, GSDD gets PlayerCamera, Ultra and High, and GlobalSettingsG gets those plus Medium
    // and the four tier methods.
    for (const QualityApplierRow& row : k_quality_applier_rows) {
        // The row's name is a string_view, which does not convert to std::string implicitly, hence
        // the explicit construction.
        auto b = r.add<QualityApplier>(std::string(row.name),
                                       [&row] { return std::make_unique<QualityApplier>(row); });
        if (row.camera) {
            b.field("PlayerCamera", &QualityApplier::PlayerCamera);
        }
        // The two group tests build on each other: ultra_high passes only this one and gets two
        // fields, while ultra_high_medium passes both and gets Medium as well.
        if (row.groups != DetailGroups::none) {
            b.field("Ultra", &QualityApplier::Ultra).field("High", &QualityApplier::High);
        }
        if (row.groups == DetailGroups::ultra_high_medium) {
            b.field("Medium", &QualityApplier::Medium);
        }
        // Without this flag, as for IntroSetap and GSDD, the tier is applied only when the object
        // wakes, and scene data cannot ask for one by name.
        if (row.tier_methods) {
            b.handler("LowGet", &QualityApplier::LowGet)
                .handler("MediumGet", &QualityApplier::MediumGet)
                .handler("HighGet", &QualityApplier::HighGet)
                .handler("UltrahGet", &QualityApplier::UltrahGet);
        }
    }
    r.add<EffectSettingSS>("EffectSettingSS")
        .field("EffectHigth", &EffectSettingSS::EffectHigth)
        .field("EffectLow", &EffectSettingSS::EffectLow);
    r.add<Ri>("Ri");
    // The class has an empty body, but scenes carry it, so its name must stay registered.
    r.add<ResIOS>("ResIOS");
}

void register_other_settings(engine::Registry& r) {
    for (const ShadowButtonRow& row : k_shadow_button_rows) {
        r.add<ShadowButton>(row.name, [&row] { return std::make_unique<ShadowButton>(row); })
            .field("ShadowON", &ShadowButton::ShadowON)
            .field("ShadowOFF", &ShadowButton::ShadowOFF)
            .field("touchSound", &ShadowButton::touchSound)
            .field("Sound", &ShadowButton::Sound);
    }
    r.add<ShadowsMenu>("ShadowsMenu")
        .field("ShadowON", &ShadowsMenu::ShadowON)
        .field("ShadowOFF", &ShadowsMenu::ShadowOFF);
    // Unlike the shadow buttons, these switches are driven by two handlers and have no sound
    // fields.
    for (const ShadowSwitchRow& row : k_shadow_switch_rows) {
        r.add<ShadowSwitch>(row.name, [&row] { return std::make_unique<ShadowSwitch>(row); })
            .field("ShadowsOFF", &ShadowSwitch::ShadowsOFF)
            .field("ShadowsON", &ShadowSwitch::ShadowsON)
            .handler("ShadowsOFFMenu", &ShadowSwitch::ShadowsOFFMenu)
            .handler("ShadowsONMenu", &ShadowSwitch::ShadowsONMenu);
    }

    for (const FrameRateButtonRow& row : k_frame_rate_button_rows) {
        auto b = r.add<FrameRateButton>(row.name,
                                        [&row] { return std::make_unique<FrameRateButton>(row); });
        frame_rate_marks(b)
            .field("touchSound", &FrameRateButton::touchSound)
            .field("Sound", &FrameRateButton::Sound);
    }
    // Held in a variable because frame_rate_marks needs an lvalue.
    auto menu = r.add<FPSMenu>("FPSMenu");
    frame_rate_marks(menu);
    // The appliers expose nothing to scene data; what sets one apart from another comes from its
    // row.
    for (const FrameRateApplierRow& row : k_frame_rate_applier_rows) {
        r.add<FrameRateApplier>(row.name,
                                [&row] { return std::make_unique<FrameRateApplier>(row); });
    }

    r.add<MouseLookPref>("MouseLookPref")
        .field("Player", &MouseLookPref::Player)
        .handler("Deff", &MouseLookPref::Deff)
        .handler("Low", &MouseLookPref::Low)
        .handler("Medium", &MouseLookPref::Medium)
        .handler("High", &MouseLookPref::High);
    // Handler and field spellings differ, as in "HightB" beside "HighON", and each must be matched
    // as written.
    r.add<SensivitiVibor>("SensivitiVibor")
        .field("DefON", &SensivitiVibor::DefON)
        .field("DefOFF", &SensivitiVibor::DefOFF)
        .field("LowON", &SensivitiVibor::LowON)
        .field("LowOFF", &SensivitiVibor::LowOFF)
        .field("MediumON", &SensivitiVibor::MediumON)
        .field("MediumOFF", &SensivitiVibor::MediumOFF)
        .field("HighON", &SensivitiVibor::HighON)
        .field("HighOFF", &SensivitiVibor::HighOFF)
        .handler("deffaultB", &SensivitiVibor::deffaultB)
        .handler("LowB", &SensivitiVibor::LowB)
        .handler("MediumB", &SensivitiVibor::MediumB)
        .handler("HightB", &SensivitiVibor::HightB);

    for (const HorrorOptionRow& row : k_horror_option_rows) {
        r.add<HorrorOption>(row.name, [&row] { return std::make_unique<HorrorOption>(row); });
    }
}

void register_screen(engine::Registry& r) {
    for (const DictionaryRow& row : k_dictionary_rows) {
        r.add<ResolutionDictionary>(row.name,
                                    [&row] { return std::make_unique<ResolutionDictionary>(row); });
    }
    // The factory refers to an element of what list_rows() returns, so those rows must outlive
    // this loop and not be built afresh for the call.
    for (const ListRow& row : list_rows()) {
        r.add<ResolutionList>(row.name, [&row] { return std::make_unique<ResolutionList>(row); });
    }
    r.add<FPSDisplay>("FPSDisplay");
}

} // namespace

// The three groups share nothing but the registry, so a new settings class can go into whichever
// group fits it.
void register_settings(engine::Registry& registry) {
    register_quality(registry);
    register_other_settings(registry);
    register_screen(registry);
}

} // namespace game
