#pragma once

#include <optional>
#include <string>

#include <rapidjson/document.h>

namespace engine {

/// Reads members of skeleton-document objects without ever tripping the JSON library's
/// assertions. A member that is present but of the wrong kind is logged, with the source and
/// the caller's context, and reads as the fallback; a missing member reads as the fallback
/// silently (the format's defaults). Internal to the skeleton readers.
class JsonFields {
public:
    explicit JsonFields(const std::string& source) : source_(source) {}

    /// The member, or null when `object` is not an object or lacks it.
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* key);
    /// The value as a finite float, or nothing.
    static std::optional<float> toFloat(const rapidjson::Value& value);
    static std::string toString(const rapidjson::Value& value);

    float number(const rapidjson::Value& object, const char* key, float fallback,
                 const std::string& context) const;
    /// A string member; JSON null reads as "" (the format's "no attachment").
    std::string text(const rapidjson::Value& object, const char* key, const std::string& fallback,
                     const std::string& context) const;

    /// Logs "<reader>: <source>, <context>: <message>".
    void complain(const std::string& context, const std::string& message) const;

    const std::string& source() const { return source_; }

private:
    const std::string& source_;
};

} // namespace engine
