/*
 * Looks up the game's assets for tests and decodes PNG files from memory. Names are resolved
 * through the manifest's search paths, and the bytes readAsset returns can go to decodePng, which
 * yields 8-bit RGBA rows packed without gaps.
 */
#include "assets/AssetFiles.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

#include "assets/AssetManifest.h"

namespace assettest {

engine::FileUtils& assetFiles() {
    static engine::FileUtils files;
    // Exists for its initializer, which runs on the first call only, so the search paths are added
    // once.
    static const bool ready = [] {
        files.setDefaultResourceRootPath(TAVELORN_ASSET_DIR);
        for (const std::string& path : manifest().searchPaths) {
            files.addSearchPath(path);
        }
        return true;
    }();
    (void)ready;
    return files;
}

// A missing file gives an empty vector, which decodePng rejects as shorter than a signature.
std::vector<std::uint8_t> readAsset(const std::string& name) {
    if (!assetFiles().isFileExist(name)) {
        return {};
    }
    return assetFiles().getDataFromFile(name);
}

namespace {

struct Cursor {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* c = static_cast<Cursor*>(png_get_io_ptr(png));
    if (c->offset + length > c->bytes->size()) {
        // png_error doesn't return: it jumps to the setjmp in decodePng, so the copy below never
        // runs past the end.
        png_error(png, "truncated");
    }
    std::memcpy(data, c->bytes->data() + c->offset, length);
    c->offset += length;
}

} // namespace

bool decodePng(const std::vector<std::uint8_t>& bytes, Picture& out) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Starts at 0, as png_sig_cmp consumed nothing and libpng reads the signature again itself.
    Cursor cursor{&bytes, 0};
    std::vector<png_bytep> rows;
    // A libpng error comes back here with a non-zero value. The picture may be partly filled by
    // then, so it is only meaningful when decodePng returns true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, readBytes);
    png_read_info(png, info);
    // These conversions bring palette, gray, 16-bit and opaque images alike to four bytes a pixel,
    // which the buffer size below relies on. They must be set before png_read_update_info.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    rows.resize(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows start width * 4 bytes apart: at width 10, row 3 starts at byte 120.
        rows[static_cast<std::size_t>(y)] = &out.rgba[static_cast<std::size_t>(y) * out.width * 4];
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace assettest
