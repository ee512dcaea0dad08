// Game time, real time, frames and the fixed step. Game time is kept in integer microseconds so
// that sums of binary-exact steps compare exactly.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    std::int64_t time_us = 0;       // game time at the start of this frame
    std::int64_t delta_us = 0;      // this frame's game step: real step times the time scale
    std::int64_t real_time_us = 0;  // real time since the run began
    std::int64_t real_delta_us = 0; // this frame's real step
    std::int64_t fixed_time_us = 0; // game time of the last fixed step
    std::int64_t fixed_step_us = 20'000;
    std::int64_t frame = 0; // frames begun; the first frame is 1
    double time_scale = 1.0;
    bool in_fixed_step = false;

    float time() const { return static_cast<float>(static_cast<double>(time_us) * 1e-6); }
    // Inside fixed_update this is the fixed step, as components expect.
    float delta_time() const {
        return static_cast<float>(static_cast<double>(in_fixed_step ? fixed_step_us : delta_us) *
                                  1e-6);
    }
    float fixed_delta_time() const {
        return static_cast<float>(static_cast<double>(fixed_step_us) * 1e-6);
    }
    float real_time() const { return static_cast<float>(static_cast<double>(real_time_us) * 1e-6); }
    float unscaled_delta_time() const {
        return static_cast<float>(static_cast<double>(real_delta_us) * 1e-6);
    }
};

constexpr std::int64_t seconds_to_us(const double s) {
    return static_cast<std::int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5));
}

} // namespace engine
