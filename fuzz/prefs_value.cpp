// Stored preference values: deciphering any stored bytes and reading them as each value type,
// and reading any text as each type and as an item list, must neither crash nor read outside
// the value. Input: one mode byte, then the rest. Mode even: the rest is a stored (enciphered)
// value. Mode odd: the rest is the text of a value, enciphered first, so the typed parsing is
// reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    engine::KeyValueStore store;
    tavelorn::Prefs prefs(store);
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] % 2 == 0) {
        store.setDataForKey("value", rest);
        std::vector<uint8_t> copy = rest;
        if (prefs.decryptData(copy) && copy.size() > rest.size()) {
            std::abort();
        }
    } else {
        prefs.saveData("value", std::string(rest.begin(), rest.end()));
        if (prefs.loadData<std::string>("value", "") !=
            std::string(rest.begin(), std::find(rest.begin(), rest.end(), uint8_t{0}))) {
            std::abort();
        }
    }
    prefs.loadData<int>("value", "0");
    prefs.loadData<long>("value", "0");
    prefs.loadData<float>("value", "0");
    prefs.loadData<double>("value", "0");
    prefs.loadData<bool>("value", "false");
    prefs.loadData<std::string>("value", "");
    store.setDataForKey("ownedItems", store.getDataForKey("value"));
    prefs.loadOwnedItems();
    return 0;
}
