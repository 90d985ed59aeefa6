/*
 * Reads the text form of a bitmap font into glyph, page and kerning tables and answers lookups
 * from them. Parsing goes line by line: each line is split into a tag and fields that are views
 * into the text, its numbers are checked against fixed bounds, and a bad line is skipped. Checks
 * that need the whole file, such as whether a glyph lies on a known page, wait until the last line
 * has been read. Fonts that pass are shared through a process-wide cache keyed by resolved path.
 */
#include "engine/render/text/BMFontConfiguration.h"

#include <charconv>
#include <map>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

// Generous bounds that no real font reaches; past them a file is hostile or corrupt.
constexpr int MAX_PAGES = 256;
// Bounding each coordinate to 32768 also keeps later sums such as x + width at 65536 or less, far
// from int overflow.
constexpr int MAX_COORDINATE = 1 << 15;
// Caps the glyph table and the kerning table separately, at 65536 entries each; once a table is
// full, further lines for it are ignored without a log line.
constexpr size_t MAX_GLYPHS = 1 << 16;

using Fields = std::map<std::string_view, std::string_view, std::less<>>;

// Splits `tag key=value key="quoted value" ...`; false when a quote is not closed.
bool splitLine(std::string_view line, std::string_view& tag, Fields& fields) {
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpaces();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        ++i;
    }
    tag = line.substr(start, i - start);
    while (true) {
        skipSpaces();
        if (i >= line.size()) {
            return true;
        }
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        const std::string_view key = line.substr(start, i - start);
        // A bare word is kept as a key with an empty value, which intField then reports as
        // malformed rather than absent.
        if (i >= line.size() || line[i] != '=') {
            fields[key] = {};
            continue;
        }
        ++i;
        if (i < line.size() && line[i] == '"') {
            // Quotes let a value hold spaces. In file="a b.png" the opening quote is at 5 and the
            // closing one at 13, so the value is the 7 characters from 6, and scanning resumes at
            // 14.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            fields[key] = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            fields[key] = line.substr(start, i - start);
        }
    }
}

// Reads an integer field; absent fields give `fallback`, malformed ones false.
bool intField(const Fields& fields, std::string_view key, int& out, int fallback = 0) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        out = fallback;
        return true;
    }
    const std::string_view text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12a" stops at the a and is refused, as are an empty value
    // and a number too large for int.
    return error == std::errc() && end == text.data() + text.size();
}

bool inRange(int value, int lo, int hi) {
    return value >= lo && value <= hi;
}

// Packs an ordered pair into one key, left in the high 32 bits: 65 and 86 give 65 * 2^32 + 86,
// which differs from the key for 86 and 65.
uint64_t pairKey(char32_t left, char32_t right) {
    return (static_cast<uint64_t>(left) << 32) | static_cast<uint64_t>(right);
}

} // namespace

