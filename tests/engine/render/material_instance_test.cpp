// A renderer's own material copies: changed per renderer, never in the shared asset.
#include "engine/core/assets.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::MaterialInstance;
using engine::MeshRenderer;

// Builds one shared "Lamp" material in a local asset table and hands it to renderers, then changes
// the copies that material() returns. The tests read both the copies and Lamp afterwards to show
// which of them changed. SetUp must run before renderer(), because lamp is null until then.
class MaterialInstances : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The fixture keeps raw pointers into the table while more assets are added, so added
        // assets must stay at their addresses.
        diffuse = &assets.add<engine::Shader>("Diffuse");
        assets.add<engine::Shader>("Self-Illumin/Diffuse");
        noise = &assets.add<engine::Texture>("noise");
        engine::Material& m = assets.add<engine::Material>("Lamp");
        m.shader = diffuse;
        // These starting values differ from those the tests write, so a write that leaked into
        // Lamp would show.
        m.colors["_EmissionColor"] = {0.5f, 0.5f, 0.5f, 1.0f};
        m.floats["_DissolvePower"] = 0.25f;
        m.texture_offset = {0.1f, 0.2f};
        lamp = &m;
    }
    MeshRenderer& renderer(const std::string& name) {
        MeshRenderer& r = world().create_object(name).add_component<MeshRenderer>();
        r.materials = {engine::AssetRef<engine::Material>(lamp)};
        return r;
    }

    engine::AssetTable assets;
    const engine::Shader* diffuse = nullptr;
    const engine::Texture* noise = nullptr;
    const engine::Material* lamp = nullptr;
};

TEST_F(MaterialInstances, ACopyStartsFromTheSharedMaterialAndChangesOnlyItself) {
    MeshRenderer& a = renderer("A");
    MeshRenderer& b = renderer("B");
    MaterialInstance& mine = a.material();
    EXPECT_EQ(mine.color("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(mine.get_float("_DissolvePower"), 0.25f);
    // Lamp holds a single offset, not one per texture, and a name without an offset of its own
    // reads that one.
    EXPECT_EQ(mine.texture_offset("_Noise"), glm::vec2(0.1f, 0.2f));
    mine.set_color("_EmissionColor", glm::vec4(1.0f));
    mine.set_float("_DissolvePower", 0.75f);
    mine.set_texture("_DissolveTex", noise);
    mine.set_texture_offset("_Noise", {0.5f, 0.5f});
    // A second call must return the same copy; a fresh one would lose the four writes above.
    EXPECT_EQ(&a.material(), &mine);
    EXPECT_EQ(a.material().color("_EmissionColor"), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(a.material().get_float("_DissolvePower"), 0.75f);
    EXPECT_EQ(a.material().texture("_DissolveTex"), noise);
    EXPECT_EQ(a.material().texture_offset("_Noise"), glm::vec2(0.5f, 0.5f));
    // B's copy is first asked for after A's writes and still reads 0.5, so it comes from Lamp and
    // not from A.
    EXPECT_EQ(b.material().color("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(lamp->colors.at("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(lamp->floats.at("_DissolvePower"), 0.25f);
}

TEST_F(MaterialInstances, AShaderIsSwappedByNameAndAnUnknownNameChangesNothing) {
    MaterialInstance& m = renderer("A").material();
    EXPECT_TRUE(m.set_shader(assets, "Self-Illumin/Diffuse"));
    EXPECT_EQ(m.shader()->name, "Self-Illumin/Diffuse");
    // The failed lookup keeps the last good shader; it does not fall back to Lamp's Diffuse.
    EXPECT_FALSE(m.set_shader(assets, "No/Such"));
    EXPECT_EQ(m.shader()->name, "Self-Illumin/Diffuse");
    EXPECT_EQ(lamp->shader, diffuse);
}

TEST_F(MaterialInstances, ANewSharedListStartsNewCopiesAndAMissingMaterialIsAnError) {
    MeshRenderer& a = renderer("A");
    a.material().set_float("_DissolvePower", 1.0f);
    a.set_shared_materials({engine::AssetRef<engine::Material>(lamp)});
    // The new list names the same Lamp, yet 1.0 is gone and 0.25 is back: setting the list drops
    // the copies even when its content is equal.
    EXPECT_FLOAT_EQ(a.material().get_float("_DissolvePower"), 0.25f);
    // The list has one entry, so index 1 is the first past its end. With the empty list below, the
    // default index fails too.
    EXPECT_THROW(a.material(1), std::out_of_range);
    a.set_shared_materials({});
    EXPECT_THROW(a.material(), std::out_of_range);
}

} // namespace
} // namespace lowlight::testing
