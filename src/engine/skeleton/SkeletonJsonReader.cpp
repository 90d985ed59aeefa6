/*
 * Turns skeleton JSON into a SkeletonData, in one pass whose order matters. The static read parses
 * the text and hands the root object to a Reader, which fills the data in stages: atlas pages,
 * bones, slots, skins, then animations. Later stages resolve names against what earlier ones
 * stored, so a stage moved forward would find nothing to match. A faulty entry is logged where it
 * is met and then dropped or defaulted, while features left out are gathered in two members shared
 * by the stages and logged at the end.
 */
#include "engine/skeleton/SkeletonJsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <set>

#include <json/reader.h>
#include <json/value.h>

#include "engine/base/log/Log.h"
#include "engine/skeleton/AnimationJsonReader.h"
#include "engine/skeleton/JsonFields.h"
#include "engine/skeleton/SkippedFeatures.h"

namespace engine {

namespace {

std::string quoted(const std::string& kind, const std::string& name) {
    return kind + " \"" + name + "\"";
}

// The editor's major version from "3.8.99"; files without one are read in the newest form.
int majorVersion(const std::string& version) {
    // The parse stops at the first character that is not a digit, so "3.8.99" gives 3. An empty
    // string, or one such as "v3.8" that does not start with a number, is an error and gives 4.
    int major = 4;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), major);
    (void)end;
    return error == std::errc() ? major : 4;
}

// Reads two hex digits at `at` into 0..1, so "80" is 128 and gives about 0.502. The caller must
// make sure that both characters exist; `out` is written only on success.
bool hexByte(const std::string& text, size_t at, float& out) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    // from_chars succeeds after a single good digit, so "4G" would pass as 4 without the check
    // that both characters were used.
    if (error != std::errc() || end != text.data() + at + 2) {
        return false;
    }
    out = float(value) / 255.0f;
    return true;
}

// "RRGGBBAA" (or "RRGGBB", opaque).
SkeletonColor readColor(const JsonFields& fields, const Json::Value& object,
                        const std::string& context) {
    SkeletonColor color;
    const std::string text = fields.text(object, "color", "FFFFFFFF", context);
    SkeletonColor parsed;
    // The length test comes first because hexByte reads without a bounds check. With six digits
    // the alpha keeps its default of 1: "FF8000" gives red 1, green about 0.502, blue 0, alpha 1.
    const bool ok = (text.size() == 8 || text.size() == 6) && hexByte(text, 0, parsed.r) &&
                    hexByte(text, 2, parsed.g) && hexByte(text, 4, parsed.b) &&
                    (text.size() == 6 || hexByte(text, 6, parsed.a));
    // `parsed` may be half filled by now, for instance when only the blue digits are bad, so the
    // untouched white `color` is returned instead.
    if (!ok) {
        fields.complain(context, "\"color\" is not RRGGBBAA, using white");
        return color;
    }
    return parsed;
}

// Holds the state of one document's reading. unsupported_ and skipped_ only grow and are never
// cleared here, so an instance serves a single read; a second one would report the first
// document's features again.
class Reader {
public:
    Reader(const Atlas& atlas, const std::string& source) : atlas_(atlas), fields_(source) {}

    std::shared_ptr<const SkeletonData> read(const Json::Value& root) {
        auto data = std::make_shared<SkeletonData>();
        data->source = fields_.source();
        // orEmpty stands in for a missing "skeleton" member, so the version is then read from an
        // empty object and becomes "".
        data->version =
            fields_.text(*orEmpty(JsonFields::member(root, "skeleton")), "spine", "", "skeleton");
        // The pages must be in place before readSkins, because readRegion stores the addresses of
        // elements of this vector. Adding or removing pages later could leave those pointers
        // dangling.
        data->pages = atlas_.getPages();
        readBones(*data, root);
        // Tested after reading rather than on the JSON, so a file whose bones were all skipped is
        // refused just like one without a "bones" array.
        if (data->bones.empty()) {
            fields_.complain("bones", "the skeleton has no usable bone, refused");
            return nullptr;
        }
        readSlots(*data, root);
        readSkins(*data, root);
        // Has to run between the skins and the animations: it needs the finished attachment maps,
        // and it leaves the slots' setup names settled before the animation reader is given the
        // data.
        checkSetupAttachments(*data);
        readAnimations(*data, root);
        for (const char* part : {"ik", "transform", "path", "events"}) {
            const Json::Value* value = JsonFields::member(root, part);
            // An empty section, such as "ik": [], loses nothing by being ignored and is not
            // reported.
            if (value != nullptr && (value->isArray() || value->isObject()) && !value->empty()) {
                unsupported_.insert(part);
            }
        }
        // Logged only now because readAnimations passes unsupported_ to its reader as well. The
        // set drops repeats and sorts the names, so "ik" and "events" come out as "events, ik".
        if (!unsupported_.empty()) {
            std::string list;
            for (const std::string& part : unsupported_) {
                list += (list.empty() ? "" : ", ") + part;
            }
            fields_.complain("skeleton", "parts this runtime does not play were ignored: " + list);
        }
        skipped_.report(fields_.source());
        return data;
    }

private:
    // Lets callers dereference a member that may be missing. The shared empty object is static, so
    // the returned pointer stays valid after the call.
    static const Json::Value* orEmpty(const Json::Value* value) {
        static const Json::Value empty(Json::objectValue);
        return value != nullptr ? value : &empty;
    }

