/*
 * Checks that a handle, an index paired with a generation, finds its value only while that very
 * value is in the pool. A table runs each way of getting a handle against a fresh pool, and a
 * second test watches a shared_ptr's use count to see when a removed value is let go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/HandlePool.h"

using namespace engine;

namespace {
// An incomplete type is enough, as it serves only as a template argument.
struct TestTag;
using Pool = HandlePool<int, TestTag>;
using H = Pool::HandleType;
}  // namespace

TEST(HandlePool, StaleZeroAndReusedHandles) {
    struct Case {
        const char* what;
        std::function<H(Pool&)> probe;
        std::optional<int> expected;  // empty: reads as absent
    };
    // In the reuse case add(7), remove, add(8) puts 8 in the freed slot under another generation,
    // so the first handle must read as absent and not as 8.
    const Case cases[] = {
        {"the zero handle", [](Pool&) { return H{}; }, std::nullopt},
        {"a live handle", [](Pool& p) { return p.add(7); }, 7},
        {"a removed handle", [](Pool& p) { const H h = p.add(7); p.remove(h); return h; }, std::nullopt},
        {"a stale handle whose slot was reused",
         [](Pool& p) { const H h = p.add(7); p.remove(h); p.add(8); return h; }, std::nullopt},
        {"the new handle in a reused slot", [](Pool& p) { const H h = p.add(7); p.remove(h); return p.add(8); }, 8},
        {"a later generation of a live slot", [](Pool& p) { const H h = p.add(7); return H{h.index, h.generation + 1}; },
         std::nullopt},
        {"an index past the end", [](Pool& p) { p.add(7); return H{99, 1}; }, std::nullopt},
        {"slot 0, never issued", [](Pool& p) { p.add(7); return H{0, 1}; }, std::nullopt},
        {"a neighbour of a removed slot", [](Pool& p) { const H a = p.add(1); const H b = p.add(2); p.remove(a); return b; },
         2},
    };
    for (const Case& c : cases) {
        Pool pool;
        const H h = c.probe(pool);
        const int* value = pool.get(h);
        EXPECT_EQ(value != nullptr, c.expected.has_value()) << c.what;
        EXPECT_EQ(pool.contains(h), c.expected.has_value()) << c.what;
        if (value && c.expected) {
            EXPECT_EQ(*value, *c.expected) << c.what;
        }
        if (!c.expected) {
            EXPECT_FALSE(pool.remove(h)) << c.what << ": removing it does nothing";
        }
    }
}

TEST(HandlePool, IssuedHandlesAreNeverZeroAndRemovalReleasesAtOnce) {
    HandlePool<std::shared_ptr<int>, TestTag> pool;
    auto owned = std::make_shared<int>(5);
    const H h = pool.add(owned);
    EXPECT_TRUE(static_cast<bool>(h));
    EXPECT_NE(h.index, 0u);
    // One count for the local pointer, one for the pool's copy.
    EXPECT_EQ(owned.use_count(), 2);
    EXPECT_EQ(pool.size(), 1u);
    ASSERT_TRUE(pool.remove(h));
    EXPECT_EQ(owned.use_count(), 1) << "a freed slot lets go of its value before it is reused";
    EXPECT_EQ(pool.size(), 0u);
    const H again = pool.add(std::make_shared<int>(6));
    // The freed slot is used again, so only the generation can tell the two handles apart.
    EXPECT_EQ(again.index, h.index);
    EXPECT_NE(again, h);
    int visited = 0;
    pool.forEach([&](H, const std::shared_ptr<int>& v) { visited += *v; });
    EXPECT_EQ(visited, 6);
}
