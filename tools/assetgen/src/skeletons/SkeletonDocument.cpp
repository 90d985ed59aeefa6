/*
 * Writes a skeleton document as Spine JSON: bones, slots, one default skin and the animations,
 * streamed in that order by toJson(). Numbers and names go through number() and quoted(), so equal
 * documents give equal text. Most fields that hold the format's default are left out. Parts refer
 * to each other by name only, and nothing here checks those names, so whoever fills the document
 * has to keep them consistent.
 */
#include "skeletons/SkeletonDocument.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace assetgen::skel {

namespace {

// Four decimals are far below a pixel and a frame; trailing zeros and "-0" are dropped so the
// text does not depend on rounding noise.
std::string number(double v) {
    // Half of the last printed place: anything smaller would round to "0.0000" or "-0.0000".
    if (std::fabs(v) < 0.00005) {
        return "0";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    std::string s = buffer;
    // The text has a decimal point, which stops the loop before it can eat zeros of the whole
    // part: 100 becomes "100.0000", then "100." and, with the point dropped below, "100".
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// Escapes only quotes and backslashes. Control characters such as a line break pass through
// unchanged, and JSON forbids them in strings, so names must not contain any.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

void writeKey(std::ostringstream& out, const BoneKey& key, BoneTimeline::Kind kind,
              const BoneKey* next) {
    // Rotation has one channel, written as "value"; the other kinds have two, written as "x" and
    // "y".
    const bool rotate = kind == BoneTimeline::Kind::Rotate;
    out << "{\"time\": " << number(key.time);
    if (rotate) {
        out << ", \"value\": " << number(key.values[0]);
    } else {
        out << ", \"x\": " << number(key.values[0]) << ", \"y\": " << number(key.values[1]);
    }
    // The curve of the last key has nothing to lead to.
    if (next != nullptr && key.curve == Curve::Stepped) {
        out << ", \"curve\": \"stepped\"";
    } else if (next != nullptr && key.curve == Curve::Bezier) {
        out << ", \"curve\": [";
        // The control points form one flat list, four numbers per channel: 4 for a rotation, 8
        // otherwise, with all of x before y. `c + i` is 0 only for the very first number, which is
        // the one without a comma.
        const int channels = rotate ? 1 : 2;
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < 4; ++i) {
                out << (c + i > 0 ? ", " : "") << number(key.bezier[c][i]);
            }
        }
        out << "]";
    }
    out << "}";
}

const char* kindName(BoneTimeline::Kind kind) {
    switch (kind) {
    case BoneTimeline::Kind::Rotate:
        return "rotate";
    case BoneTimeline::Kind::Translate:
        return "translate";
    default:
        return "scale";
    }
}

void writeAnimation(std::ostringstream& out, const Animation& a) {
    out << "    " << quoted(a.name) << ": {\n";
    // Bone timelines grouped by bone, in bone-name order.
    std::map<std::string, std::vector<const BoneTimeline*>> byBone;
    // The map keeps pointers into `a.bones`, which stays unchanged while it is in use. Timelines
    // of one bone keep their given order. The kind becomes a JSON key, so a bone should have at
    // most one timeline of each kind.
    for (const BoneTimeline& t : a.bones) {
        byBone[t.bone].push_back(&t);
    }
    out << "      \"bones\": {";
    bool firstBone = true;
    for (const auto& [bone, timelines] : byBone) {
        out << (firstBone ? "\n" : ",\n") << "        " << quoted(bone) << ": {";
        firstBone = false;
        for (std::size_t i = 0; i < timelines.size(); ++i) {
            const BoneTimeline& t = *timelines[i];
            out << (i ? ", " : "") << "\n          " << quoted(kindName(t.kind)) << ": [";
            for (std::size_t k = 0; k < t.keys.size(); ++k) {
                out << (k ? ",\n            " : "\n            ");
                // The last key gets a null `next`, which is how writeKey() knows to leave out its
                // curve.
                writeKey(out, t.keys[k], t.kind, k + 1 < t.keys.size() ? &t.keys[k + 1] : nullptr);
            }
            out << "\n          ]";
        }
        out << "\n        }";
    }
    out << "\n      }";
    if (!a.slots.empty()) {
        out << ",\n      \"slots\": {";
        for (std::size_t s = 0; s < a.slots.size(); ++s) {
            const AttachmentTimeline& t = a.slots[s];
            out << (s ? ",\n" : "\n") << "        " << quoted(t.slot) << ": {\"attachment\": [";
            for (std::size_t k = 0; k < t.keys.size(); ++k) {
                const AttachmentKey& key = t.keys[k];
                // An empty name becomes a JSON null, which clears the slot from that time on.
                out << (k ? ", " : "") << "{\"time\": " << number(key.time)
                    << ", \"name\": " << (key.name.empty() ? "null" : quoted(key.name)) << "}";
            }
            out << "]}";
        }
        out << "\n      }";
    }
    out << "\n    }";
}

} // namespace

