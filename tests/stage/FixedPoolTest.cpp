// The fixed pool behind the pooled models and halos: slots are reused, a full pool or a
// request of another size falls back to the heap (the former with a log line), and giving
// back either kind of pointer is safe.
#include "stage/FixedPool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/LogCapture.h"

namespace {

struct Pooled {
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer) noexcept;
    virtual ~Pooled() = default;
    std::uint64_t payload[4] = {};
};
using Pool = tavelorn::FixedPool<Pooled, 2>;
void* Pooled::operator new(std::size_t size) {
    return Pool::allocate(size);
}
void Pooled::operator delete(void* pointer) noexcept {
    Pool::deallocate(pointer);
}

// Bigger than its base: never fits a slot.
struct Bigger final : Pooled {
    std::uint64_t more[8] = {};
};

TEST(FixedPoolTest, SlotsAreReusedAndAFullPoolFallsBackToTheHeapWithALogLine) {
    Pool::resetCounts();
    auto* a = new Pooled();
    auto* b = new Pooled();
    EXPECT_EQ(Pool::inUse(), 2u);
    testsupport::LogCapture log;
    auto* c = new Pooled(); // every slot taken
    EXPECT_TRUE(log.contains("FixedPool: all 2 slots"));
    EXPECT_EQ(Pool::overflows(), 1u);
    EXPECT_EQ(Pool::inUse(), 2u);
    delete c;
    delete a;
    EXPECT_EQ(Pool::inUse(), 1u);
    auto* again = new Pooled();
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(a)) << "the freed slot";
    EXPECT_EQ(Pool::peak(), 2u);
    delete again;
    delete b;
    EXPECT_EQ(Pool::inUse(), 0u);
}

TEST(FixedPoolTest, ADerivedClassOfAnotherSizeTakesNoSlot) {
    Pool::resetCounts();
    Pooled* bigger = new Bigger();
    EXPECT_EQ(Pool::inUse(), 0u);
    EXPECT_EQ(Pool::overflows(), 0u);
    delete bigger;
    EXPECT_EQ(Pool::inUse(), 0u);
}

} // namespace
