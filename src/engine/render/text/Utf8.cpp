/*
 * Decodes UTF-8 in one forward pass: the lead byte gives the length, continuation bytes add six
 * bits each, and the finished value is checked before it is stored.
 */
#include "engine/render/text/Utf8.h"

#include <cstdint>

namespace engine {

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            // The minimum is the smallest value that needs this length; anything lower is an
            // overlong form.
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        }
        int taken = 1;
        bool valid = length > 0;
        for (; valid && taken < length; ++taken) {
            if (i + taken >= text.size() ||
                (static_cast<uint8_t>(text[i + taken]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // E2 82 AC builds up as 0x2, 0x82 and 0x20AC.
            value = (value << 6) | (static_cast<uint8_t>(text[i + taken]) & 0x3F);
        }
        if (valid &&
            (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
            valid = false;
        }
        out.push_back(valid ? value : REPLACEMENT);
        // The byte that broke a sequence is not counted in taken and is read again as a lead: C3
        // 41 gives U+FFFD and then 'A'.
        i += taken;
    }
    return out;
}

} // namespace engine
