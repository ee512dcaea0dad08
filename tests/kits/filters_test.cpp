// The player camera's screen filters: each loads under its own name and is switched by enabling.
#include <gmock/gmock.h>

#include "kits/filters/screen_filter.hpp"
#include "tests/kits/kit_helpers.hpp"

namespace lowlight::testing {
namespace {

using kits::FilterKind;

class Filters : public KitTest {};

TEST_F(Filters, EveryRowLoadsUnderItsNameAndSwitchesOnlyItsOwnFilter) {
    std::string components;
    for (const kits::FilterRow& row : kits::k_filter_rows) {
        components += std::string(components.empty() ? "" : ",") + R"({"type": ")" +
                      std::string(row.name) + R"(", "enabled": false})";
    }
    engine::GameObject& camera =
        build(R"({"name": "PlayerCamera", "components": [{"type": "Camera"},)" + components + "]}");
    for (const kits::FilterRow& row : kits::k_filter_rows) {
        kits::ScreenFilter* f = kits::find_filter(camera, row.kind);
        ASSERT_NE(f, nullptr) << row.name;
        EXPECT_EQ(f->type_name(), row.name);
        EXPECT_FALSE(f->enabled()) << row.name;
        EXPECT_TRUE(kits::set_filter_enabled(&camera, row.kind, true));
        for (const kits::FilterRow& other : kits::k_filter_rows) {
            EXPECT_EQ(kits::find_filter(camera, other.kind)->enabled(), other.kind == row.kind)
                << row.name << " switched " << other.name;
        }
        EXPECT_TRUE(kits::set_filter_enabled(&camera, row.kind, false));
    }
    EXPECT_EQ(camera.get_component<kits::NightVisionFilter>(),
              kits::find_filter(camera, FilterKind::night_vision));
}

TEST_F(Filters, AMissingFilterOrObjectIsReportedNotCreated) {
    engine::GameObject& camera = make("PlayerCamera");
    camera.add_component<kits::BlurFilter>();
    EXPECT_FALSE(kits::set_filter_enabled(&camera, FilterKind::drunk_wobble, true));
    EXPECT_FALSE(kits::set_filter_enabled(nullptr, FilterKind::blur, true));
    EXPECT_EQ(kits::find_filter(camera, FilterKind::drunk_wobble), nullptr);
    EXPECT_TRUE(kits::set_filter_enabled(&camera, FilterKind::blur, false));
    EXPECT_FALSE(camera.get_component<kits::BlurFilter>()->enabled());
}

TEST_F(Filters, AFilterTakesNoFieldsBesidesItsFlag) {
    const auto errors = build_errors(
        R"({"name": "PlayerCamera", "components": [{"type": "BlurFilter", "strength": 2}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors.front(), ::testing::HasSubstr("strength"));
}

} // namespace
} // namespace lowlight::testing
