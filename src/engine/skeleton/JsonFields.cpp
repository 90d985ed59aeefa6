/*
 * Looks up members of parsed JSON objects and converts them without calling an accessor on a value
 * of the wrong kind. The static helpers report failure through their result, while number() and
 * text() build on them, log a bad value through complain() and return the fallback. The source
 * name is held by reference, so its string must outlive the reader.
 */
#include "engine/skeleton/JsonFields.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/log/Log.h"

namespace engine {

const Json::Value* JsonFields::member(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return nullptr;
    }
    return object.find(key, key + std::strlen(key));
}

std::vector<JsonFields::Member> JsonFields::members(const Json::Value& object) {
    std::vector<Member> out;
    if (object.isObject()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Each entry refers to the value inside the object, so the list must not outlive it.
            out.push_back({it.name(), *it});
        }
    }
    return out;
}

std::optional<float> JsonFields::toFloat(const Json::Value& value) {
    // isDouble() holds for every number, integer or not; asDouble() throws on anything else.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.asDouble();
    // The range is tested before narrowing, because converting a double beyond float's range is
    // undefined; 1e39 is refused here.
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return float(number);
}

std::string JsonFields::toString(const Json::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

float JsonFields::number(const Json::Value& object, const char* key, float fallback,
                         const std::string& context) const {
    const Json::Value* value = member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (const std::optional<float> number = toFloat(*value)) {
        return *number;
    }
    complain(context, std::string("\"") + key + "\" is not a finite number, using the default");
    return fallback;
}

std::string JsonFields::text(const Json::Value& object, const char* key,
                             const std::string& fallback, const std::string& context) const {
    const Json::Value* value = member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    // Null differs from a missing member: it gives an empty string even when the fallback is not
    // empty.
    if (value->isNull()) {
        return {};
    }
    if (!value->isString()) {
        complain(context, std::string("\"") + key + "\" is not a string, using the default");
        return fallback;
    }
    return toString(*value);
}

void JsonFields::complain(const std::string& context, const std::string& message) const {
    log("SkeletonJsonReader: %s, %s: %s", source_.c_str(), context.c_str(), message.c_str());
}

} // namespace engine