    // Keeps the file's order and accepts a parent only if it is already stored, so a parent's
    // index is always lower than its child's and no cycle can form. Skipping a bone therefore also
    // skips its descendants, and later the slots attached to them, since their names are not found
    // either.
    void readBones(SkeletonData& data, const Json::Value& root) {
        const Json::Value* bones = JsonFields::member(root, "bones");
        if (bones == nullptr || !bones->isArray()) {
            return;
        }
        for (Json::ArrayIndex i = 0; i < bones->size(); ++i) {
            const Json::Value& bone = (*bones)[i];
            // Messages about an unusable entry use its position in the file, because it may have
            // no name. After a skip that position no longer equals the bone's index in data.bones.
            const std::string name = fields_.text(bone, "name", "", "bone " + std::to_string(i));
            const std::string context = quoted("bone", name);
            if (!bone.isObject() || name.empty() || data.findBone(name) >= 0) {
                fields_.complain("bone " + std::to_string(i),
                                 "not an object, without a name or a duplicate name, skipped");
                continue;
            }
            BoneData read;
            read.name = name;
            const std::string parent = fields_.text(bone, "parent", "", context);
            // A bone without a parent keeps BoneData's default for the field. More than one such
            // bone is accepted.
            if (!parent.empty()) {
                read.parent = data.findBone(parent);
                if (read.parent < 0) {
                    fields_.complain(context,
                                     "parent \"" + parent + "\" is not an earlier bone, skipped");
                    continue;
                }
            }
            read.length = fields_.number(bone, "length", 0.0f, context);
            read.x = fields_.number(bone, "x", 0.0f, context);
            read.y = fields_.number(bone, "y", 0.0f, context);
            read.rotation = fields_.number(bone, "rotation", 0.0f, context);
            read.scaleX = fields_.number(bone, "scaleX", 1.0f, context);
            read.scaleY = fields_.number(bone, "scaleY", 1.0f, context);
            read.shearX = fields_.number(bone, "shearX", 0.0f, context);
            read.shearY = fields_.number(bone, "shearY", 0.0f, context);
            read.inherit = readInherit(bone, context);
            data.bones.push_back(std::move(read));
        }
    }

    // Editors up to 4.1 write "transform", 4.2 "inherit"; both take the same names.
    BoneInherit readInherit(const Json::Value& bone, const std::string& context) {
        // "inherit" wins when a bone has both keys. The chosen key is kept so that the complaint
        // below names the one the file really used.
        const char* key = JsonFields::member(bone, "inherit") != nullptr ? "inherit" : "transform";
        const std::string mode = fields_.text(bone, key, "normal", context);
        static const std::pair<const char*, BoneInherit> kModes[] = {
            {"normal", BoneInherit::Normal},
            {"onlyTranslation", BoneInherit::OnlyTranslation},
            {"noRotationOrReflection", BoneInherit::NoRotationOrReflection},
            {"noScale", BoneInherit::NoScale},
            {"noScaleOrReflection", BoneInherit::NoScaleOrReflection},
        };
        for (const auto& [name, inherit] : kModes) {
            if (mode == name) {
                return inherit;
            }
        }
        fields_.complain(context, std::string("unknown \"") + key + "\" \"" + mode +
                                      "\", inheriting everything");
        return BoneInherit::Normal;
    }

