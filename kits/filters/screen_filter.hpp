// The screen filters that sit on the player's camera: the camcorder's viewfinder, night vision
// and TV noise, the VHS tape of the phone calls and endings, the drunk wobble of dizziness and
// damage zones, blur, the two bloom kinds, glow and film noise of the quality tiers. Each is
// switched only by enabling or disabling it; there are no pixels, so what a filter does to the
// image is its name, and tests and the log read whether it is on.
//
// All ten are one component with a row of the table below; each has its own C++ type, so game
// code finds "the night-vision filter on PlayerCamera" with get_component<NightVisionFilter>().
#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.hpp"

namespace engine {
class GameObject;
}

namespace kits {

enum class FilterKind {
    viewfinder,
    night_vision,
    tv_noise,
    vhs_tape,
    drunk_wobble,
    blur,
    bloom,
    phone_bloom,
    glow,
    film_noise,
};

struct FilterRow {
    FilterKind kind;
    std::string_view name; // the class name scene data uses
    std::string_view look; // what it stands for
};

inline constexpr std::array<FilterRow, 10> k_filter_rows = {{
    {FilterKind::viewfinder, "ViewfinderFilter", "camcorder frame, record mark and noise"},
    {FilterKind::night_vision, "NightVisionFilter", "green amplified image"},
    {FilterKind::tv_noise, "TVNoiseFilter", "snow and rolling bars"},
    {FilterKind::vhs_tape, "VHSTapeFilter", "worn tape: colour bleed and tracking lines"},
    {FilterKind::drunk_wobble, "DrunkWobbleFilter", "the view swims and doubles"},
    {FilterKind::blur, "BlurFilter", "soft full-screen blur"},
    {FilterKind::bloom, "BloomFilter", "bright parts glow (plain bloom)"},
    {FilterKind::phone_bloom, "PhoneBloomFilter", "a lighter bloom made for phones"},
    {FilterKind::glow, "GlowFilter", "glow around emissive parts"},
    {FilterKind::film_noise, "FilmNoiseFilter", "film grain and scratches"},
}};

const FilterRow& filter_row(FilterKind kind);

class ScreenFilter : public engine::Component {
public:
    FilterKind kind() const { return kind_; }
    const FilterRow& row() const { return filter_row(kind_); }

protected:
    explicit ScreenFilter(const FilterKind kind) : kind_(kind) {}

private:
    FilterKind kind_;
};

template <FilterKind K>
class Filter final : public ScreenFilter {
public:
    static constexpr FilterKind kind_of = K;
    Filter() : ScreenFilter(K) {}
};

using ViewfinderFilter = Filter<FilterKind::viewfinder>;
using NightVisionFilter = Filter<FilterKind::night_vision>;
using TVNoiseFilter = Filter<FilterKind::tv_noise>;
using VHSTapeFilter = Filter<FilterKind::vhs_tape>;
using DrunkWobbleFilter = Filter<FilterKind::drunk_wobble>;
using BlurFilter = Filter<FilterKind::blur>;
using BloomFilter = Filter<FilterKind::bloom>;
using PhoneBloomFilter = Filter<FilterKind::phone_bloom>;
using GlowFilter = Filter<FilterKind::glow>;
using FilmNoiseFilter = Filter<FilterKind::film_noise>;

// The first filter of that kind on the object itself; nullptr when it has none.
ScreenFilter* find_filter(const engine::GameObject& object, FilterKind kind);

// Enables or disables the object's filter of that kind. False (and nothing changes) when the
// object is missing or carries no such filter, so a caller can report the set-up fault.
bool set_filter_enabled(engine::GameObject* object, FilterKind kind, bool on);

} // namespace kits
