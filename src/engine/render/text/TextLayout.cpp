/*
 * Turns a text into positioned glyphs in two passes: LineBuilder decides which characters share a
 * line, then layout() walks the finished lines with a pen and shifts them for the alignment.
 * layout() feeds the builder one paragraph at a time, in text order, and takes the lines once at
 * the end. Both passes add up kerning and advances in the same way, so the width tested while
 * breaking is the width reported in the result.
 */
#include "engine/render/text/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Builds lines of code points; positions are computed once the lines are known.
class LineBuilder {
public:
    LineBuilder(const TextLayout::Metrics& metrics, float maxWidth)
        : metrics_(metrics), maxWidth_(maxWidth) {}

    // Opens a line even when the range is empty, so a blank paragraph still takes up a line. The
    // range is then cut into alternating runs of spaces and of other characters.
    void paragraph(const std::u32string& text, size_t begin, size_t end) {
        lines_.emplace_back();
        size_t i = begin;
        while (i < end) {
            size_t wordEnd = i;
            if (isSpace(text[i])) {
                while (wordEnd < end && isSpace(text[wordEnd])) {
                    ++wordEnd;
                }
                appendSpaces(text, i, wordEnd);
            } else {
                while (wordEnd < end && !isSpace(text[wordEnd])) {
                    ++wordEnd;
                }
                appendWord(text, i, wordEnd);
            }
            i = wordEnd;
        }
    }

    std::vector<std::u32string> take() { return std::move(lines_); }

private:
    // Kerning depends on the left neighbour, so the whole line is measured again for each
    // candidate instead of adding to a stored width.
    float widthOf(const std::u32string& line) const {
        float width = 0.0f;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0) {
                width += metrics_.kerning(line[i - 1], line[i]);
            }
            width += metrics_.advance(line[i]);
        }
        return width;
    }

    bool fits(const std::u32string& line) const {
        return maxWidth_ <= 0.0f || widthOf(line) <= maxWidth_;
    }

    // Spaces stay where the text put them, except at the start of a soft-broken line.
    void appendSpaces(const std::u32string& text, size_t begin, size_t end) {
        if (softBroken_ && lines_.back().empty()) {
            return;
        }
        // With a width limit the spaces wait here until the next word shows whether they stay on
        // this line or vanish at a break.
        pendingSpaces_ = text.substr(begin, end - begin);
        if (maxWidth_ <= 0.0f) {
            lines_.back() += pendingSpaces_;
            pendingSpaces_.clear();
        }
    }

    // With advances of 10, no kerning and a limit of 50, "ab  cdef" would measure 80, so "cdef"
    // moves to its own line of 40 and the two spaces are dropped.
    void appendWord(const std::u32string& text, size_t begin, size_t end) {
        const std::u32string word = text.substr(begin, end - begin);
        std::u32string candidate = lines_.back() + pendingSpaces_ + word;
        if (fits(candidate)) {
            lines_.back() = std::move(candidate);
            pendingSpaces_.clear();
            softBroken_ = false;
            return;
        }
        if (!lines_.back().empty()) {
            lines_.emplace_back();
            softBroken_ = true;
        } else {
            // Nothing precedes the word on this line, so waiting spaces are the paragraph's
            // indentation and are kept.
            lines_.back() += pendingSpaces_;
        }
        pendingSpaces_.clear();
        // The word starts the line; break it between characters while it overflows.
        for (char32_t c : word) {
            std::u32string next = lines_.back() + c;
            // The check for an empty line lets a character wider than the limit stand alone;
            // without it an empty line would be added before it.
            if (!lines_.back().empty() && !fits(next)) {
                lines_.emplace_back();
                softBroken_ = true;
                next = std::u32string(1, c);
            }
            lines_.back() = std::move(next);
        }
        softBroken_ = false;
    }

    const TextLayout::Metrics& metrics_;
    float maxWidth_;
    std::vector<std::u32string> lines_;
    std::u32string pendingSpaces_;
    bool softBroken_ = false;
};

} // namespace

TextLayout::Result TextLayout::layout(const std::u32string& text, const Metrics& metrics,
                                      float maxLineWidth, TextHAlignment alignment,
                                      float boxWidth) {
    LineBuilder builder(metrics, maxLineWidth);
    size_t begin = 0;
    while (true) {
        size_t end = text.find(U'\n', begin);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        builder.paragraph(text, begin, end);
        if (end == text.size()) {
            break;
        }
        // A text ending in '\n' goes round once more with an empty range, so "a\n" gives two
        // lines.
        begin = end + 1;
    }
    const std::vector<std::u32string> lines = builder.take();

    Result result;
    std::vector<std::vector<Glyph>> placed(lines.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        float pen = 0.0f;
        for (size_t i = 0; i < lines[l].size(); ++i) {
            const char32_t c = lines[l][i];
            if (i > 0) {
                pen += metrics.kerning(lines[l][i - 1], c);
            }
            placed[l].push_back({c, pen, static_cast<int>(l)});
            pen += metrics.advance(c);
        }
        result.lineWidths.push_back(pen);
    }
    // There is at least one line even for an empty text, so the iterator can be dereferenced.
    const float widest = *std::max_element(result.lineWidths.begin(), result.lineWidths.end());
    result.width = boxWidth > 0.0f ? boxWidth : widest;
    for (size_t l = 0; l < lines.size(); ++l) {
        // A line wider than the box gets a negative shift: 120 in a box of 100 starts at -10 when
        // centred and at -20 when right aligned.
        float shift = 0.0f;
        if (alignment == TextHAlignment::CENTER) {
            shift = (result.width - result.lineWidths[l]) / 2.0f;
        } else if (alignment == TextHAlignment::RIGHT) {
            shift = result.width - result.lineWidths[l];
        }
        for (Glyph glyph : placed[l]) {
            glyph.x += shift;
            result.glyphs.push_back(glyph);
        }
    }
    return result;
}

} // namespace engine
