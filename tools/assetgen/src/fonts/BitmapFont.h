#pragma once

#include <string>

#include "core/Image.h"

namespace assetgen {

/// A bitmap font in the AngelCode text form with its one page picture.
struct BitmapFont {
    std::string fnt;
    Image page;
};

/// Renders the printable ASCII characters of a TrueType face at `pixelSize`: yellow with a
/// darker foot and a dark brown outline, so it reads over sky, grass and rock alike.
/// `pageFile` is the page name written into the .fnt. Returns false when the face cannot be read
/// or the glyphs do not fit the page.
bool makeBitmapFont(const std::string& ttfPath, int pixelSize, const std::string& pageFile,
                    BitmapFont& out);

} // namespace assetgen
