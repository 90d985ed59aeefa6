// Any bytes as a .fnt file, and any text laid out with what parses: glyphs must stay inside
// their page and the layout must not fail on odd advances or kerning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/log/Log.h"
#include "engine/render/text/BMFontConfiguration.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto font = engine::BMFontConfiguration::parse(text, "fuzz.fnt");
    if (!font) {
        return 0;
    }
    const engine::TextLayout::Metrics metrics{
        [&](char32_t c) {
            const auto* glyph = font->glyph(c);
            return glyph != nullptr ? static_cast<float>(glyph->xAdvance) : 0.0f;
        },
        [&](char32_t a, char32_t b) { return static_cast<float>(font->kerning(a, b)); }};
    // The file's own bytes double as the text to lay out.
    const std::u32string codes = engine::Utf8::decode(text.substr(0, 256));
    const auto layout =
        engine::TextLayout::layout(codes, metrics, 200.0f, engine::TextHAlignment::CENTER);
    for (const auto& placed : layout.glyphs) {
        if (const auto* glyph = font->glyph(placed.code)) {
            if (font->scaleW() > 0 && glyph->x + glyph->width > font->scaleW()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
