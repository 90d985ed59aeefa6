/*
 * Turns XML property lists into PlistValue trees, and geometry strings into vectors, sizes and
 * rectangles. loadFile finds and reads a file and hands the text to parse, which lets tinyxml2
 * build a document and has a Reader walk it recursively from the first element under the root. The
 * tree grows in a local value and is moved to the caller only after the whole walk succeeds. The
 * geometry functions are independent of that and rest on parsePair, which consumes its text from
 * the front so the caller can continue behind the pair.
 */
#include "engine/render/plist/PropertyList.h"

#include <tinyxml2.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/log/Log.h"
#include "engine/base/math/FloatChars.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// State of one parse: the error text is filled while readValue recurses and is read by parse
// afterwards. The name is borrowed by reference, so a Reader must not outlive the string it was
// given.
struct Reader {
    const std::string& name;
    std::string error;

    // Returns false so that callers can write "return fail(...)". Only the first message is kept,
    // which is the one raised where the problem was found.
    bool fail(const XMLElement* at, const std::string& what) {
        if (error.empty()) {
            error = what + (at != nullptr ? " at line " + std::to_string(at->GetLineNum()) : "");
        }
        return false;
    }

    static std::string textOf(const XMLElement* element) {
        // GetText gives null for an element without leading text, so an empty string element
        // becomes "" and an empty integer element fails to parse.
        const char* text = element->GetText();
        return text != nullptr ? text : "";
    }

    // Accepts a decimal integer that fills the whole text apart from surrounding whitespace.
    // "12.5" fails because parsing stops at the dot, and 9223372036854775808 fails because it is
    // one above the int64_t range.
    static bool parseInteger(const std::string& text, int64_t& out) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        // from_chars skips neither leading whitespace nor a plus sign, so both are removed by
        // hand. The cast matters because isspace is undefined for negative char values.
        while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) {
            ++begin;
        }
        while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) {
            --end;
        }
        if (begin < end && *begin == '+') {
            ++begin;
        }
        auto [ptr, ec] = std::from_chars(begin, end, out);
        return ec == std::errc() && ptr == end && ptr != begin;
    }

    // Follows the rules of parseInteger for reals, and also refuses infinities and NaN. Unlike the
    // string conversion in PlistValue, it requires the number to reach the end of the trimmed
    // text.
    static bool parseReal(const std::string& text, double& out) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) {
            ++begin;
        }
        while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) {
            --end;
        }
        if (begin < end && *begin == '+') {
            ++begin;
        }
        auto [ptr, ec] = FloatChars::fromChars(begin, end, out);
        return ec == std::errc() && ptr == end && ptr != begin && std::isfinite(out);
    }

    // Collects six bits per character and emits a byte whenever eight are available. For "TQ==", T
    // is 19 and Q is 16, giving 19 * 64 + 16 = 1232 in twelve bits; shifting out the lower four
    // leaves 77, the single output byte. Bits left over at the end are dropped, and whitespace is
    // skipped so wrapped data can be read.
    static bool decodeBase64(const std::string& text, PlistValue::Data& out) {
        uint32_t buffer = 0;
        int bits = 0;
        bool padding = false;
        for (const char c : text) {
            int value = -1;
            if (c >= 'A' && c <= 'Z') {
                value = c - 'A';
            } else if (c >= 'a' && c <= 'z') {
                value = c - 'a' + 26;
            } else if (c >= '0' && c <= '9') {
                value = c - '0' + 52;
            } else if (c == '+') {
                value = 62;
            } else if (c == '/') {
                value = 63;
            } else if (c == '=') {
                padding = true;
                continue;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                continue;
            } else {
                return false;
            }
            if (padding) {
                return false; // data after the padding
            }
            // At most six unread bits remain from earlier characters, so twelve are needed at
            // once. Older bits that shift out of the unsigned buffer have already been emitted.
            buffer = (buffer << 6) | static_cast<uint32_t>(value);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
            }
        }
        return true;
    }

    // Converts one element and, for containers, its children. `out` is assigned only once the
    // value is complete, so a failure deeper down leaves no partial container in it.
    bool readValue(const XMLElement* element, PlistValue& out, int depth) {
        // The value under the root has depth 0, so depth 64 is still read and 65 fails. This
        // bounds the recursion, and with it the stack a deeply nested file can use.
        if (depth > PropertyList::MAX_DEPTH) {
            return fail(element, "nesting deeper than " + std::to_string(PropertyList::MAX_DEPTH));
        }
        const char* tag = element->Name();
        if (std::strcmp(tag, "dict") == 0) {
            PlistValue::Dictionary dictionary;
            // Children come in pairs of key and value. The loop header has no step because the
            // body moves on from the value, not from the key.
            for (const XMLElement* key = element->FirstChildElement(); key != nullptr;) {
                if (std::strcmp(key->Name(), "key") != 0) {
                    return fail(key, std::string("<") + key->Name() + "> where a key was expected");
                }
                const XMLElement* value = key->NextSiblingElement();
                if (value == nullptr) {
                    return fail(key, "key \"" + textOf(key) + "\" without a value");
                }
                PlistValue member;
                if (!readValue(value, member, depth + 1)) {
                    return false;
                }
                // Assignment through operator[] means that the last of several equal keys wins.
                dictionary[textOf(key)] = std::move(member);
                key = value->NextSiblingElement();
            }
            out = PlistValue(std::move(dictionary));
        } else if (std::strcmp(tag, "array") == 0) {
            PlistValue::Array array;
            for (const XMLElement* item = element->FirstChildElement(); item != nullptr;
                 item = item->NextSiblingElement()) {
                // The item is read directly into its slot. The reference from back() stays valid
                // during the recursion because nested calls do not touch this array.
                array.emplace_back();
                if (!readValue(item, array.back(), depth + 1)) {
                    return false;
                }
            }
            out = PlistValue(std::move(array));
        } else if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0) {
            // Dates are not interpreted; their text is stored as a string.
            out = PlistValue(textOf(element));
        } else if (std::strcmp(tag, "integer") == 0) {
            int64_t number = 0;
            if (!parseInteger(textOf(element), number)) {
                return fail(element, "bad integer \"" + textOf(element) + "\"");
            }
            out = PlistValue(number);
        } else if (std::strcmp(tag, "real") == 0) {
            double number = 0.0;
            if (!parseReal(textOf(element), number)) {
                return fail(element, "bad real \"" + textOf(element) + "\"");
            }
            out = PlistValue(number);
        } else if (std::strcmp(tag, "true") == 0) {
            out = PlistValue(true);
        } else if (std::strcmp(tag, "false") == 0) {
            out = PlistValue(false);
        } else if (std::strcmp(tag, "data") == 0) {
            PlistValue::Data data;
            if (!decodeBase64(textOf(element), data)) {
                return fail(element, "bad base64 data");
            }
            out = PlistValue(std::move(data));
        } else {
            return fail(element, std::string("unknown element <") + tag + ">");
        }
        return true;
    }
};

