#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// The features of one skeleton file that this runtime does not play (clipping or mesh
/// attachments, sequences, skins other than the default), gathered while reading so that each
/// is named once per file, and the attachments they left out, so that nothing later reports
/// those as missing from the atlas or the skin. Internal to the skeleton readers.
class SkippedFeatures {
public:
    /// One use of a feature, `kind` as the log names it ("clipping attachment", "skin"), by
    /// `user`. `consequence` ends the log line ("" for none).
    void note(const std::string& kind, const std::string& user,
              const std::string& consequence = "");
    /// A slot's attachment left out because of such a feature.
    void skipAttachment(int slot, const std::string& name);
    bool isSkipped(int slot, std::string_view name) const;

    /// One line per feature: `skeleton "<source>": <kind> "<first user>" is not supported`,
    /// with how many uses the file has when there are more.
    void report(const std::string& source) const;

private:
    struct Use {
        std::string first;
        std::string consequence;
        size_t count = 0;
    };

    std::map<std::string, Use> features_;
    std::set<std::pair<int, std::string>> attachments_;
};

} // namespace engine
