#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class PlistValue;
class SpriteFrame;
class Texture2D;

/// Sprite frames by name, from sprite sheets: property lists of format 0 to 3 (`frames` and
/// `metadata`, see the sheet description in FORMATS) with their texture. Frames of a later
/// sheet replace frames of the same name. Main thread only.
///
/// A broken sheet (missing file, not a property list, a frame without a valid rectangle) is
/// logged with the file and the frame; the frames that are valid are still added. A sheet of
/// a form we do not read (no metadata with a format of 0 to 3) is refused whole, in one log
/// line, before its texture is loaded.
class SpriteFrameCache {
public:
    /// The game's cache, created on first use and never destroyed.
    static SpriteFrameCache& getInstance();

    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    /// The texture is the sheet's metadata textureFileName (beside the sheet), or the sheet's
    /// name with .png. False when the sheet or its texture cannot be read or has no frame.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// From a parsed sheet; `name` is used in log lines and as the key of the sheet.
    bool addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture,
                                       const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Null (logged once per name) when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::vector<std::string>> framesOfSheet_;
    mutable std::set<std::string> reportedMissing_;
};

} // namespace engine
