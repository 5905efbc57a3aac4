#include "engine/core/block_pool.h"

#include <mutex>

namespace engine {
namespace {

constexpr std::size_t GRAIN = 16;    // blocks come in multiples of this
constexpr std::size_t CLASSES = 64;  // up to 1 KiB
constexpr std::size_t LARGEST = GRAIN * CLASSES;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
#else
constexpr bool POOLED = true;
#endif

struct FreeBlockLink {
    FreeBlockLink* next;
};

// Plain globals: they outlive every static that frees a block at exit, and the blocks on the
// lists stay reachable (leak checkers do not report them).
std::mutex g_lock;
FreeBlockLink* g_free[CLASSES] = {};

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRAIN;
}

}  // namespace

bool BlocksArePooled() {
    return POOLED;
}

void* AllocateBlock(std::size_t size) {
    if (!POOLED || size > LARGEST) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (FreeBlockLink* b = g_free[c]) {
            g_free[c] = b->next;
            return b;
        }
    }
    return ::operator new((c + 1) * GRAIN);
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!POOLED || size > LARGEST) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlockLink*>(block);
    std::lock_guard<std::mutex> hold(g_lock);
    b->next = g_free[c];
    g_free[c] = b;
}

}  // namespace engine
