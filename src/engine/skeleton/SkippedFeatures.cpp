/*
 * Gathers unsupported features while a skeleton is read and logs them together afterwards. Uses
 * are grouped by kind in a sorted map, so report() goes by kind name, not file order.
 */
#include "engine/skeleton/SkippedFeatures.h"

#include "engine/base/log/Log.h"

namespace engine {

void SkippedFeatures::note(const std::string& kind, const std::string& user,
                           const std::string& consequence) {
    Use& use = features_[kind];
    // A new kind starts at count 0, so only its first use stores the user and consequence; later
    // uses just raise the count.
    if (use.count++ == 0) {
        use.first = user;
        use.consequence = consequence;
    }
}

void SkippedFeatures::skipAttachment(int slot, const std::string& name) {
    attachments_.emplace(slot, name);
}

bool SkippedFeatures::isSkipped(int slot, std::string_view name) const {
    return attachments_.count({slot, std::string(name)}) != 0;
}

void SkippedFeatures::report(const std::string& source) const {
    for (const auto& [kind, use] : features_) {
        // The count includes the named first use: three uses add " (3 in the file)", a single one
        // adds nothing.
        const std::string more =
            use.count > 1 ? " (" + std::to_string(use.count) + " in the file)" : std::string();
        log("SkeletonJsonReader: skeleton \"%s\": %s \"%s\" is not supported%s%s%s", source.c_str(),
            kind.c_str(), use.first.c_str(), more.c_str(), use.consequence.empty() ? "" : "; ",
            use.consequence.c_str());
    }
}

} // namespace engine
