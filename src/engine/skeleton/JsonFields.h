#pragma once

#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

namespace engine {

/// Reads members of skeleton-document objects without ever making the JSON library throw. A member
/// that is present but of the wrong kind is logged, with the source and the caller's context, and
/// reads as the fallback; a missing member reads as the fallback silently (the format's defaults).
/// Internal to the skeleton readers.
class JsonFields {
public:
    struct Member {
        std::string name;
        const Json::Value& value;
    };

    explicit JsonFields(const std::string& source) : source_(source) {}

    /// The members of an object (in name order), or none when it is not an object.
    static std::vector<Member> members(const Json::Value& object);

    /// The member, or null when `object` is not an object or lacks it.
    static const Json::Value* member(const Json::Value& object, const char* key);
    /// The value as a finite float, or nothing.
    static std::optional<float> toFloat(const Json::Value& value);
    static std::string toString(const Json::Value& value);

    float number(const Json::Value& object, const char* key, float fallback,
                 const std::string& context) const;
    /// A string member; JSON null reads as "" (the format's "no attachment").
    std::string text(const Json::Value& object, const char* key, const std::string& fallback,
                     const std::string& context) const;

    /// Logs "<reader>: <source>, <context>: <message>".
    void complain(const std::string& context, const std::string& message) const;

    const std::string& source() const { return source_; }

private:
    const std::string& source_;
};

} // namespace engine
