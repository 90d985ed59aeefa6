/*
 * Checks the display text and the random rolls of item properties. Rolls are made through
 * createProperty() and read back with getPropertyValue(). The random source is shared, so the
 * tests that compare bounds seed it first to make their draws repeatable.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/base/math/Random.h"
#include "progression/Property.h"

namespace tavelorn::items {
namespace {

TEST(Property, DescriptionRoundsToTheDecimalsOfItsType) {
    struct Case {
        PropertyType type;
        float value;
        const char* text;
    };
    // Durations and magnet force keep one decimal, the other types none. Types 8 and -1 lie
    // outside the known ones and give an empty text.
    const Case cases[] = {
        {PropertyType::Rotation, 3.4f, "+3% rotation"},
        {PropertyType::Rotation, 3.6f, "+4% rotation"},
        {PropertyType::SprintDuration, 0.46f, "+0.5 s sprint duration"},
        {PropertyType::SprintDuration, 0.1f, "+0.1 s sprint duration"},
        {PropertyType::AdrenalineRegeneration, 2.7f, "+3 adrenaline regen."},
        {PropertyType::Life, 1.0f, "+1 life"},
        {PropertyType::CrashRecovery, 1.9f, "+2 crash recovery"},
        {PropertyType::Luck, 4.6f, "+5 luck"},
        {PropertyType::MagnetForce, 0.27f, "+0.3 magnet force"},
        {PropertyType::GliderDuration, 2.5f, "+2.5 s glider duration"},
        {static_cast<PropertyType>(8), 1.0f, ""},
        {static_cast<PropertyType>(-1), 1.0f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Property(c.type, c.value).getDescription(), c.text);
    }
}

// Weight 10 at level 1 gives t = (10 - r) / 20 with r in 0..5, so t lies in [0.25, 0.5].
TEST(Property, RollsStayInsideTheirRangeForEveryDraw) {
    struct Case {
        PropertyType type;
        float lo;
        float hi;
    };
    // Rotation runs from 5 * 0.25 = 1.25 to 5 * 0.5 = 2.5. Adrenaline regeneration would start at
    // 3 * 0.25 = 0.75 but is held at 1.
    const Case cases[] = {
        {PropertyType::Rotation, 1.25f, 2.5f},
        {PropertyType::SprintDuration, 0.125f, 0.25f},
        {PropertyType::AdrenalineRegeneration, 1.0f, 1.5f},
        {PropertyType::Life, 1.0f, 1.0f},
        {PropertyType::CrashRecovery, 1.0f, 1.0f},
        {PropertyType::Luck, 1.25f, 2.5f},
        {PropertyType::MagnetForce, 0.1f, 0.15f},
        {PropertyType::GliderDuration, 0.625f, 1.25f},
    };
    engine::Random::seed(7);
    for (const Case& c : cases) {
        // Both start values lie outside the ranges, so the first draw replaces them. The extremes
        // must be reached, not merely respected, hence the many draws.
        float seenLo = 100.0f;
        float seenHi = -100.0f;
        for (int i = 0; i < 600; ++i) {
            Property property;
            property.createProperty(c.type, 1.0f, 10.0f);
            seenLo = std::min(seenLo, property.getPropertyValue());
            seenHi = std::max(seenHi, property.getPropertyValue());
        }
        EXPECT_NEAR(seenLo, c.lo, 1e-6) << static_cast<int>(c.type);
        EXPECT_NEAR(seenHi, c.hi, 1e-6) << static_cast<int>(c.type);
    }
}

TEST(Property, StrongItemsHitTheUpperClamp) {
    engine::Random::seed(8);
    const struct {
        PropertyType type;
        float hi;
    } cases[] = {{PropertyType::Rotation, 5.0f},
                 {PropertyType::SprintDuration, 0.5f},
                 {PropertyType::AdrenalineRegeneration, 3.0f},
                 {PropertyType::CrashRecovery, 2.0f},
                 {PropertyType::Luck, 5.0f},
                 {PropertyType::MagnetForce, 0.3f},
                 {PropertyType::GliderDuration, 2.5f},
                 {PropertyType::Life, 1.0f}};
    for (const auto& c : cases) {
        Property property;
        // The level comes before the weight. At weight 100, t is at least (100 - 5) / 20 = 4.75,
        // so one roll is enough to hit the clamp.
        property.createProperty(c.type, 1.0f, 100.0f);
        EXPECT_FLOAT_EQ(property.getPropertyValue(), c.hi);
    }
}

TEST(Property, LevelZeroStillRollsAFiniteValue) {
    Property property;
    // A divisor built from level 0 would be 0, and the roll must still not become infinite or NaN.
    property.createProperty(PropertyType::Luck, 0.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(property.getPropertyValue()));
}

TEST(Property, UnknownTypeKeepsItsValue) {
    Property property(static_cast<PropertyType>(9), 4.5f);
    property.generateProperty(50.0f, 3);
    EXPECT_EQ(property.getPropertyValue(), 4.5f);
}

} // namespace
} // namespace tavelorn::items
