// The single argument a message, a scene-bound handler or an event entry may carry.
#pragma once

#include <string>
#include <variant>

#include "engine/core/handle.hpp"

namespace engine {

class GameObject;
class Component;

using Value =
    std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, Ref<Component>>;

enum class ArgType { none, boolean, integer, number, string, object, component };

std::string describe(const Value& v);

} // namespace engine
