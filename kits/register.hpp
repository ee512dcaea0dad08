// Registration of the kits' component classes.
#pragma once

namespace engine {
class Registry;
}

namespace kits {
void register_kits(engine::Registry& registry);
} // namespace kits
