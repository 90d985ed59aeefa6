/*
 * Copies pixel blocks between images and converts images to and from PNG bytes held in memory.
 * encodePng and decodePng drive libpng through callbacks: appendBytes grows the output vector,
 * while readBytes walks through the input with a ReadCursor. libpng errors jump back to the setjmp
 * point of the function that is running, which frees the libpng structures and returns an empty
 * vector or false.
 */
#include "core/Image.h"

#include <cstring>
#include <png.h>

namespace assetgen {

void Image::blit(const Image& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        // Rows are copied one by one because the two images may differ in width; each pixel takes
        // 4 bytes.
        std::memcpy(at(x, y + row), source.at(0, row), static_cast<std::size_t>(source.width) * 4);
    }
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Holds the input by pointer, so the vector must outlive the decoding.
struct ReadCursor {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cursor->offset + length > cursor->bytes->size()) {
        // png_error does not return: it jumps to the setjmp in decodePng, so the copy below never
        // runs past the input.
        png_error(png, "truncated");
    }
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp; the only failure here is running out of memory.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.at(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool decodePng(const std::vector<std::uint8_t>& bytes, Image& out) {
    // The length test comes first because the signature check reads 8 bytes; png_sig_cmp gives 0
    // for a match.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&bytes, 0};
    // Errors in the later read calls land here. By then out may already have been replaced, so its
    // contents mean nothing after false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, readBytes);
    png_read_info(png, info);
    // These four settings bring palette, grey, 16-bit and opaque files to 8-bit RGBA, the 4 bytes
    // per pixel that Image stores. They must be set before png_read_update_info, which applies
    // them to the row layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out = Image(static_cast<int>(png_get_image_width(png, info)),
                static_cast<int>(png_get_image_height(png, info)));
    // png_read_image takes pointers to all rows at once, which lets it fill interlaced files in
    // several passes. The pixels of out must not be reallocated meanwhile.
    std::vector<png_bytep> rows(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        rows[static_cast<std::size_t>(y)] = out.at(0, y);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace assetgen
