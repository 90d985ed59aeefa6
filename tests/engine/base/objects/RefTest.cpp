/*
 * Checks when reference-counted objects die: on the last release, when the autorelease pool is
 * cleared, after a failed init, or with the last RefPtr. Two small Ref classes make this visible:
 * one adds to an int in the test when it is destroyed, the other puts a further object into the
 * pool from its destructor. The int belongs to the test, so it can be read after the object is
 * gone.
 */
#include <gtest/gtest.h>

#include "engine/base/EngineFixture.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/RefPtr.h"

namespace {

using enginetest::EngineTest;

class Counted : public engine::Ref {
public:
    explicit Counted(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Counted() override {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }
    bool init(bool succeed) { return succeed; }

private:
    // Not owned; it must outlive the object, because the destructor writes through it. Null turns
    // counting off.
    int* destroyed_;
};

// Takes over the creator's reference to next: the destructor hands it to the pool, which drops it
// later.
class Chained : public engine::Ref {
public:
    explicit Chained(engine::Ref* next) : next_(next) {}
    ~Chained() override { next_->autorelease(); }

private:
    engine::Ref* next_;
};

using RefTest = EngineTest;

TEST_F(RefTest, LastReleaseDeletesAndCountsFollowRetains) {
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RefTest, AutoreleasedObjectLivesUntilThePoolIsCleared) {
    int destroyed = 0;
    auto& pool = engine::AutoreleasePool::getInstance();
    auto* kept = new Counted(&destroyed);
    kept->autorelease();
    // The creator's reference now belongs to the pool and this adds a second, so clearing takes
    // the count from 2 to 1 and the object survives.
    kept->retain();
    auto* dropped = new Counted(&destroyed);
    dropped->autorelease();
    EXPECT_TRUE(pool.contains(dropped));

    pool.clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool.size(), 0u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefTest, ObjectsAutoreleasedWhileClearingAreReleasedInTheSameClear) {
    int destroyed = 0;
    // Enters the pool only when the Chained object dies, in the middle of the clear. A pass over
    // just the objects present at the start would leave it alive.
    auto* last = new Counted(&destroyed);
    (new Chained(last))->autorelease();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(RefTest, CreateObjectAutoreleasesOnSuccessAndDeletesOnFailedInit) {
    struct Case {
        bool initSucceeds;
        bool expectObject;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        int destroyed = 0;
        Counted* object = engine::createObjectWith(
            new Counted(&destroyed), [&](Counted& o) { return o.init(c.initSucceeds); });
        EXPECT_EQ(object != nullptr, c.expectObject);
        // A failed init must destroy the object at once, before the pool is cleared; the count of
        // 1 after the clear shows that it is not destroyed twice.
        EXPECT_EQ(destroyed, c.expectObject ? 0 : 1);
        if (object != nullptr) {
            EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(object));
        }
        engine::AutoreleasePool::getInstance().clear();
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(RefTest, RefPtrHoldsOneReferenceThroughCopiesAndMoves) {
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    {
        engine::RefPtr<Counted> first(object);
        object->release(); // the RefPtr is now the only owner
        engine::RefPtr<Counted> copy = first;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        // Moving hands over the reference held by copy, so the count stays at 2, and the end of
        // the block drops two references: those of first and moved.
        engine::RefPtr<Counted> moved = std::move(copy);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        EXPECT_FALSE(copy); // NOLINT(bugprone-use-after-move): a moved-from RefPtr is empty
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
