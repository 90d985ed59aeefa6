#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

#include "core/Image.h"
#include "skeletons/SkeletonDocument.h"

namespace assetgen::skel {

/// Draws a picture in its own frame, in skeleton units with y up.
using PartPainter = std::function<void(cairo_t* cr)>;

/// One picture of a skeleton's atlas: a region name, the box it covers in its frame and how to
/// draw it.
struct PartPicture {
    std::string region;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PartPainter paint;
};

/// Where a picture's frame sits on its bone: its origin at (x, y) of the bone, turned by
/// `rotation` degrees counter-clockwise.
struct Placement {
    double x = 0, y = 0, rotation = 0;
};

/// The pictures of one skeleton, drawn at a fixed number of pixels per skeleton unit and
/// packed onto one page; attachments get their size in units from the same numbers, so a
/// picture shows at exactly the box it was drawn for.
class PartAtlas {
public:
    PartAtlas(std::string pageName, double pixelsPerUnit);

    /// Adds a picture; a region that is already there is kept as it is.
    void add(PartPicture picture);
    bool has(const std::string& region) const;

    /// The attachment `name` of `slot` showing `region` (which must have been added).
    Attachment attachment(const std::string& slot, const std::string& name,
                          const std::string& region, const Placement& placement) const;

    /// Draws and packs every picture; false when they do not fit one 2048 px page.
    bool build();
    const Image& page() const { return page_; }
    /// The libGDX text atlas of the page (call after build).
    std::string atlasText() const;
    const std::string& pageName() const { return pageName_; }

private:
    struct Pixels {
        int width, height;
    };
    Pixels pixelsOf(const PartPicture& p) const;
    const PartPicture& find(const std::string& region) const;

    std::string pageName_;
    double density_;
    std::vector<PartPicture> pictures_;
    Image page_;
    struct Region {
        std::string name;
        int x, y, w, h;
    };
    std::vector<Region> regions_;
};

} // namespace assetgen::skel
