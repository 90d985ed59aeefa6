/*
 * Checks that the game object factory builds each listed kind with its expected type code and a
 * type name that no other listed kind has, and that it owns what it builds until it is cleared.
 * Both tests share one global factory instance, so the fixture empties it after each of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/gameobjects/DestructibleObject.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/GliderObject.h"
#include "hero/gameobjects/HeroObject.h"
#include "hero/gameobjects/KillerObstacleObject.h"
#include "hero/gameobjects/MagnetObject.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/PassableObject.h"
#include "hero/gameobjects/SensorObject.h"
#include "hero/gameobjects/SlidableKillerObstacleObject.h"
#include "hero/gameobjects/SlidableObstacleObject.h"
#include "hero/gameobjects/StaticObstacleObject.h"
#include "hero/gameobjects/TerrainObject.h"
#include "hero/gameobjects/ThunderObject.h"
#include "hero/gameobjects/TreasureObject.h"
#include "hero/gameobjects/TroyHorseObject.h"

namespace tavelorn::gameobjects {
namespace {

class GameObjectFactoryTest : public ::testing::Test {
protected:
    // The size check below expects exactly 3 objects, so anything left by an earlier test would
    // break it.
    void TearDown() override { factory().clear(); }
    static GameObjectFactory& factory() { return GameObjectFactory::instance(); }
};

// Returns the base pointer so that the different kinds fit into one vector.
template <typename T>
std::shared_ptr<GameObject> make() {
    return GameObjectFactory::instance().createGameObject<T>();
}

// Other code compares the codes, and the contact tables tell the kinds apart by name.
TEST_F(GameObjectFactoryTest, EveryKindHasItsCodeAndADistinctKey) {
    // The position in this list is the expected code: HeroObject is 0, TerrainObject 1,
    // GliderObject 16. Inserting a kind in the middle shifts the expectation for those after it.
    const std::vector<std::shared_ptr<GameObject>> kinds = {
        make<HeroObject>(),           make<TerrainObject>(),
        make<CatapultObject>(),       make<TroyHorseObject>(),
        make<ThunderObject>(),        make<ObstacleObject>(),
        make<StaticObstacleObject>(), make<SlidableObstacleObject>(),
        make<DestructibleObject>(),   make<PassableObject>(),
        make<SensorObject>(),         make<AdrenalineObject>(),
        make<KillerObstacleObject>(), make<SlidableKillerObstacleObject>(),
        make<TreasureObject>(),       make<MagnetObject>(),
        make<GliderObject>(),
    };
    std::set<std::string> keys;
    for (size_t code = 0; code < kinds.size(); ++code) {
        EXPECT_EQ(kinds[code]->getEntityType(), int(code));
        keys.insert(kinds[code]->getTypeName());
    }
    // A set drops duplicates, so two kinds sharing a name would leave 16 keys for 17 kinds.
    EXPECT_EQ(keys.size(), kinds.size());
}

// A kind of the test's own that notes when it goes.
class Noted final : public GameObject {
public:
    // The vector is borrowed and written to by the destructor, so it must outlive the object.
    Noted(std::vector<int>* gone, int id) : GameObject("Noted"), gone_(gone), id_(id) {}
    ~Noted() override { gone_->push_back(id_); }
    int getEntityType() const override { return -1; }

private:
    std::vector<int>* gone_;
    int id_;
};

TEST_F(GameObjectFactoryTest, KeepsObjectsUntilClearedThenReleasesLastFirst) {
    std::vector<int> gone;
    // A weak pointer adds no owner, so whether it expires depends on the factory alone.
    std::weak_ptr<Noted> first = factory().createGameObject<Noted>(&gone, 1);
    factory().createGameObject<Noted>(&gone, 2);
    factory().createGameObject<Noted>(&gone, 3);

    // Nobody else holds them; the registry does, and a raw pointer finds its handle again.
    ASSERT_FALSE(first.expired());
    // The handle from lock() dies with this statement; raw stays valid only because the registry
    // still owns the object.
    GameObject* raw = first.lock().get();
    EXPECT_EQ(raw->weak_from_this().lock().get(), raw);
    EXPECT_EQ(factory().size(), 3u);

    factory().clear();

    EXPECT_EQ(gone, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(factory().size(), 0u);
}

} // namespace
} // namespace tavelorn::gameobjects
