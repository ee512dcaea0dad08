// Baselines for the benchmarks, kept in their own file so that the compiler, building a
// benchmark, sees neither the classes behind these interfaces nor the bodies of these calls:
// a virtual call stays a call through a vtable, a direct call stays a call that writes memory.
#pragma once

#include <cstddef>
#include <memory>

namespace bench {

// Something updated through a virtual call, as the frame updates a component.
class Updatable {
public:
    virtual ~Updatable() = default;
    virtual void update() = 0;
};

// A heap object of at least `size` bytes whose update adds one to a count it holds, as a
// component whose update counts frames does.
std::unique_ptr<Updatable> make_counter(std::size_t size);

// The receiving end of a direct call: adds `amount` to its total (out of line, so the total is
// written for every call).
class DirectReceiver {
public:
    void hit(float amount);
    float total() const { return total_; }

private:
    float total_ = 0.0f;
};

} // namespace bench
