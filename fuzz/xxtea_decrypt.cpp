// Deciphering stored preference values: any bytes must give either nothing or a text that
// enciphers back to a value of the same size and deciphers to itself.
// Input: one byte of key length (taken modulo 21, so keys beyond 16 bytes are covered), the key,
// then the enciphered value.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/storage/Xxtea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    size_t keyLen = data[0] % 21;
    if (keyLen > size - 1) {
        keyLen = size - 1;
    }
    const uint8_t* key = data + 1;
    const uint8_t* value = key + keyLen;
    const size_t valueLen = size - 1 - keyLen;

    // A copy of exactly the value's size, so that any read past it is caught.
    const std::vector<uint8_t> exact(value, value + valueLen);
    const std::vector<uint8_t> text = engine::xxteaDecrypt(exact.data(), exact.size(), key, keyLen);
    if (text.empty()) {
        return 0;
    }
    const std::vector<uint8_t> again = engine::xxteaEncrypt(text.data(), text.size(), key, keyLen);
    if (again.size() != valueLen ||
        engine::xxteaDecrypt(again.data(), again.size(), key, keyLen) != text) {
        __builtin_trap();
    }
    return 0;
}
