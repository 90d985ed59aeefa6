#pragma once

#include <string>
#include <string_view>

namespace engine {

/// UTF-8 decoding for text drawing.
class Utf8 {
public:
    /// The code points of `text`. A malformed or truncated sequence, an overlong form, a
    /// surrogate or a value above U+10FFFF becomes one U+FFFD per offending byte run, so any
    /// byte string decodes.
    static std::u32string decode(std::string_view text);

    static constexpr char32_t REPLACEMENT = 0xFFFD;
};

} // namespace engine
