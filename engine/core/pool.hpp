// Small-object pools for the engine's hot allocations (components, coroutine frames). Blocks are
// rounded up to size classes and carved from 64 KiB slabs, so objects of one class made one
// after another sit next to each other in memory, and freed blocks are reused by the same class.
// One pool per thread; the engine runs on one thread, so no locks.
#pragma once

#include <cstddef>

namespace engine::detail {

void* pool_allocate(std::size_t size);
void pool_free(void* block, std::size_t size);

} // namespace engine::detail
