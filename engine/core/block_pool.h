#pragma once
// Small blocks for objects the game makes and drops at every event: tweens and their control
// blocks, routine frames. A freed block goes back on a free list of its size class and the next
// object of that size takes it, so once play has warmed up these objects cost no heap allocation.
// Blocks are never handed back to the system; the lists only grow to the most ever alive at once.
// Sanitizer builds go straight to the heap so use-after-free reports stay exact.
#include <cstddef>
#include <new>

namespace engine {

// A block of at least `size` bytes, aligned for any ordinary type. Sizes above the largest
// class go to the heap.
void* AllocateBlock(std::size_t size);
// Gives back a block from AllocateBlock with the same `size`.
void FreeBlock(void* block, std::size_t size) noexcept;
// False in sanitizer builds (GCC's or clang's), where blocks go straight to the heap so that
// the sanitizer sees every use after free.
bool BlocksArePooled();

// A standard allocator over the blocks (std::allocate_shared, containers).
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
