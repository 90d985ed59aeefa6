/*
 * Times XXTEA encryption and decryption of a 2 KiB JSON text, and the saving of twenty small
 * values to a key-value store on disk. The cipher benchmarks share one document and key, and give
 * their data rate in bytes of plain text. The store benchmark works in a temporary folder of its
 * own, removed at the end.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/storage/KeyValueStore.h"
#include "engine/base/storage/Xxtea.h"

namespace {

// The cipher calls pass its length as a literal 4, so the two must change together.
const std::string kKey = "tave";

// About 2 KiB of item list, the size of a full inventory document.
std::string itemDocument() {
    std::string document = "{\"items\":[";
    // Stops with room for the ending: twelve items and the closing brackets make 1,945 characters,
    // and the resize adds 103 spaces, which JSON allows after the document.
    for (int i = 0; document.size() < 2048 - 160; ++i) {
        if (i > 0) {
            document += ',';
        }
        document += "{\"item_name\":\"Boots of the Hill " + std::to_string(i) +
                    "\",\"equipped\":false,\"owned\":true,\"type\":3,\"quality\":1,\"price\":350,"
                    "\"weight\":0.25,\"level\":4,\"properties\":[{\"type\":2,\"value\":1.5}]}";
    }
    document += "]}";
    document.resize(2048, ' ');
    return document;
}

const uint8_t* keyBytes() {
    return reinterpret_cast<const uint8_t*>(kKey.data());
}

void BM_XxteaEncryptItemDocument(benchmark::State& state) {
    const std::string document = itemDocument();
    for (auto _ : state) {
        auto cipher = engine::xxteaEncrypt(reinterpret_cast<const uint8_t*>(document.data()),
                                           document.size(), keyBytes(), 4);
        benchmark::DoNotOptimize(cipher.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_XxteaEncryptItemDocument);

void BM_XxteaDecryptItemDocument(benchmark::State& state) {
    const std::string document = itemDocument();
    // Encrypted once, ahead of the loop, so only decryption is timed.
    const auto cipher = engine::xxteaEncrypt(reinterpret_cast<const uint8_t*>(document.data()),
                                             document.size(), keyBytes(), 4);
    for (auto _ : state) {
        auto text = engine::xxteaDecrypt(cipher.data(), cipher.size(), keyBytes(), 4);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_XxteaDecryptItemDocument);

// A profile save: twenty small values set, then one flush (a synced commit).
void BM_KeyValueStoreSetAndFlush20(benchmark::State& state) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "tavelorn-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `folder` then holds the real name.
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        // The inner scope destroys the store before its folder is deleted.
        engine::KeyValueStore store(folder + "/tavelorn.db");
        std::vector<uint8_t> value(24, 0);
        uint8_t round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < 20; ++i) {
                // The round number makes each value differ from the one saved under that key an
                // iteration earlier, even when it wraps from 255 to 0.
                value[0] = round;
                value[1] = static_cast<uint8_t>(i);
                store.setDataForKey("key_" + std::to_string(i), value);
            }
            if (!store.flush()) {
                state.SkipWithError("flush failed");
                // Break rather than return, so the folder is still removed.
                break;
            }
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeyValueStoreSetAndFlush20)->Unit(benchmark::kMicrosecond);

} // namespace
