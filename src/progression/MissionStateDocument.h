#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progression/Mission.h"

namespace tavelorn::missions {

/// The stored form of the active missions: compact JSON,
/// {"missions":[{"missionId":7,"missionProgress":30},...]}, in list order.
class MissionStateDocument {
public:
    struct Entry {
        int missionId = 0;
        int missionProgress = 0;
    };

    static std::string write(const std::vector<std::shared_ptr<Mission>>& missions);

    /// Parses a document; `source` names it in the log. False when the text is not a mission
    /// state at all (logged, no entries). An entry without integer members is logged and
    /// skipped, and `damaged` is set.
    static bool read(const std::string& text, const std::string& source,
                     std::vector<Entry>& entries, bool& damaged);
};

} // namespace tavelorn::missions
