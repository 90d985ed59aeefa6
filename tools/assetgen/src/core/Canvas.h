#pragma once

#include <cairo.h>

#include "core/Image.h"

namespace assetgen {

/// A transparent Cairo drawing surface of a fixed pixel size.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The drawing so far, converted to straight alpha.
    Image toImage() const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

/// Premultiplied Cairo surface from a straight-alpha image (caller destroys it).
cairo_surface_t* surfaceFromImage(const Image& image);

} // namespace assetgen
