/*
 * Turns the bytes of a scalable font into coverage masks, advances and kerning at one pixel size.
 * create() resolves the path and looks in a process-wide cache before it hands the bytes to
 * createFromMemory(), whose init() opens the face, reads the line metrics and prepares a stroker
 * when an outline is wanted. After that, glyph() calls render() for a code point it has not met
 * and keeps the result. FreeType works in 1/64 pixel units, which are converted to pixels before
 * they leave the class.
 */
#include "engine/render/text/FontFreeType.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

// Sizes beyond this are a caller's mistake; they would make huge glyph bitmaps.
constexpr int MAX_PIXEL_SIZE = 1024;
constexpr int MAX_OUTLINE = 64;

// FreeType's library object, shared by every face and released after the last one.
std::shared_ptr<FT_LibraryRec_> library() {
    // Held weakly, so this static does not keep the library alive; the shared pointers in Handles
    // do. Once the last is gone, the next call initialises a new library.
    static std::weak_ptr<FT_LibraryRec_> shared;
    std::shared_ptr<FT_LibraryRec_> lib = shared.lock();
    if (!lib) {
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) {
            log("FreeType: cannot initialise the library");
            return nullptr;
        }
        lib.reset(raw, [](FT_Library l) { FT_Done_FreeType(l); });
        shared = lib;
    }
    return lib;
}

// Takes ownership of `glyph` and frees it on both paths. A successful conversion destroys the
// source and puts the bitmap glyph in its place; a failed one leaves the source, which still has
// to be freed.
FontFreeType::Bitmap toBitmap(FT_Glyph glyph) {
    FontFreeType::Bitmap out;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return out;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    // A glyph without ink, such as a space, has no rows or columns and gives an empty 0 x 0 mask.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
        out.width = static_cast<int>(bitmap.width);
        out.height = static_cast<int>(bitmap.rows);
        out.left = bitmapGlyph->left;
        out.top = bitmapGlyph->top;
        out.coverage.resize(static_cast<size_t>(out.width) * out.height);
        for (int row = 0; row < out.height; ++row) {
            // Rows are stored top first, without padding. With a negative pitch they are taken
            // from the far end of the buffer: for 3 rows and a pitch of -8, row 0 is read at
            // offset 16 and row 2 at offset 0.
            const unsigned char* source =
                bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                  : bitmap.buffer + (out.height - 1 - row) * -bitmap.pitch;
            std::copy(source, source + out.width, out.coverage.begin() + row * out.width);
        }
    }
    FT_Done_Glyph(glyph);
    return out;
}

} // namespace

