/*
 * Turns bytes into 32-bit words with a length word at the end and runs the XXTEA block cipher over
 * the whole array. Encryption goes pack, key setup, encipher, unpack; decryption goes the other
 * way and checks the recovered length word before sizing the output by it. The two word loops
 * share one mixing function and must visit sums and words in exactly opposite order. No state is
 * kept between calls.
 */
#include "engine/base/storage/Xxtea.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {
namespace {

constexpr uint32_t DELTA = 0x9E3779B9u;

// Since e is below 4, the index (p & 3) ^ e stays within 0 to 3: p = 5 and e = 2 pick key[3]. Both
// directions must pass the same arguments for a word, or the subtraction would not cancel the
// addition.
uint32_t mix(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t key[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

std::array<uint32_t, 4> keyWords(const uint8_t* key, size_t keyLen) {
    std::array<uint8_t, 16> bytes{};
    if (key != nullptr) {
        std::copy_n(key, std::min<size_t>(keyLen, bytes.size()), bytes.begin());
    }
    std::array<uint32_t, 4> words{};
    for (size_t i = 0; i < 16; ++i) {
        words[i / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
    }
    return words;
}

// Byte-wise so that the result is the same on any host byte order and alignment.
uint32_t loadWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void storeWord(uint32_t word, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

} // namespace

void xxteaEncipherWords(uint32_t* words, size_t count, const uint32_t key[4]) {
    if (count < 2) {
        return;
    }
    const size_t last = count - 1;
    // Short arrays get more cycles: 2 words give 6 + 26 = 32, while 53 or more give 6.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / count);
    uint32_t sum = 0;
    uint32_t z = words[last];
    while (rounds-- > 0) {
        sum += DELTA;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < last; ++p) {
            const uint32_t y = words[p + 1];
            z = words[p] += mix(sum, y, z, p, e, key);
        }
        const uint32_t y = words[0];
        z = words[last] += mix(sum, y, z, p, e, key);
    }
}

void xxteaDecipherWords(uint32_t* words, size_t count, const uint32_t key[4]) {
    if (count < 2) {
        return;
    }
    const size_t last = count - 1;
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / count);
    // The sum on which enciphering ended, wrapped modulo 2^32 in the same way.
    uint32_t sum = rounds * DELTA;
    uint32_t y = words[0];
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        // Downwards, so that words[p - 1] still holds the value that was z when words[p] was
        // enciphered.
        size_t p = last;
        for (; p > 0; --p) {
            const uint32_t z = words[p - 1];
            y = words[p] -= mix(sum, y, z, p, e, key);
        }
        const uint32_t z = words[last];
        y = words[0] -= mix(sum, y, z, p, e, key);
        sum -= DELTA;
    }
}

std::vector<uint8_t> xxteaEncrypt(const uint8_t* data, size_t len, const uint8_t* key,
                                  size_t keyLen) {
    if (len > std::numeric_limits<uint32_t>::max()) {
        return {};
    }
    const size_t dataWords = (len + 3) / 4;
    // For 5 bytes this is two data words and the length word, so 12 bytes come out.
    std::vector<uint32_t> words(dataWords + 1, 0);
    for (size_t i = 0; i < len; ++i) {
        words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    }
    words[dataWords] = static_cast<uint32_t>(len);

    const auto k = keyWords(key, keyLen);
    xxteaEncipherWords(words.data(), words.size(), k.data());

    std::vector<uint8_t> out(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        storeWord(words[i], out.data() + 4 * i);
    }
    return out;
}

std::vector<uint8_t> xxteaDecrypt(const uint8_t* data, size_t len, const uint8_t* key,
                                  size_t keyLen) {
    if (data == nullptr || len < 8 || len % 4 != 0) {
        return {};
    }
    std::vector<uint32_t> words(len / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = loadWord(data + 4 * i);
    }
    const auto k = keyWords(key, keyLen);
    xxteaDecipherWords(words.data(), words.size(), k.data());

    // The length word must name a size that the data words hold with at most 3 bytes of
    // padding; anything else is a wrong key or damaged data.
    const uint64_t capacity = 4 * static_cast<uint64_t>(words.size() - 1);
    const uint64_t n = words.back();
    // With two data words the capacity is 8, so lengths 5 to 8 pass, and 4 fails because 4 + 3 <
    // 8. In 64 bits the addition cannot wrap.
    if (n > capacity || n + 3 < capacity) {
        return {};
    }
    std::vector<uint8_t> out(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    return out;
}

} // namespace engine
