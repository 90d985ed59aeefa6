#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/particles/ParticleConfig.h"
#include "engine/render/plist/PlistValue.h"

namespace engine {

/// Reads particle effects from property lists into ParticleConfig: the keys of the common
/// particle-designer format, with the embedded picture (base64 of gzip- or zlib-compressed
/// bytes) unpacked.
///
/// Bad values are logged with the file and the key and replaced by the key's default (a
/// number that is not finite, an unknown emitter type or blend factor, a negative count); a
/// damaged embedded picture is logged and dropped. Only a file that is not a property-list
/// dictionary fails.
class ParticleFile {
public:
    /// Through FileUtils. False (logged) when the file is missing or not a dictionary.
    static bool load(const std::string& filename, ParticleConfig& config);
    /// From an already read dictionary; `name` is used in log lines.
    static bool read(const PlistValue::Dictionary& dictionary, const std::string& name,
                     ParticleConfig& config);

    /// Base64 (whitespace ignored) to bytes; false on a character outside the alphabet or a
    /// bad length.
    static bool decodeBase64(std::string_view text, std::vector<uint8_t>& out);
    /// Inflates gzip or zlib data of at most `maxSize` bytes once inflated; false when damaged
    /// or larger.
    static bool inflate(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out,
                        size_t maxSize = MAX_INFLATED_SIZE);

    static constexpr size_t MAX_INFLATED_SIZE = size_t(16) << 20;
};

} // namespace engine
