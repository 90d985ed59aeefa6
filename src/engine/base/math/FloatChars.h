#pragma once

#include <charconv>

namespace engine {

/// Reads and writes floating-point numbers the way std::from_chars and std::to_chars do (no
/// locale, no leading spaces or '+', the shortest text that reads back the same), also where the
/// standard library lacks their floating-point overloads, as Emscripten's libc++ 14 does.
class FloatChars {
public:
    static std::from_chars_result fromChars(const char* first, const char* last, double& value);
    static std::from_chars_result fromChars(const char* first, const char* last, float& value);
    static std::to_chars_result toChars(char* first, char* last, double value);

    /// The stand-ins built on the C library, used where the standard overloads are missing;
    /// public so that tests hold them to the standard library's results where it has them.
    static std::from_chars_result parse(const char* first, const char* last, double& value);
    static std::from_chars_result parse(const char* first, const char* last, float& value);
    static std::to_chars_result format(char* first, char* last, double value);
};

} // namespace engine
