/*
 * Rolls the amount of an item's bonus and words it for display. createProperty sets the type
 * before rolling, because generateProperty picks the range by the current type. getDescription
 * later finds the wording and the number of decimals by that type's code.
 */
#include "progression/Property.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/math/Random.h"
#include "progression/PropertyStrings.h"

namespace tavelorn::items {

namespace {

float clamp(float value, float lo, float hi) {
    return std::min(std::max(value, lo), hi);
}

// Points to the text instead of copying it, so the table does not depend on the strings being
// constructed first.
struct PropertyText {
    const std::string* text;
    int decimals;
};

// Indexed by the property type code.
const PropertyText property_texts[] = {
    {&strings::property_rotation, 0},       {&strings::property_sprint, 1},
    {&strings::property_adrenaline, 0},     {&strings::property_life, 0},
    {&strings::property_crash_recovery, 0}, {&strings::property_luck, 0},
    {&strings::property_magent_force, 1},   {&strings::property_glider_duration, 1},
};

} // namespace

void Property::generateProperty(float weight, int level) {
    // Level 0 would divide by zero and store inf or NaN, which no save can hold.
    const int divisor = std::max(level, 1);
    const int r = engine::Random::intRange(0, 5);
    // With weight 60, level 4 and r = 3, t is (15 - 3) / 20 = 0.6, so Rotation gets 3.0 and
    // SprintDuration 0.3. Apart from the fixed Life, the upper bound equals the factor: t above 1
    // gives the maximum, a negative t the minimum.
    const float t = (weight / static_cast<float>(divisor) - static_cast<float>(r)) / 20.0f;
    switch (propertyType) {
    case PropertyType::Rotation:
        propertyValue = clamp(5.0f * t, 1.0f, 5.0f);
        break;
    case PropertyType::SprintDuration:
        propertyValue = clamp(0.5f * t, 0.1f, 0.5f);
        break;
    case PropertyType::AdrenalineRegeneration:
        propertyValue = clamp(3.0f * t, 1.0f, 3.0f);
        break;
    case PropertyType::Life:
        propertyValue = 1.0f;
        break;
    case PropertyType::CrashRecovery:
        propertyValue = clamp(2.0f * t, 1.0f, 2.0f);
        break;
    case PropertyType::Luck:
        propertyValue = clamp(5.0f * t, 1.0f, 5.0f);
        break;
    case PropertyType::MagnetForce:
        propertyValue = clamp(0.3f * t, 0.1f, 0.3f);
        break;
    case PropertyType::GliderDuration:
        propertyValue = clamp(2.5f * t, 0.1f, 2.5f);
        break;
    }
}

void Property::createProperty(PropertyType type, float level, float weight) {
    propertyType = type;
    // Cleared so that a type without a case below ends at 0 instead of keeping the previous
    // amount.
    propertyValue = 0.0f;
    generateProperty(weight, static_cast<int>(level));
}

std::string Property::getDescription() const {
    const auto code = static_cast<int>(propertyType);
    if (code < 0 || code >= static_cast<int>(std::size(property_texts))) {
        return {};
    }
    const PropertyText& entry = property_texts[code];
    char number[64];
    // Rounds for display only: a Rotation of 2.6 reads "+3% rotation" and stays 2.6.
    std::snprintf(number, sizeof number, "%.*f", entry.decimals,
                  static_cast<double>(propertyValue));
    std::string text = "+";
    text += number;
    text += *entry.text;
    return text;
}

} // namespace tavelorn::items