// Damage to single lines is tolerated; null is returned only when no usable common line, page 0 or
// glyph is left at the end.
std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(std::string_view text,
                                                                const std::string& fileName) {
    auto font = std::make_shared<BMFontConfiguration>();
    bool haveCommon = false;
    int lineNumber = 0;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            // The last line may lack a newline; begin then becomes size + 1, which ends the loop.
            end = text.size();
        }
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++lineNumber;

        std::string_view tag;
        Fields fields;
        if (!splitLine(line, tag, fields)) {
            log("BMFont %s:%d: unclosed quote, line skipped", fileName.c_str(), lineNumber);
            continue;
        }
        bool ok = true;
        if (tag == "common") {
            ok = intField(fields, "lineHeight", font->lineHeight_) &&
                 intField(fields, "base", font->base_) &&
                 intField(fields, "scaleW", font->scaleW_) &&
                 intField(fields, "scaleH", font->scaleH_) &&
                 inRange(font->lineHeight_, 1, MAX_COORDINATE) &&
                 inRange(font->base_, 0, MAX_COORDINATE) &&
                 inRange(font->scaleW_, 0, MAX_COORDINATE) &&
                 inRange(font->scaleH_, 0, MAX_COORDINATE);
            // With several common lines the last one decides, so a malformed one after a good one
            // makes the font unusable.
            haveCommon = ok;
        } else if (tag == "page") {
            int id = 0;
            const auto file = fields.find("file");
            ok = intField(fields, "id", id) && inRange(id, 0, MAX_PAGES - 1) &&
                 file != fields.end() && !file->second.empty();
            if (ok) {
                // Pages may come in any order. If id 2 arrives first, the list grows to three with
                // 0 and 1 empty, and an empty name marks a page not given. The range check on id
                // keeps the list to 256 entries.
                if (font->pages_.size() <= static_cast<size_t>(id)) {
                    font->pages_.resize(id + 1);
                }
                // Copied into a string because the field is a view into the text, which the font
                // may outlive.
                font->pages_[id] = std::string(file->second);
            }
        } else if (tag == "char") {
            int id = 0;
            Glyph g;
            // Absent fields read as 0, so a line without a page puts its glyph on page 0. Offsets
            // and the advance may be negative; position and size may not.
            ok = intField(fields, "id", id) && intField(fields, "x", g.x) &&
                 intField(fields, "y", g.y) && intField(fields, "width", g.width) &&
                 intField(fields, "height", g.height) && intField(fields, "xoffset", g.xOffset) &&
                 intField(fields, "yoffset", g.yOffset) &&
                 intField(fields, "xadvance", g.xAdvance) && intField(fields, "page", g.page) &&
                 inRange(id, 0, 0x10FFFF) && inRange(g.x, 0, MAX_COORDINATE) &&
                 inRange(g.y, 0, MAX_COORDINATE) && inRange(g.width, 0, MAX_COORDINATE) &&
                 inRange(g.height, 0, MAX_COORDINATE) &&
                 inRange(g.xOffset, -MAX_COORDINATE, MAX_COORDINATE) &&
                 inRange(g.yOffset, -MAX_COORDINATE, MAX_COORDINATE) &&
                 inRange(g.xAdvance, -MAX_COORDINATE, MAX_COORDINATE) &&
                 inRange(g.page, 0, MAX_PAGES - 1);
            if (ok && font->glyphs_.size() < MAX_GLYPHS) {
                // A repeated code point replaces the earlier glyph, just as a repeated pair does
                // for kernings.
                font->glyphs_[static_cast<char32_t>(id)] = g;
            }
        } else if (tag == "kerning") {
            int first = 0;
            int second = 0;
            int amount = 0;
            ok = intField(fields, "first", first) && intField(fields, "second", second) &&
                 intField(fields, "amount", amount) && inRange(first, 0, 0x10FFFF) &&
                 inRange(second, 0, 0x10FFFF) && inRange(amount, -MAX_COORDINATE, MAX_COORDINATE);
            if (ok && font->kernings_.size() < MAX_GLYPHS) {
                font->kernings_[pairKey(first, second)] = amount;
            }
        }
        // info, chars, kernings and unknown tags carry nothing the label needs.
        if (!ok) {
            log("BMFont %s:%d: malformed '%.*s' line skipped", fileName.c_str(), lineNumber,
                static_cast<int>(tag.size()), tag.data());
        }
    }

    if (!haveCommon) {
        log("BMFont %s: no valid 'common' line", fileName.c_str());
        return nullptr;
    }
    if (font->pages_.empty() || font->pages_[0].empty()) {
        log("BMFont %s: no page 0", fileName.c_str());
        return nullptr;
    }
    // This has to wait for the end, since page and common lines may follow the glyphs that depend
    // on them.
    for (auto it = font->glyphs_.begin(); it != font->glyphs_.end();) {
        const Glyph& g = it->second;
        const bool onPage =
            static_cast<size_t>(g.page) < font->pages_.size() && !font->pages_[g.page].empty();
        // A scale of 0, also the value when the field is absent, means the page size is unknown
        // and turns off the check on that axis. With scaleW 256, a glyph at x 250 and width 10
        // ends at 260 and is dropped.
        const bool inside = (font->scaleW_ == 0 || g.x + g.width <= font->scaleW_) &&
                            (font->scaleH_ == 0 || g.y + g.height <= font->scaleH_);
        if (!onPage || !inside) {
            log("BMFont %s: glyph %u lies outside its page, dropped", fileName.c_str(),
                static_cast<unsigned>(it->first));
            // erase returns the next element; stepping the erased iterator would be undefined.
            it = font->glyphs_.erase(it);
        } else {
            ++it;
        }
    }
    if (font->glyphs_.empty()) {
        log("BMFont %s: no glyphs", fileName.c_str());
        return nullptr;
    }
    return font;
}

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::cached(const std::string& fntFile) {
    static std::map<std::string, std::shared_ptr<BMFontConfiguration>> cache;
    // Keying by resolved path lets different names for the same file share one font.
    const std::string path = FileUtils::getInstance().fullPathForFilename(fntFile);
    if (path.empty()) {
        return nullptr;
    }
    if (const auto found = cache.find(path); found != cache.end()) {
        return found->second;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    std::shared_ptr<BMFontConfiguration> font = parse(text, fntFile);
    // Failures are not stored, so the next request reads and parses the file again.
    if (font) {
        cache[path] = font;
    }
    return font;
}

// The pointer refers into the font's own table, so it is valid only while the font is alive.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t code) const {
    const auto found = glyphs_.find(code);
    return found == glyphs_.end() ? nullptr : &found->second;
}

int BMFontConfiguration::kerning(char32_t left, char32_t right) const {
    const auto found = kernings_.find(pairKey(left, right));
    return found == kernings_.end() ? 0 : found->second;
}

} // namespace engine
