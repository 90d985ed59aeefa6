#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// XXTEA (Corrected Block TEA) over byte arrays, in the packaging that the stored preferences use:
///
/// - the n input bytes are packed little-endian into ceil(n / 4) 32-bit words, the last one
///   zero-filled, and one more word holding n is appended;
/// - the words are enciphered in place with XXTEA (delta 0x9E3779B9, 6 + 52 / W cycles for W
///   words); a single word (empty input) is left as it is, as the cipher needs two;
/// - the 128-bit key is the first 16 key bytes, zero-padded, read as four little-endian words;
/// - the words are written out little-endian, so the result is 4 * (ceil(n / 4) + 1) bytes.
///
/// Both functions are pure and safe from any thread. `key` may be null when `keyLen` is 0.

/// Enciphers `len` bytes. Empty only when `len` does not fit the 32-bit length word.
std::vector<uint8_t> xxteaEncrypt(const uint8_t* data, size_t len, const uint8_t* key,
                                  size_t keyLen);

/// Reverses xxteaEncrypt and returns the original n bytes (no terminating zero is added; text
/// callers stop at the first zero byte themselves). Input whose size is not a multiple of 4 or
/// is below 8 bytes, or whose deciphered length word does not fit the size, gives an empty
/// result. Never reads outside `data`.
std::vector<uint8_t> xxteaDecrypt(const uint8_t* data, size_t len, const uint8_t* key,
                                  size_t keyLen);

/// The block cipher itself on `count` words with a 128-bit key; fewer than 2 words are left
/// unchanged.
void xxteaEncipherWords(uint32_t* words, size_t count, const uint32_t key[4]);
void xxteaDecipherWords(uint32_t* words, size_t count, const uint32_t key[4]);

} // namespace engine
