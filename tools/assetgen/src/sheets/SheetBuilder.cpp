/*
 * Packs rendered frames into one or more sheet textures and describes each sheet as a property
 * list. packSheets chooses the bin size and leaves the work to packInto, which first finds a place
 * for each frame and only then draws the textures. The placements recorded there are what
 * sheetPlist later writes out, so texture and list agree. Sorting with fixed tie-breaks keeps the
 * result the same from run to run.
 */
#include "sheets/SheetBuilder.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "sheets/MaxRectsPacker.h"

namespace assetgen {

namespace {

// Transparent gap between frames so linear filtering never picks up a neighbour.
constexpr int padding = 2;

// Never returns less than 16: 5 gives 16 and 300 gives 512.
int powerOfTwoAtLeast(int v) {
    int p = 16;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Handles each character once, so the ampersand of an inserted entity is not escaped again. Quotes
// pass through, which is fine in element text but not in attributes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

namespace {

bool packInto(const std::vector<const RenderedFrame*>& frames,
              const std::vector<std::string>& sheetNames, int binW, int binH, bool report,
              std::vector<PackedSheet>& out);

} // namespace

// Returns false when some frame finds no room even at maxSize. Sets of several sheets go straight
// to that size.
bool packSheets(const std::vector<const RenderedFrame*>& frames,
                const std::vector<std::string>& sheetNames, int maxSize,
                std::vector<PackedSheet>& out) {
    // A single sheet is tried at growing sizes so that it ends up no bigger than needed.
    if (sheetNames.size() == 1) {
        for (int h = 256; h < maxSize; h *= 2) {
            // Tries the square and then the double width, so the bins grow as 256x256, 512x256,
            // 512x512, 1024x512 and so on. Failures here are expected and stay unreported; only
            // the last try at full size prints a message.
            for (int w : {h, h * 2}) {
                std::vector<PackedSheet> attempt;
                if (w <= maxSize && packInto(frames, sheetNames, w, h, false, attempt)) {
                    out = std::move(attempt);
                    return true;
                }
            }
        }
    }
    return packInto(frames, sheetNames, maxSize, maxSize, true, out);
}

namespace {

// Adds to out only after every frame has a place, so a failure leaves out as it was. One frame
// without room fails the whole set.
bool packInto(const std::vector<const RenderedFrame*>& frames,
              const std::vector<std::string>& sheetNames, int binW, int binH, bool report,
              std::vector<PackedSheet>& out) {
    std::vector<const RenderedFrame*> order = frames;
    // Big first, name as the tie-break: a stable order gives a stable layout.
    std::stable_sort(
        order.begin(), order.end(), [](const RenderedFrame* a, const RenderedFrame* b) {
            const long long aa = static_cast<long long>(a->image.width) * a->image.height;
            const long long bb = static_cast<long long>(b->image.width) * b->image.height;
            return aa != bb ? aa > bb : a->name < b->name;
        });
    std::vector<MaxRectsPacker> bins;
    for (std::size_t i = 0; i < sheetNames.size(); ++i) {
        bins.emplace_back(binW, binH);
    }
    // Runs parallel to bins and sheetNames: the same index means the same sheet.
    std::vector<std::vector<std::pair<const RenderedFrame*, MaxRectsPacker::Rect>>> content(
        bins.size());
    for (const RenderedFrame* f : order) {
        // Least-filled sheet first, so the frames spread over every sheet of the set.
        std::vector<std::size_t> byFill(bins.size());
        for (std::size_t i = 0; i < bins.size(); ++i) {
            byFill[i] = i;
        }
        // A stable sort keeps the sheet order among equal fills, so the first and largest frame
        // goes to the first sheet.
        std::stable_sort(byFill.begin(), byFill.end(), [&](std::size_t a, std::size_t b) {
            return bins[a].usedArea() < bins[b].usedArea();
        });
        bool placed = false;
        for (std::size_t b : byFill) {
            MaxRectsPacker::Rect r;
            // The gap is reserved on the right and bottom only, which is enough to part
            // neighbours. It also counts at the sheet's edge, so a 256 px bin takes frames of at
            // most 254 px.
            if (bins[b].insert(f->image.width + padding, f->image.height + padding, r)) {
                content[b].push_back({f, r});
                placed = true;
                break;
            }
        }
        if (!placed) {
            if (report) {
                std::fprintf(stderr, "assetgen: frame %s (%dx%d) does not fit the %dx%d sheets\n",
                             f->name.c_str(), f->image.width, f->image.height, binW, binH);
            }
            return false;
        }
    }
    for (std::size_t b = 0; b < bins.size(); ++b) {
        PackedSheet sheet;
        sheet.name = sheetNames[b];
        // Measures the area really used, without the gap, so a texture can end up smaller than its
        // bin: a used width of 500 in a 2048 bin gives 512. A sheet without frames becomes 16x16.
        int w = 1, h = 1;
        for (const auto& [f, r] : content[b]) {
            w = std::max(w, r.x + f->image.width);
            h = std::max(h, r.y + f->image.height);
        }
        sheet.texture = Image(powerOfTwoAtLeast(w), powerOfTwoAtLeast(h));
        std::vector<std::pair<const RenderedFrame*, MaxRectsPacker::Rect>> sorted = content[b];
        // Placing went by size; the list goes by name, so its order does not depend on the layout.
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& c) { return a.first->name < c.first->name; });
        for (const auto& [f, r] : sorted) {
            sheet.texture.blit(f->image, r.x, r.y);
            sheet.placements.push_back({f->name, r.x, r.y, f->image.width, f->image.height});
        }
        out.push_back(std::move(sheet));
    }
    return true;
}

} // namespace

// Frames are stored whole and unrotated, so the offset is zero, rotated is false and the source
// size equals the frame size. A 64x32 frame at x 66, y 0 is written as {{66,0},{64,32}}. The sheet
// name must come without an extension, as .png is added here.
std::string sheetPlist(const PackedSheet& sheet) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const auto& p : sheet.placements) {
        s << "\t\t<key>" << xmlEscape(p.frame) << "</key>\n\t\t<dict>\n"
          << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << p.x << "," << p.y << "},{" << p.w << ","
          << p.h << "}}</string>\n"
          << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
          << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
          << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << p.w << "," << p.h
          << "}}</string>\n"
          << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << p.w << "," << p.h
          << "}</string>\n\t\t</dict>\n";
    }
    s << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << sheet.name << ".png</string>\n"
      << "\t\t<key>size</key>\n\t\t<string>{" << sheet.texture.width << "," << sheet.texture.height
      << "}</string>\n"
      << "\t\t<key>textureFileName</key>\n\t\t<string>" << sheet.name << ".png</string>\n"
      << "\t</dict>\n</dict>\n</plist>\n";
    return s.str();
}

} // namespace assetgen
