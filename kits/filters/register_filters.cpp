// kits/filters: the screen filters and image effects on cameras. It may use engine/core.
//
// Registers the screen filters, one class name per row of the filter table.
#include <utility>

#include "engine/core/registry.hpp"
#include "kits/filters/screen_filter.hpp"
#include "kits/register.hpp"

namespace kits {

namespace {
template <std::size_t... I>
void register_rows(engine::Registry& registry, std::index_sequence<I...>) {
    (registry.add<Filter<k_filter_rows[I].kind>>(std::string(k_filter_rows[I].name)), ...);
}
} // namespace

void register_filters(engine::Registry& registry) {
    static_assert([] {
        for (std::size_t i = 0; i < k_filter_rows.size(); ++i) {
            if (static_cast<std::size_t>(k_filter_rows[i].kind) != i) {
                return false;
            }
        }
        return true;
    }());
    register_rows(registry, std::make_index_sequence<k_filter_rows.size()>());
}

} // namespace kits
