/*
 * Checks the engine's XXTEA code on two levels: in-place enciphering of 32-bit words, and the byte
 * packaging that pads a text and adds its length. Results are compared with fixed values and with
 * a second implementation kept here. Expected packages come from referencePackage, which packs
 * bytes into words, appends a length word, runs referenceBtea and unpacks the result. Because it
 * takes the length word as an argument, the rejection tests can also forge packages whose length
 * does not match their data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/storage/Xxtea.h"

namespace {

// The published Corrected Block TEA, as Wheeler and Needham define it (n > 1 enciphers n words,
// n < -1 deciphers -n words), written out independently of the code under test.
#define REF_DELTA 0x9e3779b9
// The macro reads y, z, sum, p, e and key where it is expanded, so p must hold the index of the
// word being rewritten, with z the word before it and y the word after it, wrapping at the ends.
#define REF_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))
void referenceBtea(uint32_t* v, int n, const uint32_t key[4]) {
    uint32_t y, z, sum;
    unsigned p, rounds, e;
    if (n > 1) {
        rounds = 6 + 52 / n;
        sum = 0;
        z = v[n - 1];
        do {
            sum += REF_DELTA;
            e = (sum >> 2) & 3;
            for (p = 0; p < (unsigned)n - 1; p++) {
                y = v[p + 1];
                z = v[p] += REF_MX;
            }
            // The loop ended with p == n - 1, which the macro needs for the last word's key index;
            // its right neighbour wraps round to word 0.
            y = v[0];
            z = v[n - 1] += REF_MX;
        } while (--rounds);
    } else if (n < -1) {
        n = -n;
        rounds = 6 + 52 / n;
        // Deciphering starts from the sum that enciphering ended on, modulo 2^32, and walks both
        // the words and the sum backwards.
        sum = rounds * REF_DELTA;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            for (p = n - 1; p > 0; p--) {
                z = v[p - 1];
                y = v[p] -= REF_MX;
            }
            // Here p has counted down to 0, so the key index fits word 0, whose left neighbour is
            // the last word.
            z = v[n - 1];
            y = v[0] -= REF_MX;
            sum -= REF_DELTA;
        } while (--rounds);
    }
}
#undef REF_MX
#undef REF_DELTA

std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// What the byte packaging must produce, built by hand around the reference cipher.
std::vector<uint8_t> referencePackage(const std::vector<uint8_t>& text, uint32_t lengthWord,
                                      const std::vector<uint8_t>& keyBytes) {
    // Rounding up gives the padded data words and one more holds the length: 5 bytes make 2 + 1 =
    // 3 words. Starting from zeros makes the padding bytes zero.
    std::vector<uint32_t> words((text.size() + 3) / 4 + 1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        words[i / 4] |= uint32_t(text[i]) << (8 * (i % 4));
    }
    words.back() = lengthWord;
    uint32_t key[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < keyBytes.size() && i < 16; ++i) {
        key[i / 4] |= uint32_t(keyBytes[i]) << (8 * (i % 4));
    }
    referenceBtea(words.data(), static_cast<int>(words.size()), key);
    std::vector<uint8_t> out;
    for (uint32_t word : words) {
        for (int b = 0; b < 4; ++b) {
            out.push_back(static_cast<uint8_t>(word >> (8 * b)));
        }
    }
    return out;
}

std::vector<uint8_t> encrypt(const std::vector<uint8_t>& data, const std::string& key) {
    return engine::xxteaEncrypt(data.data(), data.size(),
                                reinterpret_cast<const uint8_t*>(key.data()), key.size());
}

std::vector<uint8_t> decrypt(const std::vector<uint8_t>& data, const std::string& key) {
    return engine::xxteaDecrypt(data.data(), data.size(),
                                reinterpret_cast<const uint8_t*>(key.data()), key.size());
}

} // namespace

TEST(XxteaTest, PublishedVectorTwoZeroWordsZeroKey) {
    const uint32_t key[4] = {0, 0, 0, 0};
    uint32_t words[2] = {0, 0};
    engine::xxteaEncipherWords(words, 2, key);
    // Fixed constants do not depend on referenceBtea, so an error shared by both implementations
    // would still show.
    EXPECT_EQ(words[0], 0x053704abu);
    EXPECT_EQ(words[1], 0x575d8c80u);
    engine::xxteaDecipherWords(words, 2, key);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);
}

TEST(XxteaTest, WordCipherMatchesTheReferenceForManySizesAndKeys) {
    std::mt19937 source(20240611);
    // The round count 6 + 52 / n falls from 32 at 2 words to 6 from 53 words on, so these sizes
    // cover its whole range.
    for (int count = 2; count <= 70; ++count) {
        uint32_t key[4];
        for (auto& k : key) {
            k = source();
        }
        std::vector<uint32_t> plain(count);
        for (auto& w : plain) {
            w = source();
        }
        std::vector<uint32_t> ours = plain;
        std::vector<uint32_t> theirs = plain;
        engine::xxteaEncipherWords(ours.data(), ours.size(), key);
        referenceBtea(theirs.data(), count, key);
        ASSERT_EQ(ours, theirs) << count << " words";
        engine::xxteaDecipherWords(ours.data(), ours.size(), key);
        ASSERT_EQ(ours, plain) << count << " words";
    }
}

TEST(XxteaTest, OneWordIsLeftAsItIs) {
    const uint32_t key[4] = {1, 2, 3, 4};
    uint32_t word = 0x12345678;
    engine::xxteaEncipherWords(&word, 1, key);
    EXPECT_EQ(word, 0x12345678u);
}

TEST(XxteaTest, BytePackagingMatchesTheReference) {
    struct Case {
        std::string text;
        std::string key;
    };
    // The explicit length 3 in the last case keeps the zero byte inside the text, where a plain
    // literal would end.
    const Case cases[] = {
        {"hello", "abcd"},               // 5 bytes: two data words and the length word
        {"1500", "tavelorn-key!"},       // one full word
        {"0.333333", ""},                // empty key is all zeros
        {"true", "0123456789abcdefXYZ"}, // only 16 key bytes count
        {std::string("a\0b", 3), "k"},
    };
    for (const auto& c : cases) {
        const auto text = bytes(c.text);
        const auto expected =
            referencePackage(text, static_cast<uint32_t>(text.size()), bytes(c.key));
        EXPECT_EQ(encrypt(text, c.key), expected) << c.text;
    }
}

TEST(XxteaTest, SizesAndRoundTripsOfEveryLengthUpTo40) {
    std::mt19937 source(7);
    const std::string keys[] = {"", "abcd", "tavelorn-key!", "0123456789abcdefg"};
    for (size_t n = 0; n <= 40; ++n) {
        std::vector<uint8_t> text(n);
        for (auto& b : text) {
            b = static_cast<uint8_t>(source());
        }
        for (const auto& key : keys) {
            const auto cipher = encrypt(text, key);
            // Room for the padded text plus the length word: 0 bytes give 4, 4 bytes give 8 and 5
            // bytes give 12.
            EXPECT_EQ(cipher.size(), 4 * ((n + 3) / 4 + 1)) << n;
            EXPECT_EQ(decrypt(cipher, key), text) << n << " bytes, key " << key;
        }
    }
}

TEST(XxteaTest, EmptyTextIsFourZeroBytesAndDecryptsToNothing) {
    // With no data words only the length word 0 is left, and a single word is not enciphered, so
    // the key has no effect.
    const auto cipher = encrypt({}, "abcd");
    EXPECT_EQ(cipher, std::vector<uint8_t>(4, 0));
    EXPECT_TRUE(decrypt(cipher, "abcd").empty());
}

TEST(XxteaTest, OnlyTheGivenKeyBytesCount) {
    const auto text = bytes("1234567");
    const auto cipher = encrypt(text, "abcd");
    // A four-byte key is that key padded with zeros...
    EXPECT_EQ(encrypt(text, std::string("abcd\0\0\0\0", 8)), cipher);
    // ...so a caller that passes 4 as the length of a longer key string gets the same result.
    const std::string longKey = "abcdefghijklm";
    EXPECT_EQ(engine::xxteaEncrypt(text.data(), text.size(),
                                   reinterpret_cast<const uint8_t*>(longKey.data()), 4),
              cipher);
    EXPECT_NE(encrypt(text, longKey), cipher);
}

TEST(XxteaTest, DecipherRejectsWhatDoesNotFit) {
    const std::string key = "abcd";
    const auto eight = bytes("abcdefgh"); // two data words: n may be 5..8
    struct Case {
        const char* name;
        std::vector<uint8_t> input;
    };
    // Eight data bytes fill two words, so a length of 4 or 9 cannot belong to them. A wrong key is
    // noticed only through the length word: for the 12-byte text it would have to decipher to
    // 9..12 to pass.
    const Case cases[] = {
        {"nothing", {}},
        {"one word", std::vector<uint8_t>(4, 0)},
        {"seven bytes", std::vector<uint8_t>(7, 1)},
        {"not a multiple of four", std::vector<uint8_t>(13, 1)},
        {"length word above the data", referencePackage(eight, 9, bytes(key))},
        {"length word far below the data", referencePackage(eight, 4, bytes(key))},
        {"length word of zero", referencePackage(eight, 0, bytes(key))},
        {"huge length word", referencePackage(eight, 0xFFFFFFFFu, bytes(key))},
        {"wrong key", encrypt(bytes("the thunders"), "dcba")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(decrypt(c.input, key).empty()) << c.name;
    }
    EXPECT_TRUE(engine::xxteaDecrypt(nullptr, 12, nullptr, 0).empty());
}

TEST(XxteaTest, DecipherAcceptsBothEndsOfTheLengthWindow) {
    const std::string key = "abcd";
    const auto eight = bytes("abcdefgh");
    // The bytes past the length are "fgh", not zeros, so this also shows that the padding's
    // content is not checked.
    EXPECT_EQ(decrypt(referencePackage(eight, 5, bytes(key)), key), bytes("abcde"));
    EXPECT_EQ(decrypt(referencePackage(eight, 8, bytes(key)), key), eight);
}
