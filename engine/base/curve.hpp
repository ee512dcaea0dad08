// Editable curves evaluated at a time: keys with per-key tangents joined by cubic Hermite
// segments. Part of the foundation layer, which exists so that these pieces build and test
// without the world.
//
// Tangents are slopes (value per unit of time). Before the first key a curve reads the first
// key's value, after the last key the last key's value, and with no keys 0. Keys stay sorted by
// time; keys at equal times keep the order they were added in and make a step.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float in_tangent = 0.0f;
    float out_tangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    // A straight line between two keys, clamped outside them.
    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float value);

    // Reads an array of keys, each [time, value] or [time, value, in, out], or an object
    // {"time", "value", "inTangent", "outTangent"} whose tangents may be left out (flat).
    // On a fault returns an empty curve and says in error which key and what is wrong;
    // error is cleared on success.
    static Curve from_json(const nlohmann::json& json, std::string& error);

    void add_key(const CurveKey& key);
    const std::vector<CurveKey>& keys() const { return sorted_keys; }

    float evaluate(float t) const;

private:
    std::vector<CurveKey> sorted_keys;
};

} // namespace engine
