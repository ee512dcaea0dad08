// Named state presets of the first-person controller and camera ("Freeze", ...). A preset is
// scene data: a name and the values it overrides while it is switched on. Several may be on at
// once; where two set the same value, the one later in the list wins.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

template <class Preset>
class StatePresets {
public:
    std::vector<Preset> presets;

    const Preset* find(const std::string_view name) const {
        for (const Preset& p : presets) {
            if (p.name == name) {
                return &p;
            }
        }
        return nullptr;
    }
    // False when no preset has that name (nothing changes then).
    bool set(const std::string_view name, const bool on) {
        if (find(name) == nullptr) {
            return false;
        }
        const auto it = std::find(on_.begin(), on_.end(), name);
        if (on && it == on_.end()) {
            on_.emplace_back(name);
        } else if (!on && it != on_.end()) {
            on_.erase(it);
        }
        return true;
    }
    bool is_on(const std::string_view name) const {
        return std::find(on_.begin(), on_.end(), name) != on_.end();
    }
    // Calls apply(preset) for every preset that is on, in list order.
    template <class F>
    void for_each_on(F&& apply) const {
        for (const Preset& p : presets) {
            if (is_on(p.name)) {
                apply(p);
            }
        }
    }

private:
    std::vector<std::string> on_;
};

} // namespace kits
