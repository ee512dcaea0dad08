// Values carried by messages, handlers and event entries.
#include "engine/core/value.hpp"

#include <fmt/format.h>

#include "engine/core/game_object.hpp"

namespace engine {

// Renders a Value as readable text by visiting the alternative it holds. Strings are quoted, so
// the text "5" and the integer 5 stay distinct.
std::string describe(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(const bool b) const { return b ? "true" : "false"; }
        std::string operator()(const int i) const { return std::to_string(i); }
        std::string operator()(const float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        // The reference is tested before path() is called, so an unset one reads as "no object".
        std::string operator()(const Ref<GameObject>& o) const {
            return o ? "object " + o->path() : "no object";
        }
        std::string operator()(const Ref<Component>& c) const {
            return c ? "component on " + c->game_object().path() : "no component";
        }
    };
    return std::visit(Visitor{}, v);
}

} // namespace engine
