/*
 * Turns parsed sprite sheets into named frames and keeps one reference to each until it is
 * replaced or removed. The file overloads load the sheet and settle its texture, then hand both to
 * the dictionary overload, which reads the entries by format, checks each rectangle against the
 * texture and stores the good ones. Lookups try the frame names first and then the aliases. The
 * names are also listed per sheet, under the string the caller passed, so a sheet's frames can be
 * dropped together.
 */
#include "engine/render/sprites/SpriteFrameCache.h"

#include <cmath>
#include <optional>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/plist/PlistValue.h"
#include "engine/render/plist/PropertyList.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts as the start of an extension only after the last slash: "ui/a.plist" becomes
// "ui/a.png", while "ui.v2/a" keeps its folder and becomes "ui.v2/a.png".
std::string withPngExtension(const std::string& plist) {
    const size_t dot = plist.find_last_of('.');
    const size_t slash = plist.find_last_of('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

// The sheet's format from its metadata; nothing (logged once, naming the sheet) when the sheet
// is not in a form we read. Without metadata every frame would be read as format 0 and refused
// one by one.
std::optional<int> sheetFormat(const PlistValue& sheet, const std::string& name) {
    const PlistValue* metadata = sheet.find("metadata");
    const PlistValue* format = metadata != nullptr ? metadata->find("format") : nullptr;
    const bool numeric = format != nullptr && (format->getType() == PlistValue::Type::INTEGER ||
                                               format->getType() == PlistValue::Type::REAL);
    if (!numeric) {
        log("ERROR SpriteFrameCache: \"%s\" is not a sheet form we read (no metadata with a "
            "format); nothing loaded from it",
            name.c_str());
        return std::nullopt;
    }
    // Checked as a double: a wild real must not reach an integer conversion.
    const double value = format->asDouble();
    // The range test is negated so that NaN, which fails both comparisons, is refused too. A value
    // such as 2.5 is in range but differs from its floor, 2, and is refused by the second test.
    if (!(value >= 0.0 && value <= 3.0) || value != std::floor(value)) {
        log("ERROR SpriteFrameCache: \"%s\": format %g is not supported; nothing loaded from it",
            name.c_str(), value);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The frame's rectangle must lie on the texture (as stored, so rotated frames swap sides).
bool fitsTexture(const Rect& rect, bool rotated, const Texture2D& texture) {
    // A frame displayed as 30x50 but stored turned takes up 50x30 on the sheet, so at x = 100 it
    // needs a texture at least 150 pixels wide. Touching the right or bottom edge is allowed.
    const float w = rotated ? rect.size.height : rect.size.width;
    const float h = rotated ? rect.size.width : rect.size.height;
    return rect.origin.x >= 0 && rect.origin.y >= 0 && w > 0 && h > 0 &&
           rect.origin.x + w <= static_cast<float>(texture.getPixelsWide()) &&
           rect.origin.y + h <= static_cast<float>(texture.getPixelsHigh());
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Held by pointer and not deleted, so no frame is released during static destruction, when
    // objects it relies on may already be gone.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    PlistValue sheet;
    if (!PropertyList::loadFile(plist, sheet)) {
        return false;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    // A sheet we cannot read loads no texture either.
    if (!sheetFormat(sheet, path)) {
        return false;
    }
    std::string textureFile = sheet["metadata"]["textureFileName"].asString();
    if (!textureFile.empty()) {
        // Beside the sheet; a texture name must not climb out of it.
        if (textureFile.find('/') != std::string::npos || textureFile == "..") {
            log("ERROR SpriteFrameCache: \"%s\": texture name \"%s\" refused", path.c_str(),
                textureFile.c_str());
            return false;
        }
        textureFile = folderOf(path) + textureFile;
    } else {
        textureFile = withPngExtension(path);
    }
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) {
        log("ERROR SpriteFrameCache: \"%s\": texture \"%s\" cannot be loaded", path.c_str(),
            textureFile.c_str());
        return false;
    }
    // The resolved path served to find the texture and for log lines; the sheet is filed under
    // plist as passed, so later queries and removal must use that same string.
    return addSpriteFramesWithDictionary(sheet, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (texture == nullptr) {
        log("ERROR SpriteFrameCache: \"%s\": texture \"%s\" cannot be loaded", plist.c_str(),
            textureFile.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    PlistValue sheet;
    if (!PropertyList::loadFile(plist, sheet)) {
        return false;
    }
    return addSpriteFramesWithDictionary(sheet, texture, plist);
}

// All the file overloads end here. Frames are judged one by one: a bad one is logged and skipped,
// and the result is true as soon as one frame was added.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture,
                                                     const std::string& name) {
    if (texture == nullptr) {
        log("ERROR SpriteFrameCache: \"%s\": no texture", name.c_str());
        return false;
    }
    const PlistValue* frames = sheet.find("frames");
    if (frames == nullptr || !frames->isDictionary()) {
        log("ERROR SpriteFrameCache: \"%s\" has no frames", name.c_str());
        return false;
    }
    const std::optional<int> known = sheetFormat(sheet, name);
    if (!known) {
        return false;
    }
    const int format = *known;
    size_t added = 0;
    for (const auto& [frameName, entry] : frames->asDictionary()) {
        // The optionals stay empty when a string cannot be parsed, which lets one test below
        // refuse the frame whatever the format.
        std::optional<Rect> rect;
        bool rotated = false;
        std::optional<Vec2> offset = Vec2();
        std::optional<Size> original;
        if (format == 0) {
            const float x = entry["x"].asFloat();
            const float y = entry["y"].asFloat();
            const float w = entry["width"].asFloat();
            const float h = entry["height"].asFloat();
            rect = Rect(x, y, w, h);
            offset = Vec2(entry["offsetX"].asFloat(), entry["offsetY"].asFloat());
            // Format 0 may carry negative original sizes; only the magnitude is used, so -64
            // counts as 64.
            original = Size(std::abs(entry["originalWidth"].asFloat()),
                            std::abs(entry["originalHeight"].asFloat()));
        } else if (format == 1 || format == 2) {
            rect = PropertyList::parseRect(entry["frame"].asString());
            // The rotated flag is honoured for format 2 alone; in a format 1 sheet it is ignored.
            rotated = format == 2 && entry["rotated"].asBool();
            offset = PropertyList::parseVec2(entry["offset"].asString());
            original = PropertyList::parseSize(entry["sourceSize"].asString());
        } else {
            const std::optional<Size> spriteSize =
                PropertyList::parseSize(entry["spriteSize"].asString());
            const std::optional<Rect> textureRect =
                PropertyList::parseRect(entry["textureRect"].asString());
            // Format 3 takes the position from textureRect and the size from spriteSize; the size
            // inside textureRect is not used. If either fails to parse, rect stays empty and the
            // frame is skipped.
            if (spriteSize && textureRect) {
                rect = Rect(textureRect->origin, *spriteSize);
            }
            rotated = entry["textureRotated"].asBool();
            offset = PropertyList::parseVec2(entry["spriteOffset"].asString());
            original = PropertyList::parseSize(entry["spriteSourceSize"].asString());
        }
        // The emptiness tests must come first, since fitsTexture dereferences rect.
        if (!rect || !offset || !original || !fitsTexture(*rect, rotated, *texture)) {
            log("ERROR SpriteFrameCache: \"%s\": frame \"%s\" has no valid rectangle on the "
                "%dx%d texture, skipped",
                name.c_str(), frameName.c_str(), texture->getPixelsWide(),
                texture->getPixelsHigh());
            continue;
        }
        // Without a usable original size the frame counts as untrimmed. One bad side replaces
        // both: an original of 0x64 with a 30x50 rectangle becomes 30x50.
        if (original->width <= 0 || original->height <= 0) {
            original = rect->size;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, *rect, rotated, *offset, *original);
        if (frame == nullptr) {
            continue;
        }
        addSpriteFrame(frame, frameName);
        // The sheet's entry comes into being with its first accepted frame, so a sheet that yields
        // none is not marked as loaded by this call.
        framesOfSheet_[name].push_back(frameName);
        ++added;
        if (format == 3) {
            for (const PlistValue& alias : entry["aliases"].asArray()) {
                // An alias stores the frame's name, not its pointer, so it follows a later
                // replacement of that frame. A repeated alias points to the last frame that
                // claimed it.
                aliases_[alias.asString()] = frameName;
            }
        }
    }
    if (added == 0) {
        log("ERROR SpriteFrameCache: \"%s\" added no frame", name.c_str());
        return false;
    }
    return true;
}

// Removing frames singly by name leaves the sheet's entry in place, so this can still be true when
// none of its frames remain.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfSheet_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        return;
    }
    // Retain comes before the release of the old entry: when the same frame is added again under
    // its name and the cache holds the last reference, the reverse order would destroy it.
    frame->retain();
    auto [it, added] = frames_.emplace(name, frame);
    if (!added) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer is returned without an extra reference, so a caller that keeps it beyond the cache's
// hold must retain it. Aliases are followed one step, and one whose target has been removed counts
// as missing.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        if (auto alias = aliases_.find(name); alias != aliases_.end()) {
            it = frames_.find(alias->second);
        }
    }
    if (it == frames_.end()) {
        // insert reports true only for a name not yet in the set, which limits the log to one line
        // per name until removeSpriteFrames clears the set.
        if (reportedMissing_.insert(name).second) {
            log("ERROR SpriteFrameCache: no frame named \"%s\"", name.c_str());
        }
        return nullptr;
    }
    return it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end()) {
        it->second->release();
        frames_.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = framesOfSheet_.find(plist);
    if (sheet == framesOfSheet_.end()) {
        return;
    }
    // The names live inside the sheet's entry, so it is erased after the loop. A name that is
    // already gone, or listed twice because the sheet was loaded twice, is passed over.
    for (const std::string& name : sheet->second) {
        removeSpriteFrameByName(name);
    }
    framesOfSheet_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : frames_) {
        // Gives back the cache's own reference; frames retained elsewhere live on.
        frame->release();
    }
    frames_.clear();
    aliases_.clear();
    framesOfSheet_.clear();
    reportedMissing_.clear();
}

} // namespace engine
