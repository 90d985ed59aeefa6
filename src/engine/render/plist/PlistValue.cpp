/*
 * Converts between the alternative a property list value holds and the type a caller asks for. The
 * numeric accessors go through asDouble, except where the stored type already fits, and the
 * narrower ones saturate instead of overflowing. On a type mismatch the const container accessors
 * return shared empty objects, while the non-const ones replace the value with an empty container.
 */
#include "engine/render/plist/PlistValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/math/FloatChars.h"

namespace engine {
namespace {

// Fallbacks for accessors that return references; with static storage they outlive the call that
// hands them out.
const PlistValue::Data emptyData;
const PlistValue::Array emptyArray;
const PlistValue::Dictionary emptyDictionary;
const PlistValue noneValue;

// Reads a number from the front of the text. Where it stops is not compared with the end, so
// trailing characters do not make it fail: "12px" gives 12. Infinities and NaN are refused.
bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n')) {
        ++begin;
    }
    if (begin < end && *begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = FloatChars::fromChars(begin, end, out);
    return ec == std::errc() && ptr != begin && std::isfinite(out);
}

} // namespace

double PlistValue::asDouble() const {
    switch (getType()) {
    case Type::BOOLEAN:
        return std::get<bool>(value_) ? 1.0 : 0.0;
    case Type::INTEGER:
        return static_cast<double>(std::get<int64_t>(value_));
    case Type::REAL:
        return std::get<double>(value_);
    case Type::STRING: {
        double number = 0.0;
        return parseNumber(std::get<std::string>(value_), number) ? number : 0.0;
    }
    default:
        return 0.0;
    }
}

float PlistValue::asFloat() const {
    const double value = asDouble();
    // Out-of-range reals would be undefined as floats; they saturate instead.
    constexpr double limit = std::numeric_limits<float>::max();
    return static_cast<float>(value > limit ? limit : value < -limit ? -limit : value);
}

int64_t PlistValue::asInt64() const {
    // Skips the detour through double, which is exact only up to 2^53: 9007199254740993 would come
    // back as 9007199254740992.
    if (getType() == Type::INTEGER) {
        return std::get<int64_t>(value_);
    }
    const double value = asDouble();
    // Just below 2^63 (about 9.223e18), so a real such as 1e30 becomes 9200000000000000000 instead
    // of overflowing the cast.
    constexpr double limit = 9.2e18;
    return static_cast<int64_t>(value > limit ? limit : value < -limit ? -limit : value);
}

int PlistValue::asInt() const {
    const int64_t value = asInt64();
    constexpr int64_t high = std::numeric_limits<int>::max();
    constexpr int64_t low = std::numeric_limits<int>::min();
    return static_cast<int>(value > high ? high : value < low ? low : value);
}

// A string outside the six listed spellings is judged as a number: "1" is true, "0" is false, and
// "TRUE" is false because it does not parse.
bool PlistValue::asBool() const {
    if (getType() == Type::BOOLEAN) {
        return std::get<bool>(value_);
    }
    if (getType() == Type::STRING) {
        const std::string& text = std::get<std::string>(value_);
        if (text == "true" || text == "YES" || text == "yes") {
            return true;
        }
        if (text == "false" || text == "NO" || text == "no") {
            return false;
        }
    }
    return asDouble() != 0.0;
}

std::string PlistValue::asString() const {
    switch (getType()) {
    case Type::STRING:
        return std::get<std::string>(value_);
    case Type::BOOLEAN:
        return std::get<bool>(value_) ? "true" : "false";
    case Type::INTEGER:
        return std::to_string(std::get<int64_t>(value_));
    case Type::REAL: {
        char buffer[32];
        auto [ptr, ec] =
            FloatChars::toChars(buffer, buffer + sizeof(buffer), std::get<double>(value_));
        // toChars writes no terminator, so the string is built from the range up to ptr.
        return ec == std::errc() ? std::string(buffer, ptr) : std::string();
    }
    default:
        return {};
    }
}

const PlistValue::Data& PlistValue::asData() const {
    return getType() == Type::DATA ? std::get<Data>(value_) : emptyData;
}

const PlistValue::Array& PlistValue::asArray() const {
    return getType() == Type::ARRAY ? std::get<Array>(value_) : emptyArray;
}

const PlistValue::Dictionary& PlistValue::asDictionary() const {
    return getType() == Type::DICTIONARY ? std::get<Dictionary>(value_) : emptyDictionary;
}

// Discards whatever other type was stored, so calling this on a non-const value can change it even
// when the caller only means to read.
PlistValue::Array& PlistValue::asArray() {
    if (getType() != Type::ARRAY) {
        value_ = Array();
    }
    return std::get<Array>(value_);
}

PlistValue::Dictionary& PlistValue::asDictionary() {
    if (getType() != Type::DICTIONARY) {
        value_ = Dictionary();
    }
    return std::get<Dictionary>(value_);
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (getType() != Type::DICTIONARY) {
        return nullptr;
    }
    const Dictionary& dictionary = std::get<Dictionary>(value_);
    auto it = dictionary.find(key);
    return it != dictionary.end() ? &it->second : nullptr;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* value = find(key);
    // The shared NONE value lets lookups be chained, as in root["a"]["b"], without a null check at
    // each level.
    return value != nullptr ? *value : noneValue;
}

} // namespace engine
