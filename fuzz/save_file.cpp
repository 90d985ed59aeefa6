// The save file: any bytes as tavelorn.db, opened by the store and read through the
// preferences, must neither crash nor leave the game without a working save: a file that is
// not a sound store is set aside and replaced, so a value saved afterwards must come back.
// Input: the database file. Every file goes into one folder per process, emptied after each
// input and removed at exit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/shared/PreferenceKeys.h"
#include "engine/base/log/Log.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/Prefs.h"

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavelorn-fuzz-save-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const char* name) const { return (path_ / name).string(); }

    void empty() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

private:
    std::filesystem::path path_;
};

void readEverything(tavelorn::Prefs& prefs) {
    using namespace tavelorn;
    prefs.loadData<int>(key_money, "0");
    prefs.loadData<float>(key_highscore, "0");
    prefs.loadData<int>(key_total_items, "0");
    prefs.loadData<std::string>(key_missions, "");
    prefs.loadData<std::string>(key_solved_missions, "");
    prefs.loadTimestamp();
    prefs.showTutorial();
    prefs.loadOwnedItems();
    prefs.loadShopItems();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static const ScratchFolder folder;
    const std::string file = folder.file("tavelorn.db");
    {
        std::ofstream out(file, std::ios::binary);
        if (size > 0) {
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
    }
    {
        engine::KeyValueStore store(file);
        if (!store.isOpen()) {
            std::abort();
        }
        tavelorn::Prefs prefs(store);
        readEverything(prefs);
        prefs.saveData(tavelorn::key_money, 1500);
        if (!prefs.flush()) {
            std::abort();
        }
    }
    {
        engine::KeyValueStore store(file);
        tavelorn::Prefs prefs(store);
        if (prefs.loadData<int>(tavelorn::key_money, "0") != 1500) {
            std::abort();
        }
        readEverything(prefs);
    }
    folder.empty();
    return 0;
}
