// "missions.json": any text must load without a crash, every mission must land in exactly one
// difficulty list, and the random picks must stay inside the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/log/Log.h"
#include "progression/MissionLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        tavelorn::missions::MissionLoader::setReseedFromClock(false);
        return true;
    }();
    (void)quiet;
    using tavelorn::missions::MissionLoader;
    MissionLoader loader(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    const size_t all = loader.getMissions().size();
    if (loader.getMissions(0).size() + loader.getMissions(1).size() +
            loader.getMissions(2).size() !=
        all) {
        std::abort();
    }
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        const auto mission = loader.randomMission(difficulty);
        if ((mission == nullptr) != loader.getMissions(difficulty).empty()) {
            std::abort();
        }
        if (mission) {
            mission->update(1.0f);
            mission->reset();
            mission->progress();
        }
    }
    return 0;
}
