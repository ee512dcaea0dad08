// Slab-backed size-class pools.
#include "engine/core/pool.hpp"

#include <array>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

// Allocation rounds a size up to a class, then takes a freed block of that class or cuts a new one
// from its current slab. Freed blocks go back on the class's list, while slabs are released only
// when the thread's pool is destroyed.
constexpr std::size_t k_granule = 16;
constexpr std::size_t k_classes = 128; // blocks up to 2 KiB are pooled
constexpr std::size_t k_slab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
};

struct Pool {
    std::array<SizeClass, k_classes> classes{};
    std::vector<void*> slabs;
    ~Pool() {
        for (void* slab : slabs) {
            ::operator delete(slab);
        }
    }
};

Pool& pool() {
    thread_local Pool p;
    return p;
}

} // namespace

void* pool_allocate(const std::size_t size) {
    // 40 bytes give (40 + 15) / 16 = 3, so the block has 48 bytes and uses classes[2].
    const std::size_t cls = (size + k_granule - 1) / k_granule;
    if (cls == 0 || cls > k_classes) {
        return ::operator new(size);
    }
    Pool& p = pool();
    SizeClass& c = p.classes[cls - 1];
    if (c.free) {
        FreeBlock* b = c.free;
        c.free = b->next;
        return b;
    }
    const std::size_t bytes = cls * k_granule;
    if (c.bump == nullptr || c.bump + bytes > c.end) {
        char* slab = static_cast<char*>(::operator new(k_slab));
        p.slabs.push_back(slab);
        c.bump = slab;
        c.end = slab + k_slab;
    }
    void* out = c.bump;
    c.bump += bytes;
    return out;
}

void pool_free(void* block, const std::size_t size) {
    // Repeats the allocation's arithmetic, so the caller must pass the same size or the block
    // lands in the wrong class.
    const std::size_t cls = (size + k_granule - 1) / k_granule;
    if (cls == 0 || cls > k_classes) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = pool().classes[cls - 1];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
}

} // namespace engine::detail
