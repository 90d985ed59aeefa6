// The three models are well-formed glTF binaries: header and chunks, buffer views and accessors
// inside the buffer, indices inside their meshes; the glTF loader reads them with their
// textures, and the chest carries its opening animation.
#include <gtest/gtest.h>

#include <cstring>
#include <rapidjson/document.h>
#include <tiny_gltf.h>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"

namespace {

using namespace assettest;

// Assembles the value byte by byte, so `p` needs no alignment and the host's byte order does not
// matter. The bytes 67 6C 54 46 give 0x46546C67. The top byte is widened to unsigned first, since
// shifting a value of 128 or more by 24 would not fit an int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bytes per component for a glTF component type. An unknown type gives 0, which makes the
// accessor's byte count 0 in checkGlb and is reported there.
int componentSize(int type) {
    switch (type) {
    case 5120:
    case 5121:
        return 1;
    case 5122:
    case 5123:
        return 2;
    case 5125:
    case 5126:
        return 4;
    default:
        return 0;
    }
}

// Components per element for a glTF accessor type; as above, 0 for a type not listed here ends up
// as a reported accessor.
int componentCount(const std::string& type) {
    if (type == "SCALAR") {
        return 1;
    }
    if (type == "VEC2") {
        return 2;
    }
    if (type == "VEC3") {
        return 3;
    }
    if (type == "VEC4") {
        return 4;
    }
    if (type == "MAT4") {
        return 16;
    }
    return 0;
}

// Structural check of a GLB file; returns the problems found.
std::vector<std::string> checkGlb(const std::vector<std::uint8_t>& b) {
    std::vector<std::string> problems;
    // 28 bytes are the least a file with both chunks can have: a 12-byte header and two chunk
    // heads of 8 bytes each. The size is tested first so that the reads after it stay inside the
    // vector. A failure in the header or a chunk returns at once, because the later offsets are
    // computed from these lengths.
    if (b.size() < 28 || le32(&b[0]) != 0x46546C67 || le32(&b[4]) != 2 || le32(&b[8]) != b.size()) {
        return {"bad header"};
    }
    const std::uint32_t jsonLength = le32(&b[12]);
    if (le32(&b[16]) != 0x4E4F534A || 20 + jsonLength + 8 > b.size() || jsonLength % 4) {
        return {"bad JSON chunk"};
    }
    // Start of the second chunk's head; its data begins 8 bytes later. A JSON length of 1000 puts
    // the head at 1020 and the data at 1028.
    const std::size_t binStart = 20 + jsonLength;
    const std::uint32_t binLength = le32(&b[binStart]);
    // The length must match exactly, so the BIN chunk has to be the last one, with nothing after
    // it.
    if (le32(&b[binStart + 4]) != 0x004E4942 || binStart + 8 + binLength != b.size()) {
        return {"bad BIN chunk"};
    }
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(&b[20]), jsonLength);
    if (doc.HasParseError() || !doc.IsObject()) {
        return {"JSON chunk does not parse"};
    }
    const auto& views = doc["bufferViews"];
    for (const auto& v : views.GetArray()) {
        // byteOffset is optional in glTF and means 0 when absent.
        const auto offset = v.HasMember("byteOffset") ? v["byteOffset"].GetUint64() : 0;
        if (offset + v["byteLength"].GetUint64() > binLength) {
            problems.push_back("buffer view outside the BIN chunk");
        }
    }
    for (const auto& a : doc["accessors"].GetArray()) {
        const auto& v = views[a["bufferView"].GetUint()];
        const auto offset = a.HasMember("byteOffset") ? a["byteOffset"].GetUint64() : 0;
        // Size of tightly packed elements: 24 VEC3 floats take 24 * 4 * 3 = 288 bytes.
        const auto bytes = a["count"].GetUint64() * componentSize(a["componentType"].GetInt()) *
                           componentCount(a["type"].GetString());
        // Zero bytes means an empty accessor or a type unknown to the helpers above, and both
        // count as a problem.
        if (bytes == 0 || offset + bytes > v["byteLength"].GetUint64()) {
            problems.push_back("accessor outside its buffer view");
        }
    }
    // Every index must name a vertex of its primitive.
    for (const auto& mesh : doc["meshes"].GetArray()) {
        for (const auto& p : mesh["primitives"].GetArray()) {
            const auto vertices =
                doc["accessors"][p["attributes"]["POSITION"].GetUint()]["count"].GetUint64();
            const auto& ia = doc["accessors"][p["indices"].GetUint()];
            const auto& iv = views[ia["bufferView"].GetUint()];
            // Indices are read as 16-bit little-endian values from the start of their buffer view,
            // whose offset is relative to the BIN chunk's data.
            const std::size_t start =
                binStart + 8 + (iv.HasMember("byteOffset") ? iv["byteOffset"].GetUint64() : 0);
            for (std::uint64_t i = 0; i < ia["count"].GetUint64(); ++i) {
                const std::uint16_t index =
                    static_cast<std::uint16_t>(b[start + i * 2] | (b[start + i * 2 + 1] << 8));
                if (index >= vertices) {
                    problems.push_back("index beyond the vertices");
                    // One report per primitive is enough; the remaining indices would mostly
                    // repeat it.
                    break;
                }
            }
        }
    }
    return problems;
}

