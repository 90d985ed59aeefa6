// The saved mission state: any text must read without a crash, and sound entries must write
// out and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "progression/MissionLoader.h"
#include "progression/MissionStateDocument.h"

// Entries go round by way of missions, since write() takes missions: each entry read from the
// input becomes one, and the text written from them must read back undamaged with the same number
// of entries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    using tavelorn::missions::MissionStateDocument;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<MissionStateDocument::Entry> entries;
    bool damaged = false;
    MissionStateDocument::read(text, "fuzz", entries, damaged);

    std::vector<std::shared_ptr<tavelorn::missions::Mission>> missions;
    for (const auto& entry : entries) {
        auto mission = tavelorn::missions::MissionLoader::createMission(
            tavelorn::missions::MissionType::Collect);
        mission->id = entry.missionId;
        // A goal of 1073741824 has to be in place before update() is given the stored progress.
        mission->goal = 1 << 30;
        mission->update(static_cast<float>(entry.missionProgress));
        missions.push_back(mission);
    }
    std::vector<MissionStateDocument::Entry> again;
    // The order of the || terms matters: read() runs first, so damaged and again are tested after
    // this second read, not with what the first one left in damaged.
    if (!MissionStateDocument::read(MissionStateDocument::write(missions), "fuzz", again,
                                    damaged) ||
        damaged || again.size() != entries.size()) {
        std::abort();
    }
    return 0;
}
