// Live copies of object trees.
#include "engine/core/object_copy.hpp"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/copy_map.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// Copying runs in two passes over one shared map. The first walks the source tree, makes each
// object and registered component, and records every original with its counterpart. The second
// goes through the recorded component pairs and copies their fields, using the map to redirect
// references. Only then is the finished tree spawned.
struct CopiedComponent {
    const Component* from;
    Component* to;
};

GameObject& copy_tree(World& world, const GameObject& source, GameObject* parent, std::string name,
                      CopyMap& map, std::vector<CopiedComponent>& components) {
    GameObject& copy = world.create_unspawned(std::move(name), parent);
    map.add(source, copy);
    copy.set_tag(source.tag());
    copy.set_layer(source.layer());
    // Copies the object's own flag, not its state in the hierarchy: a child that is off only
    // because its parent is off stays switched on in the copy.
    copy.set_active(source.active_self());
    copy.transform().set_local_position(source.transform().local_position());
    copy.transform().set_local_rotation(source.transform().local_rotation());
    copy.transform().set_local_scale(source.transform().local_scale());
    for (const auto& c : source.components()) {
        if (c->gone()) {
            continue;
        }
        const ClassInfo* info = c->class_info();
        // Only components with class info get past this check, and the field pass relies on that
        // when it dereferences class_info().
        if (info == nullptr || !info->make) {
            world.log().warnf("{}: a component of C++ type {} is not registered, so the copy "
                              "goes without it",
                              source.path(), typeid(*c).name());
            continue;
        }
        Component& made = copy.attach(info->make(), info->hooks, info);
        made.set_enabled(c->enabled());
        map.add(*c, made);
        components.push_back({c.get(), &made});
    }
    for (const GameObject* child : source.children()) {
        copy_tree(world, *child, &copy, child->name(), map, components);
    }
    return copy;
}

} // namespace

GameObject* copy_object(World& world, const GameObject& source, GameObject* parent) {
    if (source.destroyed()) {
        world.log().errorf("{}: cannot copy an object that is being destroyed", source.path());
        return nullptr;
    }
    if (parent != nullptr && parent->destroyed()) {
        world.log().errorf("{}: cannot copy under {}, which is being destroyed", source.path(),
                           parent->path());
        return nullptr;
    }
    CopyMap map;
    std::vector<CopiedComponent> components;
    GameObject& root = copy_tree(world, source, parent, source.name() + "(Clone)", map, components);
    // The local pose copied above gives another world pose under another parent. A source at local
    // x 2 under a parent at x 10 stands at 12; its copy without a parent would stand at 2 until
    // this sets 12.
    root.transform().set_position(source.transform().position());
    root.transform().set_rotation(source.transform().rotation());
    // Every copy exists before any field is copied, so references into the tree find theirs.
    for (const CopiedComponent& c : components) {
        for (const FieldInfo& field : c.from->class_info()->fields) {
            if (!field.copy) {
                world.log().warnf("{}/{}: field '{}' cannot be copied; the copy keeps its default",
                                  c.from->game_object().path(), c.from->type_name(), field.name);
                continue;
            }
            try {
                field.copy(*c.from, *c.to, map);
            } catch (const std::exception& e) {
                // A failing field is logged and skipped, so the remaining fields and components
                // are still copied.
                world.log().errorf("{}/{}: field '{}' not copied: {}", source.path(),
                                   c.from->type_name(), field.name, e.what());
            }
        }
    }
    // Spawning comes last so that waking components find their fields already filled in.
    world.spawn(root);
    return &root;
}

} // namespace engine