// For "{1, 2},{3,4}" it returns 1 and 2 and leaves ",{3,4}". On failure the text may already be
// partly consumed, so a caller cannot retry from the same view.
std::optional<std::pair<float, float>> parsePair(std::string_view& text) {
    // "{a,b}" with optional spaces; consumes it from the front of text.
    auto skipSpaces = [&text] {
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    };
    auto number = [&text, &skipSpaces]() -> std::optional<float> {
        skipSpaces();
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
        }
        float value = 0.0f;
        auto [ptr, ec] = FloatChars::fromChars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || ptr == text.data() || !std::isfinite(value)) {
            return std::nullopt;
        }
        text.remove_prefix(static_cast<size_t>(ptr - text.data()));
        skipSpaces();
        return value;
    };
    auto expect = [&text, &skipSpaces](char c) {
        skipSpaces();
        if (text.empty() || text.front() != c) {
            return false;
        }
        text.remove_prefix(1);
        return true;
    };
    if (!expect('{')) {
        return std::nullopt;
    }
    const auto a = number();
    if (!a || !expect(',')) {
        return std::nullopt;
    }
    const auto b = number();
    if (!b || !expect('}')) {
        return std::nullopt;
    }
    return std::make_pair(*a, *b);
}

// Takes the view by value, so skipping spaces here does not move the caller's position.
bool atEnd(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return text.empty();
}

} // namespace

bool PropertyList::loadFile(const std::string& filename, PlistValue& root) {
    // Cleared before any early return, so a missing file does not leave an earlier tree in the
    // caller's value.
    root = PlistValue();
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        log("ERROR PropertyList: \"%s\" not found", filename.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) {
        log("ERROR PropertyList: \"%s\" is empty or unreadable", path.c_str());
        return false;
    }
    return parse(text, root, path);
}

bool PropertyList::parse(std::string_view xml, PlistValue& root, const std::string& name) {
    root = PlistValue();
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("ERROR PropertyList: \"%s\" is not well-formed XML: %s", name.c_str(),
            document.ErrorStr());
        return false;
    }
    const XMLElement* plist = document.RootElement();
    if (plist == nullptr || std::strcmp(plist->Name(), "plist") != 0) {
        log("ERROR PropertyList: \"%s\" has no <plist> root", name.c_str());
        return false;
    }
    // Only the first child element is read; further siblings under the root are ignored.
    const XMLElement* value = plist->FirstChildElement();
    if (value == nullptr) {
        log("ERROR PropertyList: \"%s\" holds no value", name.c_str());
        return false;
    }
    Reader reader{name, {}};
    PlistValue parsed;
    if (!reader.readValue(value, parsed, 0)) {
        log("ERROR PropertyList: \"%s\": %s", name.c_str(), reader.error.c_str());
        return false;
    }
    root = std::move(parsed);
    return true;
}

std::optional<Vec2> PropertyList::parseVec2(std::string_view text) {
    const auto pair = parsePair(text);
    // Without the end check, "{1,2}x" would pass as a valid pair.
    if (!pair || !atEnd(text)) {
        return std::nullopt;
    }
    return Vec2(pair->first, pair->second);
}

std::optional<Size> PropertyList::parseSize(std::string_view text) {
    const auto pair = parseVec2(text);
    if (!pair) {
        return std::nullopt;
    }
    return Size(pair->x, pair->y);
}

// Peels the outer braces by hand and reads the two inner pairs with parsePair. "{{2,3},{16,8}}"
// gives origin 2,3 and size 16 by 8.
std::optional<Rect> PropertyList::parseRect(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() != '{') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const auto origin = parsePair(text);
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // A failed origin is caught here, after the spaces were skipped, together with a missing
    // comma.
    if (!origin || text.empty() || text.front() != ',') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const auto size = parsePair(text);
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // The order of the tests matters: the text must be known to be non-empty before front() is
    // called and the closing brace is cut off.
    if (!size || text.empty() || text.front() != '}' || !atEnd(text.substr(1))) {
        return std::nullopt;
    }
    return Rect(origin->first, origin->second, size->first, size->second);
}

} // namespace engine
