// Particle files: property lists with the fields every emitter needs, a texture found through
// the search folders, and the same texture embedded for when the file is not found.
#include <gtest/gtest.h>

#include <zlib.h>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"
#include "assets/Plist.h"

namespace {

using namespace assettest;

// Decodes base64 by collecting 6 bits per character and emitting a byte whenever 8 are there.
// "TWFu" has the values 19, 22, 5, 46 and gives "Man". Characters outside the alphabet are
// skipped, which covers the line breaks and indentation of a property list as well as the '='
// padding.
std::vector<std::uint8_t> unbase64(const std::string& s) {
    std::vector<std::uint8_t> out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : s) {
        int v;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '+') {
            v = 62;
        } else if (c == '/') {
            v = 63;
        } else {
            continue;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The cast keeps just the lowest 8 bits, so bits already emitted may stay in the
            // buffer. Bits left at the end are dropped: "TQ==" gives 12 bits, of which 8 make "M"
            // and 4 are padding.
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    return out;
}

// Unpacks a whole stream in one call. The result is empty when the data is damaged, cut short or
// larger than the 1 MiB buffer, and decodePng then reports the failure.
std::vector<std::uint8_t> inflate(const std::vector<std::uint8_t>& in) {
    z_stream z{};
    inflateInit2(&z, 15 + 32); // gzip or zlib
    std::vector<std::uint8_t> out(1 << 20);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The leading :: selects zlib's function; without it, the name would refer to this one.
    // Z_FINISH asks for everything at once, so only Z_STREAM_END counts as success.
    const int result = ::inflate(&z, Z_FINISH);
    out.resize(result == Z_STREAM_END ? z.total_out : 0);
    inflateEnd(&z);
    return out;
}

TEST(Particles, FilesCarryEmitterFieldsAndTheirTexture) {
    const char* required[] = {"maxParticles",
                              "duration",
                              "emitterType",
                              "angle",
                              "angleVariance",
                              "particleLifespan",
                              "startParticleSize",
                              "finishParticleSize",
                              "startColorRed",
                              "startColorAlpha",
                              "finishColorAlpha",
                              "blendFuncSource",
                              "blendFuncDestination",
                              "speed",
                              "gravityx",
                              "gravityy"};
    for (const std::string& name : manifest().particles) {
        const auto plist = Plist::parse(readAsset(name));
        ASSERT_TRUE(plist) << name;
        for (const char* key : required) {
            // A path of one key looks at the top level of the file; a value stored there as a
            // string does not count as a number.
            EXPECT_TRUE(plist->number({key}).has_value()) << name << ": " << key;
        }
        // The fallback of 0 makes a missing field fail here too.
        EXPECT_GT(plist->number({"maxParticles"}).value_or(0), 0) << name;
        EXPECT_GT(plist->number({"particleLifespan"}).value_or(0), 0) << name;
        const auto texture = plist->string({"textureFileName"});
        ASSERT_TRUE(texture) << name;
        Picture file, embedded;
        EXPECT_TRUE(decodePng(readAsset(*texture), file)) << name << ": " << *texture;
        const auto data = plist->string({"textureImageData"});
        ASSERT_TRUE(data) << name;
        // Undoes the two layers of the embedded texture: base64 outside, compressed PNG bytes
        // inside.
        EXPECT_TRUE(decodePng(inflate(unbase64(*data)), embedded)) << name << ": embedded texture";
        // The width stands for the whole picture here; height and pixels are not compared.
        EXPECT_EQ(file.width, embedded.width) << name;
    }
}

} // namespace
