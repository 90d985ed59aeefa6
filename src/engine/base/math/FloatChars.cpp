#include "engine/base/math/FloatChars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <version>

// libstdc++ announces its floating-point overloads with this macro; libc++ 14 has none.
#if defined(__cpp_lib_to_chars)
#define TAVELORN_STD_FLOAT_CHARS 1
#else
#define TAVELORN_STD_FLOAT_CHARS 0
#endif

namespace engine {
namespace {

bool startsNumber(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template <typename T, typename Convert>
std::from_chars_result parseWith(const char* first, const char* last, T& value, Convert convert) {
    const char* digits = first;
    if (digits < last && *digits == '-') {
        ++digits;
    }
    if (digits == last || !startsNumber(*digits)) {
        return {first, std::errc::invalid_argument};
    }
    // from_chars reads no hexadecimal prefix: "0x1p3" is the number 0 followed by "x1p3".
    if (*digits == '0' && digits + 1 < last && (digits[1] == 'x' || digits[1] == 'X')) {
        value = digits == first ? T(0) : -T(0);
        return {digits + 1, std::errc()};
    }
    // The C library wants a terminated string; the text it is given may run on.
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T parsed = convert(text.c_str(), &end);
    const int error = errno;
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    // Subnormal results are numbers to from_chars; only overflow and underflow to zero are not.
    if (error == ERANGE && (std::isinf(parsed) || parsed == T(0))) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

} // namespace

std::from_chars_result FloatChars::parse(const char* first, const char* last, double& value) {
    return parseWith(first, last, value,
                     [](const char* text, char** end) { return std::strtod(text, end); });
}

std::from_chars_result FloatChars::parse(const char* first, const char* last, float& value) {
    return parseWith(first, last, value,
                     [](const char* text, char** end) { return std::strtof(text, end); });
}

std::to_chars_result FloatChars::format(char* first, char* last, double value) {
    std::string text;
    if (!std::isfinite(value)) {
        text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                 : (value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back as the same double...
        char scientific[40];
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(scientific, sizeof(scientific), "%.*e", digits - 1, value);
            if (std::strtod(scientific, nullptr) == value) {
                break;
            }
        }
        std::snprintf(scientific, sizeof(scientific), "%.*e", digits - 1, value);
        // ...written plainly or with an exponent, whichever is shorter (plainly on a tie).
        const std::string sci = scientific;
        const size_t e = sci.find('e');
        const int exponent = std::atoi(sci.c_str() + e + 1);
        const bool negative = sci[0] == '-';
        std::string figures;
        for (size_t i = negative ? 1 : 0; i < e; ++i) {
            if (sci[i] != '.') {
                figures += sci[i];
            }
        }
        std::string plain = negative ? "-" : "";
        if (exponent >= digits - 1) {
            // A whole number is written out exactly, every digit of it.
            char whole[320];
            std::snprintf(whole, sizeof(whole), "%.0f", value);
            plain = whole;
        } else if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            plain += figures.substr(0, whole) + "." + figures.substr(whole);
        } else {
            plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + figures;
        }
        text = plain.size() <= sci.size() ? plain : sci;
    }
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc()};
}

std::from_chars_result FloatChars::fromChars(const char* first, const char* last, double& value) {
#if TAVELORN_STD_FLOAT_CHARS
    return std::from_chars(first, last, value);
#else
    return parse(first, last, value);
#endif
}

std::from_chars_result FloatChars::fromChars(const char* first, const char* last, float& value) {
#if TAVELORN_STD_FLOAT_CHARS
    return std::from_chars(first, last, value);
#else
    return parse(first, last, value);
#endif
}

std::to_chars_result FloatChars::toChars(char* first, char* last, double value) {
#if TAVELORN_STD_FLOAT_CHARS
    return std::to_chars(first, last, value);
#else
    return format(first, last, value);
#endif
}

} // namespace engine
