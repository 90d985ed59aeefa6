/*
 * Decodes the value encodings of a scene's JSON tree into numbers, vectors, colours and custom
 * properties. The read functions convert one value into an out parameter and report success,
 * leaving the parameter alone on failure; the getters for single values look a key up through
 * member() and return the fallback for a missing or unreadable one. No state is kept between
 * calls. Range checks are left to the caller, because a decoded float may be infinite or NaN.
 */
#include "engine/physics/SceneJson.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::scenejson {

namespace {

bool hexDigit(char c, uint32_t& out) {
    if (c >= '0' && c <= '9') {
        out = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
        out = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
        out = static_cast<uint32_t>(c - 'A' + 10);
    } else {
        return false;
    }
    return true;
}

// Each digit shifts in 4 bits, highest first, so exactly 8 digits fill the 32 bits: "3f800000"
// gives 1.0. A shorter text or a prefix such as 0x is refused, but bit patterns for infinity and
// NaN pass.
bool readHexFloat(const std::string& text, float& out) {
    if (text.size() != 8) {
        return false;
    }
    uint32_t bits = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (!hexDigit(c, digit)) {
            return false;
        }
        bits = (bits << 4) | digit;
    }
    static_assert(sizeof(float) == sizeof(uint32_t));
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

// Booleans count as 1 and 0, and fractions are cut towards zero, so 2.9 gives 2. NaN and
// out-of-range numbers must be refused before the cast, which is undefined for them.
bool readInt(const Json::Value& value, int& out) {
    if (value.isBool()) {
        out = value.asBool() ? 1 : 0;
        return true;
    }
    if (!value.isNumeric()) {
        return false;
    }
    // asInt() throws outside the int range, so go through double and check first.
    const double number = value.asDouble();
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool readColor(const Json::Value& value, CustomColor& out) {
    if (!value.isArray() || value.size() < 3) {
        return false;
    }
    // Alpha starts opaque, so three elements are enough, and elements after the fourth are
    // ignored. Channels are clamped rather than refused: [300, -5, 16] becomes 255, 0, 16, 255.
    uint8_t channels[4] = {0, 0, 0, 255};
    for (Json::ArrayIndex i = 0; i < value.size() && i < 4; ++i) {
        int channel = 0;
        if (!readInt(value[i], channel)) {
            return false;
        }
        channels[i] = static_cast<uint8_t>(channel < 0 ? 0 : (channel > 255 ? 255 : channel));
    }
    out = CustomColor{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

// The result points into the caller's tree, so it is valid only while that tree lives unchanged.
const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return nullptr;
    }
    return object.find(key, key + std::strlen(key));
}

bool readFloat(const Json::Value& value, float& out) {
    if (value.isNumeric()) {
        out = static_cast<float>(value.asDouble());
        return true;
    }
    if (value.isString()) {
        return readHexFloat(value.asString(), out);
    }
    return false;
}

bool readVec2(const Json::Value& value, b2Vec2& out) {
    // The number's value is not looked at: 5 gives the zero vector just as 0 does.
    if (value.isNumeric()) {
        out.SetZero();
        return true;
    }
    if (!value.isObject()) {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    const Json::Value* xs = member(value, "x");
    const Json::Value* ys = member(value, "y");
    // An absent coordinate stays 0, so {"x": 3} reads as (3, 0), but one that is present and
    // unreadable fails the whole vector.
    if ((xs && !readFloat(*xs, x)) || (ys && !readFloat(*ys, y))) {
        return false;
    }
    out.Set(x, y);
    return true;
}

float getFloat(const Json::Value& object, const char* key, float fallback) {
    const Json::Value* value = member(object, key);
    float out = fallback;
    if (value && readFloat(*value, out)) {
        return out;
    }
    return fallback;
}

int getInt(const Json::Value& object, const char* key, int fallback) {
    const Json::Value* value = member(object, key);
    int out = fallback;
    if (value && readInt(*value, out)) {
        return out;
    }
    return fallback;
}

bool getBool(const Json::Value& object, const char* key, bool fallback) {
    const Json::Value* value = member(object, key);
    if (!value) {
        return fallback;
    }
    // Numbers count as true unless zero. Strings are not interpreted, so "true" in quotes yields
    // the fallback.
    if (value->isBool()) {
        return value->asBool();
    }
    if (value->isNumeric()) {
        return value->asDouble() != 0.0;
    }
    return fallback;
}

std::string getString(const Json::Value& object, const char* key, const std::string& fallback) {
    const Json::Value* value = member(object, key);
    if (value && value->isString()) {
        return value->asString();
    }
    return fallback;
}

b2Vec2 getVec2(const Json::Value& object, const char* key, b2Vec2 fallback) {
    const Json::Value* value = member(object, key);
    b2Vec2 out = fallback;
    if (value && readVec2(*value, out)) {
        return out;
    }
    return fallback;
}

bool getVec2Array(const Json::Value& object, const char* key, std::vector<b2Vec2>& out) {
    out.clear();
    const Json::Value* arrays = member(object, key);
    if (!arrays) {
        return true;
    }
    const Json::Value* xs = member(*arrays, "x");
    const Json::Value* ys = member(*arrays, "y");
    // A longer y is accepted and its surplus ignored, since the loop runs over x; a shorter y
    // would be read past its end.
    if (!xs || !ys || !xs->isArray() || !ys->isArray() || ys->size() < xs->size()) {
        return false;
    }
    out.reserve(xs->size());
    for (Json::ArrayIndex i = 0; i < xs->size(); ++i) {
        float x = 0.0f;
        float y = 0.0f;
        if (!readFloat((*xs)[i], x) || !readFloat((*ys)[i], y)) {
            out.clear();
            return false;
        }
        out.emplace_back(x, y);
    }
    return true;
}

CustomProperties getCustomProperties(const Json::Value& object) {
    CustomProperties properties;
    const Json::Value* list = member(object, "customProperties");
    if (!list || !list->isArray()) {
        return properties;
    }
    for (const Json::Value& entry : *list) {
        const Json::Value* name = member(entry, "name");
        if (!name || !name->isString()) {
            continue;
        }
        CustomProperty property{name->asString(), 0};
        int i = 0;
        float f = 0.0f;
        b2Vec2 v;
        CustomColor color;
        // The kinds are tried in a fixed order and the first readable one wins, so an entry whose
        // "int" is text but whose "float" is 2.5 becomes a float. The pointer declared here stays
        // in scope for the whole else-if chain.
        if (const Json::Value* value = member(entry, "int"); value && readInt(*value, i)) {
            property.value = i;
        } else if (value = member(entry, "float"); value && readFloat(*value, f)) {
            property.value = f;
        } else if (value = member(entry, "string"); value && value->isString()) {
            property.value = value->asString();
        } else if (value = member(entry, "bool");
                   value && (value->isBool() || value->isNumeric())) {
            property.value = value->isBool() ? value->asBool() : value->asDouble() != 0.0;
        } else if (value = member(entry, "vec2"); value && readVec2(*value, v)) {
            property.value = v;
        } else if (value = member(entry, "color"); value && readColor(*value, color)) {
            property.value = color;
        } else {
            continue;
        }
        properties.add(std::move(property));
    }
    return properties;
}

} // namespace engine::scenejson
