/*
 * Checks the easing curves twice: as plain functions from progress to eased progress, and through
 * the ease actions that apply them to another action. One shared table pairs each function with
 * the factory of its action, so the same list serves the end-point test and the action test. The
 * plain functions need no engine; the action tests run frames on a scene and compare the values
 * received with what the plain function gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/EngineFixture.h"
#include "engine/base/actions/ActionFloat.h"
#include "engine/base/actions/EaseBackIn.h"
#include "engine/base/actions/EaseBackInOut.h"
#include "engine/base/actions/EaseBackOut.h"
#include "engine/base/actions/EaseBounceOut.h"
#include "engine/base/actions/EaseExponentialOut.h"
#include "engine/base/actions/EaseSineIn.h"
#include "engine/base/actions/EaseSineInOut.h"
#include "engine/base/actions/EaseSineOut.h"
#include "engine/base/actions/Easing.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

// Ties a curve to its action: function is called directly, while wrap puts the matching ease
// action around a given one. A new curve added to the table is covered by both kinds of test.
struct Curve {
    const char* name;
    float (*function)(float);
    std::function<ActionInterval*(ActionInterval*)> wrap;
};

// The table is built on first use and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Curve>& curves() {
    static const std::vector<Curve> all = {
        {"sineIn", easing::sineIn, [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"sineOut", easing::sineOut, [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"sineInOut", easing::sineInOut,
         [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"exponentialOut", easing::exponentialOut,
         [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"backIn", easing::backIn, [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"backOut", easing::backOut, [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"backInOut", easing::backInOut,
         [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"bounceOut", easing::bounceOut,
         [](ActionInterval* a) { return EaseBounceOut::create(a); }},
    };
    return all;
}

// Both ends are included, so the default gives 1001 values. The cast keeps the division in
// floating point; with two integers every step but the last would be 0.
std::vector<float> sampled(float (*function)(float), int steps = 1000) {
    std::vector<float> values;
    for (int i = 0; i <= steps; ++i) {
        values.push_back(function(static_cast<float>(i) / steps));
    }
    return values;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Curve& curve : curves()) {
        EXPECT_NEAR(curve.function(0.0f), 0.0f, 1e-6f) << curve.name;
        EXPECT_NEAR(curve.function(1.0f), 1.0f, 1e-6f) << curve.name;
    }
}

TEST(EasingTest, KnownValuesInBetween) {
    struct Case {
        float (*function)(float);
        float t;
        float expected;
        const char* what;
    };
    // The exponential value is 2 to the power of -10 * 0.5, taken from 1. Bounce out at half lies
    // in its second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.015625 + 0.75.
    const std::vector<Case> cases = {
        {easing::sineInOut, 0.5f, 0.5f, "sine in-out is symmetric"},
        {easing::sineIn, 0.5f, 1.0f - std::sqrt(0.5f), "sine in at half: 1 - cos 45°"},
        {easing::sineOut, 0.5f, std::sqrt(0.5f), "sine out at half: sin 45°"},
        {easing::exponentialOut, 0.5f, 1.0f - 1.0f / 32.0f, "exponential out: 1 - 2^-5"},
        {easing::bounceOut, 1.0f / 2.75f, 1.0f, "first bounce touches the end"},
        {easing::bounceOut, 0.5f, 0.765625f, "bounce out at half"},
        {easing::backInOut, 0.5f, 0.5f, "back in-out is symmetric"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.function(c.t), c.expected, 1e-5f) << c.what;
    }
}

TEST(EasingTest, BackCurvesOvershootAndTheOthersStayWithinTheEnds) {
    struct Case {
        float (*function)(float);
        bool dipsBelowZero;
        bool risesAboveOne;
        const char* what;
    };
    const std::vector<Case> cases = {
        {easing::backIn, true, false, "backIn"},
        {easing::backOut, false, true, "backOut"},
        {easing::backInOut, true, true, "backInOut"},
        {easing::sineIn, false, false, "sineIn"},
        {easing::sineOut, false, false, "sineOut"},
        {easing::sineInOut, false, false, "sineInOut"},
        {easing::exponentialOut, false, false, "expOut"},
        {easing::bounceOut, false, false, "bounceOut"},
    };
    for (const Case& c : cases) {
        // The samples need a name of their own, because low and high below are iterators into
        // them.
        const std::vector<float> values = sampled(c.function);
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        // The margin of 0.001 keeps rounding near the ends from counting as an overshoot.
        // Comparing with the flag tests both directions: a back curve has to leave the range, the
        // others must not.
        EXPECT_EQ(*low < -1e-3f, c.dipsBelowZero) << c.what << " min " << *low;
        EXPECT_EQ(*high > 1.0f + 1e-3f, c.risesAboveOne) << c.what << " max " << *high;
    }
    const std::vector<float> backOut = sampled(easing::backOut);
    EXPECT_NEAR(*std::max_element(backOut.begin(), backOut.end()), 1.1f, 0.01f); // the usual 10 %
}

using EaseActionTest = EngineTest;

TEST_F(EaseActionTest, EaseActionsBendTheProgressButHitBothEndsExactly) {
    Scene* scene = runScene();
    for (const Curve& curve : curves()) {
        SCOPED_TRACE(curve.name);
        std::vector<float> values;
        Node* node = Node::create();
        scene->addChild(node);
        // The callback writes into a list that dies with this loop pass, so the action has to
        // finish within the 60 frames below.
        node->runAction(curve.wrap(
            ActionFloat::create(1.0f, 10.0f, 20.0f, [&](float v) { values.push_back(v); })));
        frames(60);
        ASSERT_EQ(values.size(), 60u);
        // The curve test tolerates 1e-6 at the end, but the action has to deliver its end value
        // exactly.
        EXPECT_EQ(values.back(), 20.0f);
        // Index 29 is the 30th of 60 frames, so progress is 0.5. For sineOut that gives 10 + 10 *
        // 0.7071, about 17.07.
        EXPECT_NEAR(values[29], 10.0f + 10.0f * curve.function(0.5f), 1e-3f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(EaseActionTest, AnEaseWithoutAnActionIsNotCreated) {
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
}

} // namespace
