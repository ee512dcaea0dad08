// The player camera's screen filters: each loads under its own name and is switched by enabling.
#include <gmock/gmock.h>

#include <iterator>

#include "kits/filters/screen_filter.hpp"
#include "tests/kits/kit_helpers.hpp"

namespace lowlight::testing {
namespace {

using kits::FilterKind;

// Loads screen filters from scene JSON or adds them in code, then looks them up by FilterKind and
// switches them on the camera object. The expected names stand in k_named, apart from the kit's
// own rows, and the two lists are compared by size first and then row by row. The remaining tests
// cover a filter that is absent and a field that is not accepted.
class Filters : public KitTest {};

// The filters by the names scene data gives them, written here rather than read from the kit's
// table, so that a row naming the wrong filter shows.
struct NamedFilter {
    FilterKind kind;
    const char* name;
};
constexpr NamedFilter k_named[] = {
    {FilterKind::viewfinder, "ViewfinderFilter"},
    {FilterKind::night_vision, "NightVisionFilter"},
    {FilterKind::tv_noise, "TVNoiseFilter"},
    {FilterKind::vhs_tape, "VHSTapeFilter"},
    {FilterKind::drunk_wobble, "DrunkWobbleFilter"},
    {FilterKind::blur, "BlurFilter"},
    {FilterKind::bloom, "BloomFilter"},
    {FilterKind::phone_bloom, "PhoneBloomFilter"},
    {FilterKind::glow, "GlowFilter"},
    {FilterKind::film_noise, "FilmNoiseFilter"},
};

TEST_F(Filters, EveryRowLoadsUnderItsNameAndSwitchesOnlyItsOwnFilter) {
    ASSERT_EQ(std::size(k_named), kits::k_filter_rows.size()); // a filter of the kit left out here
    std::string components;
    for (const NamedFilter& row : k_named) {
        // The comma goes before each entry but the first, because the text around the list already
        // supplies the one after Camera.
        components += std::string(components.empty() ? "" : ",") + R"({"type": ")" +
                      std::string(row.name) + R"(", "enabled": false})";
    }
    engine::GameObject& camera =
        build(R"({"name": "PlayerCamera", "components": [{"type": "Camera"},)" + components + "]}");
    for (const NamedFilter& row : k_named) {
        kits::ScreenFilter* f = kits::find_filter(camera, row.kind);
        ASSERT_NE(f, nullptr) << row.name;
        EXPECT_EQ(f->type_name(), row.name);
        EXPECT_FALSE(f->enabled()) << row.name;
        EXPECT_TRUE(kits::set_filter_enabled(&camera, row.kind, true));
        // Checks the whole table after each switch, so two kinds that led to the same component
        // would show up here.
        for (const NamedFilter& other : k_named) {
            EXPECT_EQ(kits::find_filter(camera, other.kind)->enabled(), other.kind == row.kind)
                << row.name << " switched " << other.name;
        }
        // Switched off again so that the next row starts with no filter on; otherwise the check of
        // the others would fail.
        EXPECT_TRUE(kits::set_filter_enabled(&camera, row.kind, false));
    }
    // The lookup by type and the lookup by kind must give the same component, not two of a kind.
    EXPECT_EQ(camera.get_component<kits::NightVisionFilter>(),
              kits::find_filter(camera, FilterKind::night_vision));
}

TEST_F(Filters, AMissingFilterOrObjectIsReportedNotCreated) {
    engine::GameObject& camera = make("PlayerCamera");
    camera.add_component<kits::BlurFilter>();
    EXPECT_FALSE(kits::set_filter_enabled(&camera, FilterKind::drunk_wobble, true));
    EXPECT_FALSE(kits::set_filter_enabled(nullptr, FilterKind::blur, true));
    EXPECT_EQ(kits::find_filter(camera, FilterKind::drunk_wobble), nullptr);
    // The result says whether the filter was found, not whether it is now on, so switching it off
    // also gives true.
    EXPECT_TRUE(kits::set_filter_enabled(&camera, FilterKind::blur, false));
    EXPECT_FALSE(camera.get_component<kits::BlurFilter>()->enabled());
}

TEST_F(Filters, AFilterTakesNoFieldsBesidesItsFlag) {
    // An unknown field makes the build fail with an error naming it, so a misspelt field in scene
    // data is not silently dropped.
    const auto errors = build_errors(
        R"({"name": "PlayerCamera", "components": [{"type": "BlurFilter", "strength": 2}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors.front(), ::testing::HasSubstr("strength"));
}

} // namespace
} // namespace lowlight::testing