// Image callback for tinygltf that decodes embedded pictures with decodePng, the decoder the other
// asset tests use. Returning false makes the load fail with the text put into `error`.
bool loadPngImage(tinygltf::Image* image, const int, std::string* error, std::string*, int, int,
                  const unsigned char* bytes, int size, void*) {
    Picture p;
    if (!decodePng(std::vector<std::uint8_t>(bytes, bytes + size), p)) {
        *error = "embedded picture does not decode";
        return false;
    }
    image->width = p.width;
    image->height = p.height;
    // Four components of 8 bits describe the RGBA bytes that decodePng delivers.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(p.rgba);
    return true;
}

TEST(Models, AreWellFormedAndLoadWithTheirAnimations) {
    for (const auto& [name, animations] : manifest().models) {
        const std::vector<std::uint8_t> bytes = readAsset(name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (const std::string& p : checkGlb(bytes)) {
            // Not fatal, so all structural problems are listed and the loader still gets its turn.
            ADD_FAILURE() << name << ": " << p;
        }
        tinygltf::TinyGLTF loader;
        // Has to be set before loading, since the callback runs while the file is being read.
        loader.SetImageLoader(loadPngImage, nullptr);
        tinygltf::Model model;
        std::string error, warning;
        ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                                static_cast<unsigned>(bytes.size())))
            << name << ": " << error;
        EXPECT_FALSE(model.meshes.empty()) << name;
        ASSERT_FALSE(model.images.empty()) << name;
        EXPECT_GT(model.images[0].width, 0) << name;
        std::vector<std::string> found;
        for (const auto& a : model.animations) {
            found.push_back(a.name);
        }
        // Compares names, count and order with the manifest.
        EXPECT_EQ(found, animations) << name;
    }
}

TEST(Models, ChestLidOpensAndComesBack) {
    // The reward layer plays the animation forwards and backwards: it must start closed.
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(loadPngImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    const std::vector<std::uint8_t> bytes = readAsset("chest.c3b");
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                            static_cast<unsigned>(bytes.size())));
    ASSERT_EQ(model.animations.size(), 1u);
    const auto& sampler = model.animations[0].samplers[0];
    const auto& out = model.accessors[static_cast<std::size_t>(sampler.output)];
    const auto& view = model.bufferViews[static_cast<std::size_t>(out.bufferView)];
    // Reads the sampler's output as float quaternions in x, y, z, w order, so q[3] is w, the
    // cosine of half the angle. It is 1 when nothing is turned.
    const float* q = reinterpret_cast<const float*>(model.buffers[0].data.data() + view.byteOffset +
                                                    out.byteOffset);
    EXPECT_FLOAT_EQ(q[3], 1.0f) << "the first key is the closed lid";
    // Each key takes 4 floats: with 5 keys, the last one starts at float 16. For a w that is not
    // negative, being below 0.9 means a turn of more than about 51 degrees.
    const float* last = q + (out.count - 1) * 4;
    EXPECT_LT(last[3], 0.9f) << "the last key is open";
}

} // namespace