    // Stores the usable slots in file order. Their final index is the position after skipping:
    // with A, B and C in the file and B on an unknown bone, C gets index 1, and attachments[1] is
    // C's map. Code after this must look slots up by name, not by their place in the JSON.
    void readSlots(SkeletonData& data, const Json::Value& root) {
        const Json::Value* slots = JsonFields::member(root, "slots");
        if (slots == nullptr) {
            return;
        }
        if (!slots->isArray()) {
            fields_.complain("slots", "not an array, no slots");
            return;
        }
        for (Json::ArrayIndex i = 0; i < slots->size(); ++i) {
            const Json::Value& slot = (*slots)[i];
            const std::string name = fields_.text(slot, "name", "", "slot " + std::to_string(i));
            const std::string context = quoted("slot", name);
            if (!slot.isObject() || name.empty() || data.findSlot(name) >= 0) {
                fields_.complain("slot " + std::to_string(i),
                                 "not an object, without a name or a duplicate name, skipped");
                continue;
            }
            SlotData read;
            read.name = name;
            const std::string bone = fields_.text(slot, "bone", "", context);
            read.bone = data.findBone(bone);
            if (read.bone < 0) {
                fields_.complain(context, "bone \"" + bone + "\" is unknown, skipped");
                continue;
            }
            read.color = readColor(fields_, slot, context);
            // Only the name can be taken here, as the skins are not read yet;
            // checkSetupAttachments clears it if it leads nowhere.
            read.attachment = fields_.text(slot, "attachment", "", context);
            const std::string blend = fields_.text(slot, "blend", "normal", context);
            if (blend == "additive") {
                read.blend = SlotBlendMode::Additive;
            } else if (blend == "multiply") {
                read.blend = SlotBlendMode::Multiply;
            } else if (blend == "screen") {
                read.blend = SlotBlendMode::Screen;
            } else if (blend != "normal") {
                fields_.complain(context, "unknown blend \"" + blend + "\", using normal");
            }
            data.slots.push_back(std::move(read));
        }
        data.attachments.resize(data.slots.size());
    }

    // The default skin's attachments by slot name, from either form of "skins". The other
    // skins are named as not supported, and their attachments noted as left out.
    const Json::Value* defaultSkin(const SkeletonData& data, const Json::Value& root) {
        const Json::Value* skins = JsonFields::member(root, "skins");
        if (skins == nullptr) {
            return nullptr;
        }
        const Json::Value* found = nullptr;
        // Kept apart from `found`, because a default skin without attachments leaves `found` null
        // and must not be reported as missing.
        bool hasDefault = false;
        if (skins->isObject()) {
            for (const auto& skin : JsonFields::members(*skins)) {
                if (skin.name == "default") {
                    found = &skin.value;
                    hasDefault = true;
                } else {
                    skipSkin(data, skin.name, skin.value);
                }
            }
        } else if (skins->isArray()) {
            for (const Json::Value& skin : *skins) {
                const std::string name = fields_.text(skin, "name", "", "skins");
                const Json::Value* attachments = JsonFields::member(skin, "attachments");
                // Should the array hold a second "default", the first one stays in use and the
                // later one is treated like any other skin.
                if (name == "default" && !hasDefault) {
                    found = attachments; // null for a default skin without attachments
                    hasDefault = true;
                } else {
                    skipSkin(data, name.empty() ? "(unnamed)" : name, *orEmpty(attachments));
                }
            }
        }
        if (!hasDefault) {
            fields_.complain("skins", "no default skin, no attachments");
        }
        return found;
    }

    // Records each attachment under its slot, so that checkSetupAttachments can tell a name lost
    // with this skin from one that never existed. The skin itself is noted once by name. For a
    // slot that is unknown, the index passed on is -1.
    void skipSkin(const SkeletonData& data, const std::string& name,
                  const Json::Value& attachments) {
        skipped_.note("skin", name, "only the default skin is worn");
        for (const auto& bySlot : JsonFields::members(attachments)) {
            const int slot = data.findSlot(bySlot.name);
            for (const auto& entry : JsonFields::members(bySlot.value)) {
                skipped_.skipAttachment(slot, entry.name);
            }
        }
    }

