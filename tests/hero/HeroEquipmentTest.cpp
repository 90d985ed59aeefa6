// What the hero wears shows on both his figures, and stays on after a ride has changed the
// running figure's pose.

#include <gtest/gtest.h>

#include <memory>

#include "HeroWorld.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/states/FlyState.h"
#include "hero/states/HorseAttachableState.h"
#include "progression/Item.h"

namespace tavelorn::testing {
namespace {

class HeroEquipmentTest : public HeroWorld {
protected:
    void wearHelmet(items::ItemQuality quality) {
        auto helmet = std::make_shared<items::Item>();
        helmet->setItemType(items::ItemType::Helmet);
        helmet->setItemQuality(quality);
        equipped = {helmet};
        makeHero();
    }
};

TEST_F(HeroEquipmentTest, TheWornHelmetShowsOnBothFigures) {
    const struct {
        items::ItemQuality quality;
        const char* running;
        const char* pushing;
    } cases[] = {{items::ItemQuality::Epic, "head_epic", "head_epic"},
                 {items::ItemQuality::Rare, "head_rare", "head_rare"},
                 {items::ItemQuality::Normal, "head_common", "head_common"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.running);
        wearHelmet(c.quality);
        EXPECT_EQ(hero->getRunningSkeleton()->getAttachmentName("head_base"), c.running);
        EXPECT_EQ(hero->getPushSkeleton()->getAttachmentName("head"), c.pushing);
    }
}

TEST_F(HeroEquipmentTest, LeavingTheHorsesPoseDressesHimAgain) {
    wearHelmet(items::ItemQuality::Epic);
    engine::SkeletonNode* figure = hero->getRunningSkeleton();
    hero->getNavigationStateMachine()->forceState<HorseAttachableState>();
    ASSERT_EQ(hero->getCurrentAnimation(), kAnimationHorseRiding);
    // The riding pose keys slots of its own.
    figure->setAttachment("head_base", "head_base");
    // Thrown off into the air: the flight's first frame shows the jump.
    hero->getNavigationStateMachine()->forceState<FlyState>();
    hero->getNavigationStateMachine()->updateWithDeltaTime(1.0f / 60.0f);
    EXPECT_EQ(hero->getCurrentAnimation(), kAnimationJump);
    EXPECT_EQ(figure->getAttachmentName("head_base"), "head_epic");
}

} // namespace
} // namespace tavelorn::testing