// The four numbers are written as the skeleton's bounds without being checked against the parts.
// Bones and slots keep the order of their vectors: Spine looks up a parent among the bones already
// read, so parents must come first, and the slot order is the drawing order.
std::string SkeletonDocument::toJson(double x, double y, double width, double height) const {
    std::ostringstream out;
    out << "{\n  \"skeleton\": {\"spine\": \"4.1.00\", \"x\": " << number(x)
        << ", \"y\": " << number(y) << ", \"width\": " << number(width)
        << ", \"height\": " << number(height) << ", \"images\": \"./\"},\n";
    out << "  \"bones\": [";
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        out << (i ? ",\n" : "\n") << "    {\"name\": " << quoted(b.name);
        if (!b.parent.empty()) {
            out << ", \"parent\": " << quoted(b.parent);
        }
        // Zero offsets and scales of 1 are what a reader assumes when the field is missing.
        if (b.length != 0) {
            out << ", \"length\": " << number(b.length);
        }
        if (b.x != 0) {
            out << ", \"x\": " << number(b.x);
        }
        if (b.y != 0) {
            out << ", \"y\": " << number(b.y);
        }
        if (b.rotation != 0) {
            out << ", \"rotation\": " << number(b.rotation);
        }
        if (b.scaleX != 1) {
            out << ", \"scaleX\": " << number(b.scaleX);
        }
        if (b.scaleY != 1) {
            out << ", \"scaleY\": " << number(b.scaleY);
        }
        out << "}";
    }
    out << "\n  ],\n  \"slots\": [";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        out << (i ? ",\n" : "\n") << "    {\"name\": " << quoted(s.name)
            << ", \"bone\": " << quoted(s.bone);
        // Opaque white means no tint and is the default. The comparison is by exact text, so a
        // lower-case spelling would be written out.
        if (s.colour != "FFFFFFFF") {
            out << ", \"color\": " << quoted(s.colour);
        }
        if (!s.attachment.empty()) {
            out << ", \"attachment\": " << quoted(s.attachment);
        }
        out << "}";
    }
    out << "\n  ],\n  \"skins\": [{\"name\": \"default\", \"attachments\": {";
    // Attachments grouped by slot, in drawing order, each slot's in the order given.
    bool firstSlot = true;
    // Going through the slots and not the attachments gives the drawing order. An attachment whose
    // slot name matches no slot is never written, and a slot without attachments gets no entry.
    for (const Slot& s : slots) {
        bool any = false;
        for (const Attachment& a : attachments) {
            if (a.slot != s.name) {
                continue;
            }
            // The first match opens the slot's object, with a comma before it unless it is the
            // first slot written; later matches only need a separator.
            out << (any ? ",\n"
                        : std::string(firstSlot ? "\n" : ",\n") + "    " + quoted(s.name) + ": {\n")
                << "      " << quoted(a.name) << ": {";
            // A path is needed only when the picture has another name than the attachment, as when
            // "foot_epic3" draws "foot_epic".
            if (!a.path.empty() && a.path != a.name) {
                out << "\"path\": " << quoted(a.path) << ", ";
            }
            out << "\"x\": " << number(a.x) << ", \"y\": " << number(a.y);
            if (a.rotation != 0) {
                out << ", \"rotation\": " << number(a.rotation);
            }
            out << ", \"width\": " << number(a.width) << ", \"height\": " << number(a.height)
                << "}";
            any = true;
            firstSlot = false;
        }
        if (any) {
            out << "\n    }";
        }
    }
    out << "\n  }}],\n  \"animations\": {\n";
    for (std::size_t i = 0; i < animations.size(); ++i) {
        writeAnimation(out, animations[i]);
        // writeAnimation() ends without a line break, so the comma can follow its closing brace
        // directly.
        out << (i + 1 < animations.size() ? ",\n" : "\n");
    }
    out << "  }\n}\n";
    return out.str();
}

} // namespace assetgen::skel
