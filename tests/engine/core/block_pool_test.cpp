#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Blocks of every size alive at once never overlap, keep what was written in them, and are
// aligned for any ordinary type; a freed block is handed out again for the same size.
TEST(BlockPoolTest, LiveBlocksAreDistinctAndFreedOnesComeBack) {
    struct Live {
        unsigned char* p;
        std::size_t size;
    };
    std::vector<Live> live;
    for (std::size_t size : {1u, 15u, 16u, 17u, 64u, 200u, 1024u, 1025u, 5000u})
        for (int copy = 0; copy < 3; ++copy) {
            auto* p = static_cast<unsigned char*>(engine::AllocateBlock(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, static_cast<int>(live.size() & 0xff), size);
            live.push_back({p, size});
        }
    for (size_t i = 0; i < live.size(); ++i)
        for (std::size_t b = 0; b < live[i].size; ++b)
            ASSERT_EQ(live[i].p[b], static_cast<unsigned char>(i & 0xff)) << "block " << i;
    for (const Live& l : live) engine::FreeBlock(l.p, l.size);

    // Sanitizer builds hand blocks straight to the heap, where reuse is not promised.
    if (engine::BlocksArePooled()) {
        void* a = engine::AllocateBlock(100);
        engine::FreeBlock(a, 100);
        EXPECT_EQ(engine::AllocateBlock(112), a);  // the same class of sizes
        engine::FreeBlock(a, 112);
    }
}

TEST(BlockPoolTest, SharedObjectsThroughTheAllocator) {
    struct Counted {
        explicit Counted(int* alive) : alive(alive) { ++*alive; }
        ~Counted() { --*alive; }
        int* alive;
        double payload[5] = {1, 2, 3, 4, 5};
    };
    int alive = 0;
    {
        std::vector<std::shared_ptr<Counted>> objects;
        for (int i = 0; i < 50; ++i)
            objects.push_back(
                std::allocate_shared<Counted>(engine::BlockAllocator<Counted>(), &alive));
        EXPECT_EQ(alive, 50);
        objects.erase(objects.begin(), objects.begin() + 25);
        EXPECT_EQ(alive, 25);
        for (int i = 0; i < 25; ++i)
            objects.push_back(
                std::allocate_shared<Counted>(engine::BlockAllocator<Counted>(), &alive));
        for (const auto& o : objects) EXPECT_DOUBLE_EQ(o->payload[4], 5.0);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