// Owns the FreeType objects of one font. The destructor body runs before the members are
// destroyed, so the stroker and the face are released while `library` still holds the library they
// came from.
struct FontFreeType::Handles {
    std::shared_ptr<FT_LibraryRec_> library;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~Handles() {
        if (stroker != nullptr) {
            FT_Stroker_Done(stroker);
        }
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

// Both are defined here because the header only declares Handles, and unique_ptr needs the
// complete type to delete it.
FontFreeType::FontFreeType() = default;
FontFreeType::~FontFreeType() = default;

std::shared_ptr<FontFreeType> FontFreeType::create(const std::string& fontFile, float pixelSize,
                                                   int outlineSize) {
    using Key = std::tuple<std::string, int, int>;
    static std::map<Key, std::shared_ptr<FontFreeType>> cache;
    const std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    if (path.empty()) {
        return nullptr;
    }
    // The key uses the rounded, clamped values, so requests for 23.6 and 24.2 pixels share one 24
    // pixel face. Failures are not stored, so a later call tries the file again.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, MAX_PIXEL_SIZE);
    const int outline = std::clamp(outlineSize, 0, MAX_OUTLINE);
    const Key key{path, size, outline};
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<FontFreeType> font =
        createFromMemory(FileUtils::getInstance().getDataFromFile(path), static_cast<float>(size),
                         outline, fontFile);
    if (font) {
        cache[key] = font;
    }
    return font;
}

std::shared_ptr<FontFreeType> FontFreeType::createFromMemory(std::vector<uint8_t> data,
                                                             float pixelSize, int outlineSize,
                                                             const std::string& name) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<FontFreeType> font(new FontFreeType());
    if (!font->init(std::move(data), pixelSize, outlineSize, name)) {
        return nullptr;
    }
    return font;
}

// A failure can leave the object half built; createFromMemory() then drops it, and Handles frees
// whatever was opened. Size and outline are clamped here too, because createFromMemory() can be
// called without create().
bool FontFreeType::init(std::vector<uint8_t> data, float pixelSize, int outlineSize,
                        const std::string& name) {
    name_ = name;
    data_ = std::move(data);
    pixelSize_ = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, MAX_PIXEL_SIZE);
    outlineSize_ = std::clamp(outlineSize, 0, MAX_OUTLINE);
    if (data_.empty()) {
        log("FreeType: %s is empty or missing", name_.c_str());
        return false;
    }
    handles_ = std::make_unique<Handles>();
    handles_->library = library();
    if (!handles_->library) {
        return false;
    }
    // The face reads from data_ for as long as it lives.
    if (FT_New_Memory_Face(handles_->library.get(), data_.data(),
                           static_cast<FT_Long>(data_.size()), 0, &handles_->face) != 0) {
        // Keeps ~Handles from releasing a face that was not opened.
        handles_->face = nullptr;
        log("FreeType: %s is not a font FreeType can read", name_.c_str());
        return false;
    }
    if (!FT_IS_SCALABLE(handles_->face) ||
        FT_Set_Pixel_Sizes(handles_->face, 0, static_cast<FT_UInt>(pixelSize_)) != 0) {
        log("FreeType: %s cannot be scaled to %d pixels", name_.c_str(), pixelSize_);
        return false;
    }
    FT_Select_Charmap(handles_->face, FT_ENCODING_UNICODE);
    const FT_Size_Metrics& metrics = handles_->face->size->metrics;
    // An ascender of 1216 units is 19 pixels; an outline of 2 makes it 21. FreeType's descender is
    // normally negative, below the baseline, hence the sign change. The line height grows by the
    // outline twice, above and below.
    ascender_ = static_cast<float>(metrics.ascender) / 64.0f + static_cast<float>(outlineSize_);
    descender_ = static_cast<float>(-metrics.descender) / 64.0f + static_cast<float>(outlineSize_);
    lineHeight_ =
        static_cast<float>(metrics.height) / 64.0f + 2.0f * static_cast<float>(outlineSize_);
    if (outlineSize_ > 0) {
        if (FT_Stroker_New(handles_->library.get(), &handles_->stroker) != 0) {
            handles_->stroker = nullptr;
            log("FreeType: no stroker for the outline of %s", name_.c_str());
            return false;
        }
        // The radius is in 1/64 pixel units as well: an outline of 2 pixels is passed as 128.
        FT_Stroker_Set(handles_->stroker, static_cast<FT_Fixed>(outlineSize_) * 64,
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    return true;
}

// The returned reference stays valid as long as the font: entries are not erased, and an
// unordered_map does not move its elements when it grows. A glyph that failed to load is kept as
// an empty one, so it is logged once and not tried again.
const FontFreeType::Glyph& FontFreeType::glyph(char32_t code) {
    auto found = glyphs_.find(code);
    if (found == glyphs_.end()) {
        found = glyphs_.emplace(code, render(code)).first;
    }
    return found->second;
}

FontFreeType::Glyph FontFreeType::render(char32_t code) const {
    Glyph out;
    if (code < 0x20 || code == 0x7F) {
        return out;
    }
    FT_Face face = handles_->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Embedded bitmaps are refused because the stroker needs an outline. A code point without a
    // glyph has index 0, the face's missing-glyph shape.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        log("FreeType: %s cannot load the glyph of U+%04X", name_.c_str(),
            static_cast<unsigned>(code));
        return out;
    }
    out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) {
        return out;
    }
    if (handles_->stroker != nullptr) {
        FT_Glyph ring = nullptr;
        // Stroking replaces the glyph it is given, so it works on a copy and `shape` stays intact
        // for the fill. Only the outer border is kept, which makes the mask the letter grown by
        // the outline width, including the area under the fill. If stroking fails, the copy is
        // still ours to free.
        if (FT_Glyph_Copy(shape, &ring) == 0) {
            if (FT_Glyph_StrokeBorder(&ring, handles_->stroker, 0, 1) == 0) {
                out.outline = toBitmap(ring);
            } else {
                FT_Done_Glyph(ring);
            }
        }
    }
    out.fill = toBitmap(shape);
    return out;
}

float FontFreeType::kerning(char32_t left, char32_t right) const {
    FT_Face face = handles_->face;
    if (!FT_HAS_KERNING(face)) {
        return 0.0f;
    }
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
        return 0.0f;
    }
    // A delta of -64 units moves the right character 1 pixel closer.
    return static_cast<float>(delta.x) / 64.0f;
}

} // namespace engine
