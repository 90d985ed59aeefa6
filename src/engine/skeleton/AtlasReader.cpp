/*
 * Turns the text of an atlas into pages and the regions packed on them. splitPages() first groups
 * the lines into raw entries, then buildPage() and buildRegion() interpret and check their values.
 * Damage is contained: a bad region is dropped alone, a bad page goes with its regions, and the
 * atlas is refused only when no page is left. Unknown keys are ignored, and drops are logged with
 * the source name and line.
 */
#include "engine/skeleton/AtlasReader.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/base/log/Log.h"

namespace engine {

namespace {

// Page and region sizes beyond this are certainly broken data, and keep sums far from overflow.
constexpr int MAX_COORDINATE = 1 << 20;

// One named line with the key and value lines under it, still as text. The values keep file order,
// so when a key is repeated the later one is applied last. `line` is where the name stood and
// serves the log messages.
struct Entry {
    std::string name;
    size_t line = 0;
    std::vector<std::pair<std::string, std::string>> values;
};

struct RawPage {
    Entry header;
    std::vector<Entry> regions;
};

// Stripping "\r" lets files with Windows line ends parse the same way. Text of nothing but blanks
// gives an empty view, which splitPages() takes as a blank line.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Exactly `count` comma-separated integers within the coordinate range.
bool parseInts(std::string_view text, size_t count, int* out) {
    for (size_t i = 0; i < count; ++i) {
        const auto comma = text.find(',');
        // Every part but the last ends at the next comma, while the last takes all that remains.
        // For two numbers, "1, 2" passes, but "1,2,3" leaves "2,3" as the last part and fails.
        // Trimming is needed because from_chars does not skip leading blanks.
        const std::string_view part = trim(i + 1 < count ? text.substr(0, comma) : text);
        if (i + 1 < count && comma == std::string_view::npos) {
            return false;
        }
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be consumed, so "12px" is refused. On failure, numbers parsed
        // earlier are already in `out`, so callers must go by the return value.
        if (error != std::errc() || end != part.data() + part.size() || part.empty() ||
            value < -MAX_COORDINATE || value > MAX_COORDINATE) {
            return false;
        }
        out[i] = value;
        if (i + 1 < count) {
            text = text.substr(comma + 1);
        }
    }
    return true;
}

// Splits the text into pages of raw entries; no value is interpreted yet.
std::vector<RawPage> splitPages(std::string_view text, const std::string& sourceName) {
    std::vector<RawPage> pages;
    bool expectPage = true;
    // Points at the header or region that receives the next values. Adding to a vector may move
    // its elements, so it is set anew after each addition.
    Entry* current = nullptr;
    size_t lineNumber = 0;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const std::string_view line = trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++lineNumber;
        // A blank line closes the page: the next line without a colon names a new page rather than
        // a region.
        if (line.empty()) {
            expectPage = true;
            current = nullptr;
            continue;
        }
        const auto colon = line.find(':');
        if (expectPage) {
            // The reader goes on expecting a page name, so stray values before one are skipped
            // line by line.
            if (colon != std::string_view::npos) {
                log("AtlasReader: %s, line %zu: \"%.*s\" where a page name was expected, skipped",
                    sourceName.c_str(), lineNumber, int(line.size()), line.data());
                continue;
            }
            pages.push_back({Entry{std::string(line), lineNumber, {}}, {}});
            current = &pages.back().header;
            expectPage = false;
        } else if (colon != std::string_view::npos) {
            // Only the first colon separates, so a value may contain more. "size: 64,32" belongs
            // to the page until a region name appears, and to the latest region after that.
            current->values.emplace_back(std::string(trim(line.substr(0, colon))),
                                         std::string(trim(line.substr(colon + 1))));
        } else {
            pages.back().regions.push_back(Entry{std::string(line), lineNumber, {}});
            current = &pages.back().regions.back();
        }
    }
    return pages;
}

std::optional<AtlasPage> buildPage(const Entry& entry, const std::string& folder,
                                   const std::string& sourceName) {
    AtlasPage page;
    page.name = entry.name;
    // A folder "gfx" and a page "hero.png" give "gfx/hero.png"; an empty folder leaves the name
    // alone instead of making it an absolute path.
    page.path =
        folder.empty() || folder.back() == '/' ? folder + entry.name : folder + "/" + entry.name;
    bool sized = false;
    for (const auto& [key, value] : entry.values) {
        if (key == "size") {
            int size[2] = {0, 0};
            // Both sides must be above zero. Without a page size, the regions could not be checked
            // against the page's edges.
            sized = parseInts(value, 2, size) && size[0] > 0 && size[1] > 0;
            page.width = size[0];
            page.height = size[1];
        } else if (key == "pma") {
            page.premultipliedAlpha = equalsIgnoringCase(value, "true");
        } else if (key == "filter") {
            // "min,mag": magnification decides how the picture looks on a phone.
            const auto comma = value.find(',');
            const std::string_view mag =
                trim(comma == std::string::npos ? std::string_view(value)
                                                : std::string_view(value).substr(comma + 1));
            // "Linear,Nearest" turns linear filtering off. Any magnification name other than
            // Nearest counts as linear, and a value without a comma is taken whole.
            page.linearFilter = !equalsIgnoringCase(mag, "Nearest");
        }
    }
    if (!sized) {
        log("AtlasReader: %s, line %zu: page \"%s\" has no usable size, dropped with its regions",
            sourceName.c_str(), entry.line, entry.name.c_str());
        return std::nullopt;
    }
    return page;
}

std::optional<AtlasRegion> buildRegion(const Entry& entry, int pageIndex, const AtlasPage& page,
                                       const std::string& sourceName) {
    AtlasRegion region;
    region.name = entry.name;
    region.page = pageIndex;
    bool sized = false;
    bool hasOriginal = false;
    // Once set, a fault is never cleared: a later valid value keeps it and a later bad one
    // replaces it, so the log names the last malformed value.
    const char* fault = nullptr;
    for (const auto& [key, value] : entry.values) {
        int v[4] = {0, 0, 0, 0};
        if (key == "xy") {
            fault = parseInts(value, 2, v) ? fault : "a malformed xy";
            region.x = v[0];
            region.y = v[1];
        } else if (key == "size") {
            sized = parseInts(value, 2, v);
            fault = sized ? fault : "a malformed size";
            region.width = v[0];
            region.height = v[1];
        } else if (key == "bounds") {
            // Does the work of "xy" and "size" in one line, as "offsets" does for "offset" and
            // "orig", so either spelling fills the same fields.
            sized = parseInts(value, 4, v);
            fault = sized ? fault : "a malformed bounds";
            region.x = v[0];
            region.y = v[1];
            region.width = v[2];
            region.height = v[3];
        } else if (key == "orig") {
            hasOriginal = parseInts(value, 2, v);
            fault = hasOriginal ? fault : "a malformed orig";
            region.originalWidth = v[0];
            region.originalHeight = v[1];
        } else if (key == "offset") {
            fault = parseInts(value, 2, v) ? fault : "a malformed offset";
            region.offsetX = v[0];
            region.offsetY = v[1];
        } else if (key == "offsets") {
            hasOriginal = parseInts(value, 4, v);
            fault = hasOriginal ? fault : "a malformed offsets";
            region.offsetX = v[0];
            region.offsetY = v[1];
            region.originalWidth = v[2];
            region.originalHeight = v[3];
        } else if (key == "rotate") {
            // The match is exact and case-sensitive; any other angle drops the region.
            if (value == "true" || value == "90") {
                region.rotate = true;
            } else if (value == "false" || value == "0") {
                region.rotate = false;
            } else {
                fault = "a malformed rotate";
            }
        } else if (key == "index") {
            fault = parseInts(value, 1, v) ? fault : "a malformed index";
            region.index = v[0];
        }
    }
    // The checks from here on run only while no fault is known, so a malformed value is not hidden
    // by a complaint that follows from it.
    if (fault == nullptr && !sized) {
        fault = "no size";
    }
    // Offsets may be negative and are not tested. Zero sizes pass as well.
    if (fault == nullptr &&
        (region.width < 0 || region.height < 0 || region.x < 0 || region.y < 0 ||
         region.originalWidth < 0 || region.originalHeight < 0)) {
        fault = "a negative coordinate";
    }
    // width and height describe the upright picture. A rotated region of 100 by 40 takes up 40 by
    // 100 on the page.
    const int onPageWidth = region.rotate ? region.height : region.width;
    const int onPageHeight = region.rotate ? region.width : region.height;
    if (fault == nullptr &&
        (region.x + onPageWidth > page.width || region.y + onPageHeight > page.height)) {
        fault = "a rectangle outside its page";
    }
    if (fault != nullptr) {
        log("AtlasReader: %s, line %zu: region \"%s\" has %s, dropped", sourceName.c_str(),
            entry.line, entry.name.c_str(), fault);
        return std::nullopt;
    }
    // With no original size given, the picture counts as untrimmed, its original size being the
    // packed one.
    if (!hasOriginal) {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
    return region;
}

} // namespace

std::optional<Atlas> AtlasReader::read(std::string_view text, const std::string& folder,
                                       const std::string& sourceName) {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    for (const RawPage& raw : splitPages(text, sourceName)) {
        std::optional<AtlasPage> page = buildPage(raw.header, folder, sourceName);
        if (!page) {
            continue;
        }
        // The index counts accepted pages only, so it matches the position the page gets below. If
        // the first page is dropped, the second gets index 0.
        const int pageIndex = int(pages.size());
        for (const Entry& entry : raw.regions) {
            if (std::optional<AtlasRegion> region =
                    buildRegion(entry, pageIndex, *page, sourceName)) {
                regions.push_back(std::move(*region));
            }
        }
        // The page is moved into the list only after its regions are built, since buildRegion()
        // reads its size.
        pages.push_back(std::move(*page));
    }
    // A page without regions is enough for the atlas to be accepted.
    if (pages.empty()) {
        log("AtlasReader: %s: no usable page, atlas refused", sourceName.c_str());
        return std::nullopt;
    }
    return Atlas(std::move(pages), std::move(regions));
}

} // namespace engine
