/*
 * Keeps named, typed values in the order they were added and does not merge duplicates. The typed
 * getters share one backward search, while the exact-value test accepts a match at any position,
 * so it can find an older value that a getter no longer returns.
 */
#include "engine/physics/CustomProperties.h"

#include <utility>

namespace engine {

void CustomProperties::add(CustomProperty property) {
    entries_.push_back(std::move(property));
}

template <typename T>
std::optional<T> CustomProperties::last(const std::string& name) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->name == name) {
            // A null here means another type, and the search goes on to older entries: after int 3
            // and then a string under one name, getInt still gives 3.
            if (const T* value = std::get_if<T>(&it->value)) {
                return *value;
            }
        }
    }
    return std::nullopt;
}

std::optional<int> CustomProperties::getInt(const std::string& name) const {
    return last<int>(name);
}

std::optional<float> CustomProperties::getFloat(const std::string& name) const {
    return last<float>(name);
}

std::optional<std::string> CustomProperties::getString(const std::string& name) const {
    return last<std::string>(name);
}

std::optional<bool> CustomProperties::getBool(const std::string& name) const {
    return last<bool>(name);
}

std::optional<b2Vec2> CustomProperties::getVec2(const std::string& name) const {
    return last<b2Vec2>(name);
}

std::optional<CustomColor> CustomProperties::getColor(const std::string& name) const {
    return last<CustomColor>(name);
}

bool CustomProperties::contains(const std::string& name, const CustomProperty::Value& value) const {
    for (const auto& entry : entries_) {
        if (entry.name == name && entry.value == value) {
            return true;
        }
    }
    return false;
}

} // namespace engine
