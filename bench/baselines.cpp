// The classes behind the baselines' interfaces (see baselines.hpp for why they live here).
#include "bench/baselines.hpp"

#include <array>

namespace bench {

namespace {

template <std::size_t Size>
class Counter final : public Updatable {
public:
    void update() override { ++ticks_; }

private:
    int ticks_ = 0;
    std::array<std::byte, Size> padding_{}; // as much memory as the object it stands for
};

} // namespace

std::unique_ptr<Updatable> make_counter(const std::size_t size) {
    if (size <= 32) {
        return std::make_unique<Counter<16>>();
    }
    if (size <= 64) {
        return std::make_unique<Counter<48>>();
    }
    if (size <= 96) {
        return std::make_unique<Counter<80>>();
    }
    if (size <= 128) {
        return std::make_unique<Counter<112>>();
    }
    return std::make_unique<Counter<240>>();
}

void DirectReceiver::hit(const float amount) {
    total_ += amount;
}

} // namespace bench
