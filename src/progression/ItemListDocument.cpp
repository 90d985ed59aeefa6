/*
 * Converts item lists to JSON text and back. Writing streams the fields straight into a buffer,
 * while reading parses the whole text first and then builds items one by one. A single repaired
 * flag is passed by reference down through the items and their properties, so one defect anywhere
 * below the list changes the final status. Damage inside an item costs as little as possible: a
 * bad member falls back to a default, and an element that is not an object is dropped.
 */
#include "progression/ItemListDocument.h"

#include <cfloat>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/log/Log.h"
#include "progression/ItemGenerator.h"

namespace tavelorn::items {

namespace {

// The writer refuses NaN and infinities and would leave a truncated document behind.
double finite(float value) {
    // A replaced value reads back as an ordinary 0, so the document still counts as sound.
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

// Doubles beyond the float range would overflow the narrowing conversion.
float narrow(double value) {
    // A stored 1e39 becomes FLT_MAX, about 3.4e38.
    if (value > static_cast<double>(FLT_MAX)) {
        return FLT_MAX;
    }
    if (value < -static_cast<double>(FLT_MAX)) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// Reads members of one object of the document; a missing or mistyped member is logged, reads as
// its default and marks the document as repaired.
class Members {
public:
    Members(const rapidjson::Value& object, const std::string& where, bool& repaired)
        : object_(object), where_(where), repaired_(repaired) {}

    int integer(const char* name) const {
        const auto it = object_.FindMember(name);
        // IsInt also rejects 5.0 and numbers outside the int range, such as 2147483648; they read
        // as 0 and are logged.
        if (it != object_.MemberEnd() && it->value.IsInt()) {
            return it->value.GetInt();
        }
        complain(name, "an integer");
        return 0;
    }

    double number(const char* name) const {
        const auto it = object_.FindMember(name);
        // Whole numbers pass too, so a weight stored as 12 reads as 12.0 without a complaint.
        if (it != object_.MemberEnd() && it->value.IsNumber()) {
            return it->value.GetDouble();
        }
        complain(name, "a number");
        return 0.0;
    }

    bool flag(const char* name) const {
        const auto it = object_.FindMember(name);
        if (it != object_.MemberEnd() && it->value.IsBool()) {
            return it->value.IsTrue();
        }
        complain(name, "true or false");
        return false;
    }

    std::string text(const char* name) const {
        const auto it = object_.FindMember(name);
        if (it != object_.MemberEnd() && it->value.IsString()) {
            // Built from pointer and length, so a name with an embedded zero character keeps its
            // full text.
            return std::string(it->value.GetString(), it->value.GetStringLength());
        }
        complain(name, "a string");
        return {};
    }

    const rapidjson::Value* array(const char* name) const {
        const auto it = object_.FindMember(name);
        if (it != object_.MemberEnd() && it->value.IsArray()) {
            // Points into the parsed document and is valid as long as that lives. An empty array
            // is a proper result; null stands for a missing or mistyped one.
            return &it->value;
        }
        complain(name, "an array");
        return nullptr;
    }

private:
    void complain(const char* name, const char* kind) const {
        engine::log("Prefs: %s: \"%s\" is missing or not %s", where_.c_str(), name, kind);
        repaired_ = true;
    }

    // References, so a reader must not outlive the JSON object, the path text or the flag it was
    // given.
    const rapidjson::Value& object_;
    const std::string& where_;
    bool& repaired_;
};

std::shared_ptr<Item> readItem(const rapidjson::Value& object, const std::string& where,
                               bool& repaired) {
    const Members members(object, where, repaired);
    std::string name = members.text("item_name");
    const bool equipped = members.flag("equipped");
    const bool owned = members.flag("owned");
    const auto type = static_cast<ItemType>(members.integer("type"));
    const auto quality = static_cast<ItemQuality>(members.integer("quality"));
    const int price = members.integer("price");
    const float weight = narrow(members.number("weight"));
    const int level = members.integer("level");
    // The constructor works out the sell price, and the icon name comes from the two codes. A
    // missing quality reads as 0, which is Sold and has no icon, so such an item gets an empty
    // image name.
    auto item = std::make_shared<Item>(type, quality, std::move(name), equipped, owned, weight,
                                       price, level, ItemGenerator::getImageName(quality, type));
    const rapidjson::Value* properties = members.array("properties");
    if (properties == nullptr) {
        // An item without a usable property list is kept, just with no properties.
        return item;
    }
    size_t index = 0;
    for (const auto& element : properties->GetArray()) {
        // The index also advances for skipped elements, so the number in the log matches the
        // position in the array, as in "shop, item 1, property 0".
        const std::string propertyWhere = where + ", property " + std::to_string(index++);
        if (!element.IsObject()) {
            engine::log("Prefs: %s is not an object, skipped", propertyWhere.c_str());
            repaired = true;
            continue;
        }
        const Members property(element, propertyWhere, repaired);
        const auto propertyType = static_cast<PropertyType>(property.integer("type"));
        // A property with a missing type or value is still added, with 0 in its place.
        item->addProperty(Property(propertyType, narrow(property.number("value"))));
    }
    return item;
}

} // namespace

std::string ItemListDocument::write(const std::vector<std::shared_ptr<Item>>& items) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("items");
    writer.StartArray();
    for (const auto& item : items) {
        // Null entries leave no trace in the output, so positions in the document can differ from
        // those in the vector.
        if (!item) {
            continue;
        }
        // Kept in a local because the getter returns a copy, and the writer needs the characters
        // to outlive the call that fetched them. The getters lock one at a time, so a caller that
        // needs the item as it was at one moment passes clones.
        const std::string name = item->getItemName();
        writer.StartObject();
        writer.Key("item_name");
        writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Key("equipped");
        writer.Bool(item->isEquipped());
        writer.Key("owned");
        writer.Bool(item->isOwned());
        writer.Key("type");
        writer.Int(static_cast<int>(item->getItemType()));
        writer.Key("quality");
        writer.Int(static_cast<int>(item->getItemQuality()));
        writer.Key("price");
        writer.Int(item->getPrice());
        writer.Key("weight");
        writer.Double(finite(item->getWeight()));
        writer.Key("level");
        writer.Int(item->getItemLevel());
        writer.Key("properties");
        writer.StartArray();
        for (const Property& property : item->getProperties()) {
            writer.StartObject();
            writer.Key("type");
            writer.Int(static_cast<int>(property.getPropertyType()));
            writer.Key("value");
            writer.Double(finite(property.getPropertyValue()));
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

ItemListDocument::Status ItemListDocument::read(const std::string& text, const std::string& source,
                                                std::vector<std::shared_ptr<Item>>& items) {
    // Cleared before parsing, so a Broken result leaves the caller with an empty list instead of
    // old contents.
    items.clear();
    rapidjson::Document document;
    // Iterative: a deeply nested document must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // Empty text ends up here as well, since JSON requires a value.
    if (document.HasParseError()) {
        engine::log("Prefs: %s is not valid JSON (%s at offset %zu), no items", source.c_str(),
                    rapidjson::GetParseError_En(document.GetParseError()),
                    document.GetErrorOffset());
        return Status::Broken;
    }
    // Looked up through a const view: the mutable iterators of this RapidJSON compare
    // ambiguously under C++20.
    const rapidjson::Value& root = document;
    const rapidjson::Value* list = nullptr;
    if (root.IsObject()) {
        const auto member = root.FindMember("items");
        if (member != root.MemberEnd() && member->value.IsArray()) {
            list = &member->value;
        }
    }
    // An "items" array with nothing in it passes this test and reads as sound with no items.
    if (list == nullptr) {
        engine::log("Prefs: %s has no \"items\" array, no items", source.c_str());
        return Status::Broken;
    }
    bool repaired = false;
    size_t index = 0;
    for (const auto& element : list->GetArray()) {
        const std::string where = source + ", item " + std::to_string(index++);
        if (!element.IsObject()) {
            engine::log("Prefs: %s is not an object, skipped", where.c_str());
            repaired = true;
            continue;
        }
        // The item is kept even when some of its members had to be replaced by defaults.
        items.push_back(readItem(element, where, repaired));
    }
    return repaired ? Status::Repaired : Status::Sound;
}

} // namespace tavelorn::items
