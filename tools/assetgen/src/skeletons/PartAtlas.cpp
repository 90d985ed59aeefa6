/*
 * Draws a set of vector pictures with cairo at one pixel density, packs them onto a single page
 * and describes that page as libGDX atlas text. Pictures are collected first; build then paints
 * them and fills the page and the region list that the text is written from. Attachment geometry
 * needs no build, because it is derived from the same pixel size that build gives the canvas.
 */
#include "skeletons/PartAtlas.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/Canvas.h"
#include "sheets/SheetBuilder.h"

namespace assetgen::skel {

namespace {

// Transparent pixels around each picture, so its antialiased edge is not cut.
constexpr int pad = 2;
constexpr double degrees = M_PI / 180;

} // namespace

PartAtlas::PartAtlas(std::string pageName, double pixelsPerUnit)
    : pageName_(std::move(pageName)), density_(pixelsPerUnit) {}

void PartAtlas::add(PartPicture picture) {
    if (!has(picture.region)) {
        pictures_.push_back(std::move(picture));
    }
}

bool PartAtlas::has(const std::string& region) const {
    for (const PartPicture& p : pictures_) {
        if (p.region == region) {
            return true;
        }
    }
    return false;
}

// Aborts on an unknown region, so the picture has to be added first. The reference points into
// pictures_, and a later add may invalidate it.
const PartPicture& PartAtlas::find(const std::string& region) const {
    for (const PartPicture& p : pictures_) {
        if (p.region == region) {
            return p;
        }
    }
    std::fprintf(stderr, "assetgen: skeleton picture %s was never added\n", region.c_str());
    std::abort();
}

PartAtlas::Pixels PartAtlas::pixelsOf(const PartPicture& p) const {
    return {static_cast<int>(std::ceil((p.x1 - p.x0) * density_)) + 2 * pad,
            static_cast<int>(std::ceil((p.y1 - p.y0) * density_)) + 2 * pad};
}

Attachment PartAtlas::attachment(const std::string& slot, const std::string& name,
                                 const std::string& region, const Placement& placement) const {
    const PartPicture& p = find(region);
    const Pixels px = pixelsOf(p);
    const double width = px.width / density_;
    const double height = px.height / density_;
    // The picture's centre in its frame: pixel (0, 0) is the box's top-left corner less the pad.
    const double cx = p.x0 - pad / density_ + width / 2;
    // Rounding up to whole pixels extends the picture to the right and down, so the centre is
    // measured from the padded top-left corner. A box from (-66, -76) to (72, 192) at density 0.5
    // gives 73 x 138 pixels, 146 x 276 units and a centre of (3, 58).
    const double cy = p.y1 + pad / density_ - height / 2;
    const double c = std::cos(placement.rotation * degrees);
    const double s = std::sin(placement.rotation * degrees);
    Attachment a;
    a.slot = slot;
    a.name = name;
    a.path = region;
    a.x = placement.x + c * cx - s * cy;
    a.y = placement.y + s * cx + c * cy;
    a.rotation = placement.rotation;
    a.width = width;
    a.height = height;
    return a;
}

bool PartAtlas::build() {
    std::vector<RenderedFrame> frames;
    frames.reserve(pictures_.size());
    for (const PartPicture& p : pictures_) {
        const Pixels px = pixelsOf(p);
        Canvas canvas(px.width, px.height);
        cairo_t* cr = canvas.cr();
        cairo_matrix_t m;
        // Maps (x0, y1) to pixel (pad, pad) and flips y, since painters work with y up while
        // cairo's rows run down.
        cairo_matrix_init(&m, density_, 0, 0, -density_, pad - p.x0 * density_,
                          pad + p.y1 * density_);
        cairo_set_matrix(cr, &m);
        p.paint(cr);
        frames.push_back({p.region, canvas.toImage()});
    }
    std::vector<const RenderedFrame*> list;
    list.reserve(frames.size());
    // The pointers are taken once frames has stopped growing, so no reallocation can leave them
    // dangling.
    for (const RenderedFrame& f : frames) {
        list.push_back(&f);
    }
    std::vector<PackedSheet> packed;
    if (!packSheets(list, {pageName_}, 2048, packed) || packed.size() != 1) {
        return false;
    }
    // Reached only on success, so a failed build leaves the earlier page and regions in place.
    page_ = std::move(packed.front().texture);
    regions_.clear();
    for (const auto& placement : packed.front().placements) {
        regions_.push_back({placement.frame, placement.x, placement.y, placement.w, placement.h});
    }
    return true;
}

std::string PartAtlas::atlasText() const {
    std::ostringstream out;
    out << "\n"
        << pageName_ << ".png\nsize: " << page_.width << "," << page_.height
        << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : regions_) {
        out << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.w
            << ", " << r.h << "\n  orig: " << r.w << ", " << r.h
            << "\n  offset: 0, 0\n  index: -1\n";
    }
    return out.str();
}

} // namespace assetgen::skel
