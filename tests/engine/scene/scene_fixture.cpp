// The scene tests' registry and scene-set writer.
#include "tests/engine/scene/scene_fixture.hpp"

namespace lowlight::testing {

// Registers the probe components under the type and field names that scene files use, builds one
// shared registry from them, and writes scene sets to disk. add_scene_probes fills the registry it
// is given; scene_registry does that once and SceneTest returns the result as its world's
// registry. write_set then lays out the index, the scene files and the assets that a scene manager
// is installed on.
void add_scene_probes(engine::Registry& r) {
    r.add<Recorder>("Recorder")
        .field("count", &Recorder::count)
        .field("speed", &Recorder::speed)
        .field("label", &Recorder::label)
        .field("color", &Recorder::color)
        .field("traceUpdates", &Recorder::trace_updates);
    r.add<Sound>("Sound").field("volume", &Sound::volume);
    r.add<Linker>("Linker")
        .field("other", &Linker::other)
        .field("sound", &Linker::sound)
        .field("clip", &Linker::clip)
        .field("spawn", &Linker::spawn)
        .field("mask", &Linker::mask)
        .field("list", &Linker::list)
        .field("onDone", &Linker::on_done)
        .field("next", &Linker::next)
        .scene_field("next");
    r.add<Loader>("Loader").field("LoadLevel", &Loader::load_level).scene_field("LoadLevel");
    r.add<Requester>("Requester").field("loads", &Requester::loads);
    r.add<Keeper>("Keeper");
    r.add_startup_hook([](engine::World& world) {
        trace.push_back("startup");
        world.create_object("Master");
    });
}

const engine::Registry& scene_registry() {
    // Built on the first call and shared from then on; being const, it cannot be changed by one
    // test for the next.
    static const engine::Registry registry = [] {
        engine::Registry r;
        add_scene_probes(r);
        return r;
    }();
    return registry;
}

void SceneTest::write_set(const std::vector<std::pair<std::string, std::string>>& scenes,
                          const std::string& assets) const {
    nlohmann::json list;
    // An empty list gives an empty name here, because front() on an empty vector is undefined.
    list["first"] = scenes.empty() ? "" : scenes.front().first;
    list["scenes"] = nlohmann::json::array();
    for (const auto& [name, text] : scenes) {
        list["scenes"].push_back({{"name", name}, {"file", "scenes/" + name + ".json"}});
        write("scenes/" + name + ".json", text);
    }
    write("scenes.json", list.dump(2));
    write("assets.json", assets);
}

} // namespace lowlight::testing
