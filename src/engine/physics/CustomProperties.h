#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/CustomProperty.h"

namespace engine {

/// The custom properties of one scene item, in file order. Several entries may share a name;
/// the typed getters answer with the last entry of that name holding a value of that type,
/// which is how the editor's own files resolve duplicates.
class CustomProperties {
public:
    void add(CustomProperty property);

    const std::vector<CustomProperty>& all() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    std::optional<int> getInt(const std::string& name) const;
    std::optional<float> getFloat(const std::string& name) const;
    std::optional<std::string> getString(const std::string& name) const;
    std::optional<bool> getBool(const std::string& name) const;
    std::optional<b2Vec2> getVec2(const std::string& name) const;
    std::optional<CustomColor> getColor(const std::string& name) const;

    /// True when some entry has this name and exactly this value (type included).
    bool contains(const std::string& name, const CustomProperty::Value& value) const;

private:
    template <typename T>
    std::optional<T> last(const std::string& name) const;

    std::vector<CustomProperty> entries_;
};

} // namespace engine
