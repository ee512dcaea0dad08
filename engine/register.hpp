// Registration of the engine's own component classes (colliders, audio sources, cameras, ...).
#pragma once

namespace engine {
class Registry;
void register_engine(Registry& registry);
} // namespace engine
