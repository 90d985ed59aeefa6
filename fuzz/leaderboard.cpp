// The desktop host's leaderboard file: any text must parse or be refused without a crash, and
// a board that parsed must write out and parse back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Leaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tavelorn::platform::Leaderboard;
    std::vector<Leaderboard::Entry> entries;
    std::string error;
    if (!Leaderboard::parse(std::string(reinterpret_cast<const char*>(data), size), entries,
                            error)) {
        return 0;
    }
    std::vector<Leaderboard::Entry> again;
    if (entries.size() > Leaderboard::capacity ||
        !Leaderboard::parse(Leaderboard::write(entries), again, error) || again != entries) {
        std::abort();
    }
    return 0;
}
