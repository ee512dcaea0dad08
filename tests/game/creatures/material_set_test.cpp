// The creature's material sets: swapped by index, out-of-range ignored, the start's set restored.
#include <gmock/gmock.h>

#include "engine/scene/scene_loader.hpp"
#include "game/creatures/material_set_changer.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using Materials = std::vector<engine::AssetRef<engine::Material>>;

// Registers the four material names before each test, so that scene JSON can refer to them. "Fur"
// is left out, which is what the refusal test depends on.
class MaterialSets : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char* name : {"Skin", "Eyes", "Shadow", "Glow"}) {
            world().assets().add<engine::Material>(name);
        }
    }
    // Builds the scene and returns the first error, if any.
    std::string build(const std::string& changer) {
        // The changer's JSON is spliced in after the MeshRenderer's trailing comma, so it must
        // hold at least one component object or the text does not parse.
        engine::SceneLoader loader(world(), engine::LayerTable{});
        const auto built = loader.build_scene(nlohmann::json::parse(R"({"objects": [
            { "name": "Monstr", "components": [
                { "type": "MeshRenderer", "materials": ["Skin", "Eyes"] },
                )" + changer + R"( ] } ]})"),
                                              "Lab.json", "Lab");
        if (!built.ok()) {
            return built.errors.front();
        }
        // Reached only when the build gave no errors, so a refused scene puts nothing into the
        // world. Pending starts run next, before a test sends its first message.
        loader.spawn(built);
        world().run_pending_starts();
        return {};
    }
    const engine::Material* m(const char* name) {
        return world().assets().find<engine::Material>(name);
    }
    // Dereferences the object and its renderer unchecked, so call it only after a build that
    // returned "".
    Materials current() {
        return world().find("Monstr")->get_component<engine::MeshRenderer>()->shared_materials();
    }
};

TEST_F(MaterialSets, SetsSwapByIndexAndTheStartingSetComesBack) {
    ASSERT_EQ(build(R"({ "type": "MaterialSetChanger", "meshRenderer": "Monstr",
                         "set": [ { "materials": ["Shadow"] }, { "materials": ["Glow", "Glow"] } ] })"),
              "");
    auto* changer = world().find("Monstr")->get_component<game::MaterialSetChanger>();
    world().send_message(*world().find("Monstr"), "SetMaterialSet", 1);
    EXPECT_EQ(current(), (Materials{m("Glow"), m("Glow")}));
    // Two sets make 0 and 1 the valid indices; -1 and 2 are the nearest values outside on either
    // side.
    for (const int outside : {-1, 2}) {
        changer->SetMaterialSet(outside);
        EXPECT_EQ(current(), (Materials{m("Glow"), m("Glow")})) << outside;
    }
    changer->SetMaterialSet(0);
    // The list is replaced whole: one entry remains where there were two.
    EXPECT_EQ(current(), (Materials{m("Shadow")}));
    world().send_message(*world().find("Monstr"), "SetInitialMaterials");
    EXPECT_EQ(current(), (Materials{m("Skin"), m("Eyes")}));
}

TEST_F(MaterialSets, ASetNamingAnUnknownMaterialIsRefusedWithItsField) {
    EXPECT_THAT(build(R"({ "type": "MaterialSetChanger", "meshRenderer": "Monstr",
                           "set": [ { "materials": ["Fur"] } ] })"),
                ::testing::AllOf(::testing::HasSubstr("field 'set'"), ::testing::HasSubstr("Fur")));
}

} // namespace
} // namespace lowlight::testing
