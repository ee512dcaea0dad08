// Handles to objects and components that read as gone once their target is destroyed.
// A handle shares a small anchor with its target; the target clears it when it is destroyed,
// so a handle never dangles. Dereferencing an unset or gone handle throws GoneReference.
#pragma once

#include <memory>
#include <typeinfo>

#include "engine/core/error.hpp"

namespace engine {

namespace detail {
struct Anchor {
    bool alive = true;
};
} // namespace detail

// Base of everything a handle can point at.
class Anchored {
public:
    Anchored() : anchor_(std::make_shared<detail::Anchor>()) {}
    Anchored(const Anchored&) = delete;
    Anchored& operator=(const Anchored&) = delete;
    virtual ~Anchored() { anchor_->alive = false; }

    bool gone() const { return !anchor_->alive; }
    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

protected:
    void mark_gone() { anchor_->alive = false; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), anchor_(target ? target->anchor() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    bool alive() const { return anchor_ && anchor_->alive; }
    explicit operator bool() const { return alive(); }
    bool is_set() const { return anchor_ != nullptr; }

    // The target, or nullptr when unset or gone.
    T* get() const { return alive() ? target_ : nullptr; }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() {
        target_ = nullptr;
        anchor_.reset();
    }

private:
    T& checked() const {
        if (!anchor_) {
            throw GoneReference("reference is not set");
        }
        if (!anchor_->alive) {
            throw GoneReference("referenced object has been destroyed");
        }
        return *target_;
    }

    T* target_ = nullptr;
    std::shared_ptr<detail::Anchor> anchor_;
};

} // namespace engine
