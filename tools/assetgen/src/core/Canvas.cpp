/*
 * Carries pictures between Cairo's premultiplied ARGB32 pixels and the straight-alpha RGBA bytes
 * of Image. A Canvas owns a surface and the context that draws on it, and toImage copies out what
 * has been drawn so far without altering it. surfaceFromImage goes the other way and gives its
 * caller a new surface.
 */
#include "core/Canvas.h"

#include <cstdint>
#include <cstring>

namespace assetgen {

// The context is created from surface_, so surface_ must stay declared before cr_ in the class.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::toImage() const {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface_);
    Image image(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Cairo chooses the row length in bytes, so rows are found by stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            std::uint8_t* out = image.at(x, y);
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // divide by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Cairo keeps premultiplied colour; PNG wants it divided back out, rounded.
            out[0] = static_cast<std::uint8_t>((((p >> 16) & 0xFF) * 255 + a / 2) / a);
            out[1] = static_cast<std::uint8_t>((((p >> 8) & 0xFF) * 255 + a / 2) / a);
            out[2] = static_cast<std::uint8_t>(((p & 0xFF) * 255 + a / 2) / a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

cairo_surface_t* surfaceFromImage(const Image& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            const unsigned a = p[3];
            // Adding 127 rounds to nearest: 128 at alpha 128 is stored as 64, which toImage turns
            // back into 128.
            const unsigned r = (p[0] * a + 127) / 255;
            const unsigned g = (p[1] * a + 127) / 255;
            const unsigned b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells Cairo that the pixels were changed behind its back, so that it does not use stale
    // cached content.
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace assetgen
