#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math/Rect.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/render/plist/PlistValue.h"

namespace engine {

/// Reads XML property lists (tinyxml2): `<plist>` with one value of dict, array, string, real,
/// integer, true, false, date or data (base64). Used for sprite sheets and particle files.
///
/// Hostile input: nesting deeper than MAX_DEPTH, a key without a value, an unknown element, bad
/// numbers or base64 make the whole file fail, with a log line naming the file and the place;
/// the caller gets false and an empty value, never a partial tree.
class PropertyList {
public:
    static constexpr int MAX_DEPTH = 64;

    /// Through FileUtils. False (logged) when missing or malformed.
    static bool loadFile(const std::string& filename, PlistValue& root);
    /// `name` is used in log lines.
    static bool parse(std::string_view xml, PlistValue& root,
                      const std::string& name = "property list");

    /// Geometry strings of sheets: "{x,y}", "{w,h}", "{{x,y},{w,h}}" (spaces allowed). Nothing
    /// when the text is malformed or a number is not finite.
    static std::optional<Vec2> parseVec2(std::string_view text);
    static std::optional<Size> parseSize(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);
};

} // namespace engine
