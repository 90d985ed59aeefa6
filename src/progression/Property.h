#pragma once

#include <string>

#include "progression/PropertyType.h"

namespace tavelorn::items {

/// One bonus of an item: an amount for one hero attribute. A plain value, copied freely.
class Property {
public:
    Property() = default;
    Property(PropertyType type, float value) : propertyValue(value), propertyType(type) {}

    PropertyType getPropertyType() const { return propertyType; }
    void setPropertyType(PropertyType type) { propertyType = type; }
    float getPropertyValue() const { return propertyValue; }
    void setPropertyValue(float value) { propertyValue = value; }

    /// Rolls the value for the current type from an item's weight and level, with one draw of
    /// the engine's shared generator (main thread only). A level below 1 counts as 1. A type
    /// outside the table keeps its value.
    void generateProperty(float weight, int level);

    /// Sets the type, clears the value and rolls it; the level is truncated to an integer.
    void createProperty(PropertyType type, float level, float weight);

    /// "+<value><text>", e.g. "+3% rotation" or "+0.5 s sprint duration"; empty for a type
    /// outside the table.
    std::string getDescription() const;

private:
    float propertyValue = 0.0f;
    PropertyType propertyType = PropertyType::Rotation;
};

} // namespace tavelorn::items
