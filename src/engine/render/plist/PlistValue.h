#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// A value of a property list: nothing, a boolean, an integer, a real, a string (also dates),
/// data bytes, an array or a dictionary. Plain value.
///
/// The as... accessors convert where it makes sense, as loaders of hand-written files want:
/// numbers from numeric strings, booleans from numbers and "true"/"false"; anything else gives
/// the default (0, false, "", an empty array or dictionary).
class PlistValue {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, REAL, STRING, DATA, ARRAY, DICTIONARY };
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue>;
    using Data = std::vector<uint8_t>;

    PlistValue() = default;
    explicit PlistValue(bool value) : value_(value) {}
    explicit PlistValue(int64_t value) : value_(value) {}
    explicit PlistValue(double value) : value_(value) {}
    explicit PlistValue(std::string value) : value_(std::move(value)) {}
    explicit PlistValue(Data value) : value_(std::move(value)) {}
    explicit PlistValue(Array value) : value_(std::move(value)) {}
    explicit PlistValue(Dictionary value) : value_(std::move(value)) {}

    Type getType() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return getType() == Type::NONE; }
    bool isDictionary() const { return getType() == Type::DICTIONARY; }
    bool isArray() const { return getType() == Type::ARRAY; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    const Data& asData() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    Array& asArray();
    Dictionary& asDictionary();

    /// The member of a dictionary, or null (also when this is not a dictionary).
    const PlistValue* find(const std::string& key) const;
    /// The member, or a shared NONE value.
    const PlistValue& operator[](const std::string& key) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Data, Array, Dictionary>
        value_;
};

} // namespace engine
