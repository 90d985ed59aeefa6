#include "engine/skeleton/JsonFields.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

const rapidjson::Value* JsonFields::member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::optional<float> JsonFields::toFloat(const rapidjson::Value& value) {
    if (!value.IsNumber()) {
        return std::nullopt;
    }
    const double number = value.GetDouble();
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return float(number);
}

std::string JsonFields::toString(const rapidjson::Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength())
                            : std::string();
}

float JsonFields::number(const rapidjson::Value& object, const char* key, float fallback,
                         const std::string& context) const {
    const rapidjson::Value* value = member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (const std::optional<float> number = toFloat(*value)) {
        return *number;
    }
    complain(context, std::string("\"") + key + "\" is not a finite number, using the default");
    return fallback;
}

std::string JsonFields::text(const rapidjson::Value& object, const char* key,
                             const std::string& fallback, const std::string& context) const {
    const rapidjson::Value* value = member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->IsNull()) {
        return {};
    }
    if (!value->IsString()) {
        complain(context, std::string("\"") + key + "\" is not a string, using the default");
        return fallback;
    }
    return toString(*value);
}

void JsonFields::complain(const std::string& context, const std::string& message) const {
    log("SkeletonJsonReader: %s, %s: %s", source_.c_str(), context.c_str(), message.c_str());
}

} // namespace engine