    void readSkins(SkeletonData& data, const Json::Value& root) {
        // Gives each slot a map, even an empty one, on every path out of here; the indexing
        // further down relies on the two vectors having equal length.
        data.attachments.resize(data.slots.size());
        const Json::Value* skin = defaultSkin(data, root);
        if (skin == nullptr) {
            return;
        }
        if (!skin->isObject()) {
            fields_.complain("default skin", "not an object, no attachments");
            return;
        }
        for (const auto& bySlot : JsonFields::members(*skin)) {
            const std::string slotName = bySlot.name;
            const int slot = data.findSlot(slotName);
            if (slot < 0 || !bySlot.value.isObject()) {
                fields_.complain(quoted("skin slot", slotName), "unknown slot or not an object");
                continue;
            }
            for (const auto& entry : JsonFields::members(bySlot.value)) {
                const std::string key = entry.name;
                const std::string context =
                    quoted("slot", slotName) + ", " + quoted("attachment", key);
                if (!entry.value.isObject()) {
                    fields_.complain(context, "not an object, skipped");
                    continue;
                }
                const std::string type = fields_.text(entry.value, "type", "region", context);
                // Other types leave no entry in the map, only a note of slot and key. A setup
                // attachment that names one is then cleared without a second complaint.
                if (type != "region") {
                    skipped_.note(type + " attachment", key);
                    skipped_.skipAttachment(slot, key);
                    continue;
                }
                // emplace keeps an entry that is already there, so a repeated key would not
                // replace the first attachment.
                data.attachments[size_t(slot)].emplace(key,
                                                       readRegion(data, key, entry.value, context));
            }
        }
    }

    // Builds one attachment and ties it to its picture. It always returns one, even without a
    // region, so that the slot's setup name and other lookups by key still find it.
    RegionAttachment readRegion(const SkeletonData& data, const std::string& key,
                                const Json::Value& map, const std::string& context) {
        RegionAttachment attachment;
        attachment.name = key;
        // The path falls back to "name", then to the key. An entry "head" with only "name":
        // "hero/head" takes its picture from "hero/head", yet is still looked up as "head", since
        // attachment.name stays the key.
        attachment.path =
            fields_.text(map, "path", fields_.text(map, "name", key, context), context);
        attachment.x = fields_.number(map, "x", 0.0f, context);
        attachment.y = fields_.number(map, "y", 0.0f, context);
        attachment.rotation = fields_.number(map, "rotation", 0.0f, context);
        attachment.scaleX = fields_.number(map, "scaleX", 1.0f, context);
        attachment.scaleY = fields_.number(map, "scaleY", 1.0f, context);
        attachment.color = readColor(fields_, map, context);
        const Json::Value* sequence = JsonFields::member(map, "sequence");
        const AtlasRegion* region = sequence != nullptr
                                        ? sequenceSetupFrame(attachment.path, *sequence, context)
                                        : atlas_.findRegion(attachment.path);
        if (sequence != nullptr) {
            skipped_.note("sequence attachment", key, "sequences show their setup frame");
        }
        // Without a size in the file the picture keeps its own, one unit per pixel.
        attachment.width =
            fields_.number(map, "width", region ? float(region->originalWidth) : 0.0f, context);
        attachment.height =
            fields_.number(map, "height", region ? float(region->originalHeight) : 0.0f, context);
        if (region == nullptr) {
            // For a sequence the complaint has already been made by sequenceSetupFrame, with the
            // frame's full name.
            if (sequence == nullptr) {
                fields_.complain(context, "region \"" + attachment.path +
                                              "\" is not in the atlas, it draws nothing");
            }
            attachment.bind(nullptr, nullptr, -1);
        } else {
            // region->page indexes the atlas's pages, and data.pages is a copy in the same order,
            // so the index fits both. The pointer goes to the copy, which lives as long as the
            // skeleton data and does not depend on the atlas.
            attachment.bind(region, &data.pages[size_t(region->page)], region->page);
        }
        return attachment;
    }

