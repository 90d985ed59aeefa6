#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// A bitmap font in the AngelCode text form (.fnt): the glyph rectangles on the page pictures,
/// their offsets and advances, and the kerning pairs. Plain data; the label draws from it.
///
/// Coordinates are as the file has them: pixels of the page, y down.
class BMFontConfiguration {
public:
    struct Glyph {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        int page = 0;
    };

    /// Reads the text of a .fnt file. `fileName` names the file in log lines. A line that cannot
    /// be read is logged and skipped; a file without a usable `common` line, page or glyph gives
    /// null (and a log line).
    static std::shared_ptr<BMFontConfiguration> parse(std::string_view text,
                                                      const std::string& fileName);

    /// The configuration for a font file found through the search paths, read once and kept for
    /// the life of the process. Null (logged) when the file is missing or unreadable. Main
    /// thread only.
    static std::shared_ptr<BMFontConfiguration> cached(const std::string& fntFile);

    /// The glyph for a code point, or null when the font lacks it.
    const Glyph* glyph(char32_t code) const;
    /// The pen adjustment between two characters; 0 for a pair the file does not list.
    int kerning(char32_t left, char32_t right) const;

    int lineHeight() const { return lineHeight_; }
    /// Distance from the top of a line to the baseline.
    int base() const { return base_; }
    int scaleW() const { return scaleW_; }
    int scaleH() const { return scaleH_; }
    /// Page picture file names by page id, as written in the file (relative to the .fnt).
    const std::vector<std::string>& pages() const { return pages_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
};

} // namespace engine
