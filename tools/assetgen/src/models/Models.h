#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct ModelFile {
    std::string name; // e.g. "coin.c3b"
    std::vector<std::uint8_t> bytes;
};

/// The three models as glTF 2.0 binaries under the names the game asks for: the thunder coin
/// (face towards +z, spun about y; about 2 units across), the adrenaline hand and the treasure
/// chest, whose animation "open" lifts the lid about its back hinge.
std::vector<ModelFile> makeModels();

} // namespace assetgen