    // A sequence's frames are the path followed by the frame number (from "start", padded
    // with zeros to "digits"), or regions of the path's name told apart by their index.
    const AtlasRegion* sequenceSetupFrame(const std::string& path, const Json::Value& sequence,
                                          const std::string& context) {
        const auto whole = [&](const char* key, float fallback, float most) {
            const float value = fields_.number(sequence, key, fallback, context);
            // Clamped as a float: a wild value must not overflow the conversion.
            return int(std::clamp(std::floor(value), 0.0f, most));
        };
        // Each part is at most 1,000,000, so the sum fits an int. A negative value becomes 0 and a
        // fraction is rounded down.
        const int frame = whole("start", 1.0f, 1e6f) + whole("setup", 0.0f, 1e6f);
        const int digits = whole("digits", 0.0f, 9.0f);
        std::string number = std::to_string(frame);
        // Pads but never cuts. With path "run_", start 1, setup 2 and digits 4, the frame is 3 and
        // the name "run_0003"; with digits 1, frame 12 stays "12".
        if (number.size() < size_t(digits)) {
            number.insert(0, size_t(digits) - number.size(), '0');
        }
        if (const AtlasRegion* region = atlas_.findRegion(path + number)) {
            return region;
        }
        // The second form compares the bare number, so padding plays no part: frame 3 matches a
        // region named "run_" with index 3.
        for (const AtlasRegion& region : atlas_.getRegions()) {
            if (region.name == path && region.index == frame) {
                return &region;
            }
        }
        fields_.complain(context, "the sequence's setup frame \"" + path + number +
                                      "\" is not in the atlas either, it draws nothing");
        return nullptr;
    }

    // Afterwards each slot's setup attachment is either empty or a key of that slot's map, so
    // later lookups of it succeed.
    void checkSetupAttachments(SkeletonData& data) {
        for (size_t i = 0; i < data.slots.size(); ++i) {
            SlotData& slot = data.slots[i];
            if (!slot.attachment.empty() &&
                data.findAttachment(int(i), slot.attachment) == nullptr) {
                if (skipped_.isSkipped(int(i), slot.attachment)) {
                    slot.attachment.clear(); // its feature is named already
                    continue;
                }
                fields_.complain(quoted("slot", slot.name),
                                 "setup attachment \"" + slot.attachment +
                                     "\" is not in the default skin, the slot starts empty");
                slot.attachment.clear();
            }
        }
    }

    void readAnimations(SkeletonData& data, const Json::Value& root) {
        const Json::Value* animations = JsonFields::member(root, "animations");
        if (animations == nullptr) {
            return;
        }
        if (!animations->isObject()) {
            fields_.complain("animations", "not an object, no animations");
            return;
        }
        // The reader gets the data with bones, slots and attachments complete, and shares skipped_
        // and unsupported_ with this class, so what it leaves out joins the same closing reports.
        AnimationJsonReader reader(fields_, data, majorVersion(data.version), skipped_,
                                   unsupported_);
        for (const auto& entry : JsonFields::members(*animations)) {
            const std::string name = entry.name;
            if (data.findAnimation(name) != nullptr) {
                fields_.complain(quoted("animation", name), "duplicate name, skipped");
                continue;
            }
            // An animation the reader gives up on comes back as an empty optional and is not
            // stored; the others are still read.
            if (std::optional<Animation> animation = reader.read(name, entry.value)) {
                data.animations.push_back(std::move(*animation));
            }
        }
    }

    // Held by reference, so the atlas must outlive the Reader. That holds in
    // SkeletonJsonReader::read, where the Reader is a temporary used within the call.
    const Atlas& atlas_;
    JsonFields fields_;
    std::set<std::string> unsupported_;
    SkippedFeatures skipped_;
};

} // namespace

std::shared_ptr<const SkeletonData>
SkeletonJsonReader::read(std::string_view json, const Atlas& atlas, const std::string& sourceName) {
    Json::CharReaderBuilder builder;
    // Comments in the text need not be kept with the values, since the document is only read and
    // then dropped.
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    Json::Value document;
    std::string errors;
    // Stays false when parse throws, so an exception and an ordinary syntax error take the same
    // way out below, each with its own text in `errors`.
    bool parsed = false;
    try {
        // The begin and end pointers matter: a string_view need not end in a null character.
        parsed = parser->parse(json.data(), json.data() + json.size(), &document, &errors);
    } catch (const std::exception& error) {
        // The JSON library throws when nesting exceeds its depth limit.
        errors = error.what();
    }
    if (!parsed) {
        log("SkeletonJsonReader: %s: not JSON (%s), refused", sourceName.c_str(), errors.c_str());
        return nullptr;
    }
    // Valid JSON can also be an array or a bare number, which has no members for the Reader to
    // look up by name.
    if (!document.isObject()) {
        log("SkeletonJsonReader: %s: the document is not an object, refused", sourceName.c_str());
        return nullptr;
    }
    // Can still be null here, when no bone was usable, so callers must check the result even for
    // well-formed JSON.
    return Reader(atlas, sourceName).read(document);
}

} // namespace engine
