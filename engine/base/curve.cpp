// Cubic Hermite curves with per-key tangents. Part of the foundation layer, which exists so
// that these pieces build and test without the world.
#include "engine/base/curve.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

// Compares times alone and strictly, so keys at equal times count as equivalent and the stable
// sort and upper_bound below can keep their order. A NaN time would break the ordering both rely
// on.
bool earlier(const CurveKey& a, const CurveKey& b) {
    return a.time < b.time;
}

std::optional<float> finite_number(const nlohmann::json& json) {
    if (!json.is_number()) {
        return std::nullopt;
    }
    const auto value = json.get<double>();
    // Negated so that NaN fails as well. A double such as 1e39 is refused here, before the cast
    // could take it out of float range.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<CurveKey> key_from_array(const nlohmann::json& json, std::string& error) {
    if (json.size() != 2 && json.size() != 4) {
        error = "expected [time, value] or [time, value, in, out], got " +
                std::to_string(json.size()) + " elements";
        return std::nullopt;
    }
    static const char* const k_names[] = {"time", "value", "in tangent", "out tangent"};
    // The short form fills two slots and leaves both tangents 0, so [1, 5] is a flat key of value
    // 5 at time 1.
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < json.size(); ++i) {
        const auto number = finite_number(json[i]);
        if (!number) {
            error = std::string(k_names[i]) + " is not a finite number: " + json[i].dump();
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    return CurveKey{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::optional<CurveKey> key_from_object(const nlohmann::json& json, std::string& error) {
    static const char* const k_fields[] = {"time", "value", "inTangent", "outTangent"};
    // Unknown names are refused first, or a misspelt tangent would pass as one left out and read
    // as flat.
    for (const auto& [name, member] : json.items()) {
        if (std::find(std::begin(k_fields), std::end(k_fields), name) == std::end(k_fields)) {
            error = "unknown field \"" + name + "\"";
            return std::nullopt;
        }
    }
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 4; ++i) {
        const auto member = json.find(k_fields[i]);
        if (member == json.end()) {
            // The required names come first in k_fields, whose order must also match the members
            // of CurveKey, filled by position below.
            if (i < 2) {
                error = std::string("missing \"") + k_fields[i] + "\"";
                return std::nullopt;
            }
            continue;
        }
        const auto number = finite_number(*member);
        if (!number) {
            error =
                std::string("\"") + k_fields[i] + "\" is not a finite number: " + member->dump();
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    return CurveKey{numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace

Curve::Curve(std::vector<CurveKey> keys) : sorted_keys(std::move(keys)) {
    std::stable_sort(sorted_keys.begin(), sorted_keys.end(), earlier);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the slope the cubic reduces to the straight line: linear(0, 1,
    // 2, 5) has slope 2 and reads 3 at t = 1. Equal times would divide by zero, so they get slope
    // 0 and make a step.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::constant(float value) {
    return Curve({{0.0f, value, 0.0f, 0.0f}});
}

Curve Curve::from_json(const nlohmann::json& json, std::string& error) {
    // An empty array also gives an empty curve, so only the error text tells it from a failure.
    error.clear();
    if (!json.is_array()) {
        error = "curve: expected an array of keys, got " + std::string(json.type_name());
        return {};
    }
    std::vector<CurveKey> keys;
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        std::string fault;
        std::optional<CurveKey> key;
        if (entry.is_array()) {
            key = key_from_array(entry, fault);
        } else if (entry.is_object()) {
            key = key_from_object(entry, fault);
        } else {
            fault = "expected an array or an object, got " + std::string(entry.type_name());
        }
        if (!key) {
            error = "curve key " + std::to_string(i) + ": " + fault;
            return {};
        }
        keys.push_back(*key);
    }
    return Curve(std::move(keys));
}

void Curve::add_key(const CurveKey& key) {
    // The upper bound lies after any keys of the same time: adding time 1 to keys at 0, 1, 2
    // inserts at index 2.
    const auto at = std::upper_bound(sorted_keys.begin(), sorted_keys.end(), key, earlier);
    sorted_keys.insert(at, key);
}

float Curve::evaluate(float t) const {
    if (sorted_keys.empty()) {
        return 0.0f;
    }
    const CurveKey& first = sorted_keys.front();
    const CurveKey& last = sorted_keys.back();
    // Written so that NaN reads the first key rather than walking off the end.
    if (!(t > first.time)) {
        // When several keys share the first time, a t equal to it reads the earliest of them,
        // unlike a step further along.
        return first.value;
    }
    if (t >= last.time) {
        return last.value;
    }
    // Finds the first key strictly later than t. The two range checks above ensure that it exists
    // and has a key before it. With keys at 0, 1, 1, 2 and t = 1 it is the key at 2, so k0 is the
    // later key of the step.
    const auto right =
        std::upper_bound(sorted_keys.begin(), sorted_keys.end(), t,
                         [](float time, const CurveKey& k) { return time < k.time; });
    const CurveKey& k1 = *right;
    const CurveKey& k0 = *(right - 1);
    // k0.time <= t < k1.time, so the interval is never empty.
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The Hermite weights: h00 and h01 blend the two values and add up to 1, while h10 and h11
    // weigh the tangents and vanish at both ends, so the curve passes through its keys.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time but s runs from 0 to 1, hence the factor dt. Flat keys
    // of value 1 at time 0 and 5 at time 2 give, at t = 0.5, s = 0.25, h01 = 0.15625 and a result
    // of 1.625.
    return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

} // namespace engine
