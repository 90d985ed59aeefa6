#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace rendertest {

/// A small glTF binary model for loader tests: a root node holding a textured triangle node
/// "lid", and an animation "open" that moves the lid (linear) and turns it (step). The JSON can
/// be edited before building, to make broken or hostile variants.
struct GlbFixture {
    GlbFixture();

    /// Replaces the first occurrence of `from` in the JSON; false when it is not there.
    bool replace(const std::string& from, const std::string& to);
    /// Puts real picture bytes (a PNG) in place of the placeholder.
    void setPicture(const std::vector<uint8_t>& png);
    /// Appends `values` to the buffer in a view of their own, with an accessor over them
    /// described by `accessor` (its JSON members but the view, e.g. R"("componentType":5126,
    /// "count":3,"type":"VEC4")"); returns the accessor's index.
    template <typename T>
    int addAccessor(const std::vector<T>& values, const std::string& accessor);
    template <typename T>
    int addAccessor(std::initializer_list<T> values, const std::string& accessor) {
        return addAccessor(std::vector<T>(values), accessor);
    }
    /// Gives the lid vertex colours: `values` of the given component type (5126 float, 5121
    /// unsigned byte, 5123 unsigned short; integers normalised) and type ("VEC3" or "VEC4").
    template <typename T>
    void addColors(std::initializer_list<T> values, int componentType, const char* type);
    /// Bends the lid by skin 0 of two joints: the root (joint 0) and a new node "bone" (2, joint
    /// 1) under it, 2 units up, with inverse bind matrices that undo their rest places.
    /// Vertices 0 and 1 follow the root; vertex 2 is held half by each. The lid's own scale
    /// becomes 3, which a skinned mesh does not follow: at rest the triangle lies where its
    /// positions say. Added first, accessors 7, 8 and 9 are JOINTS_0 (unsigned bytes),
    /// WEIGHTS_0 and the inverse bind matrices.
    void addSkin();
    std::vector<uint8_t> build() const;

    std::string json;
    std::vector<uint8_t> bin;

private:
    // Appends bytes at a 4-byte boundary; returns their offset.
    size_t appendAligned(const std::vector<uint8_t>& bytes);
    void updateBufferLength();

    int views_ = 8;
    int accessors_ = 7;
};

namespace glbdetail {

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

template <typename T>
inline void append(std::vector<uint8_t>& out, const std::vector<T>& values) {
    for (T v : values) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }
}

} // namespace glbdetail

inline GlbFixture::GlbFixture() {
    glbdetail::append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 2, 0});                // 0: positions
    glbdetail::append<float>(bin, {0, 0, 1, 0, 0, 1, 0, 0, 1});                // 36: normals
    glbdetail::append<float>(bin, {0, 0, 1, 0, 0, 1});                         // 72: uvs
    glbdetail::append<uint16_t>(bin, {0, 1, 2, 0});                            // 96: indices + pad
    glbdetail::append<float>(bin, {0, 1});                                     // 104: key times
    glbdetail::append<float>(bin, {0, 0, 0, 2, 4, 6});                         // 112: translations
    glbdetail::append<float>(bin, {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f}); // 136: rotations
    bin.insert(bin.end(), {'P', 'N', 'G', 'D', 'A', 'T', 'A', '!'});           // 168: the picture
    json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
           R"("nodes":[{"name":"root","children":[1],"translation":[10,0,0]},)"
           R"({"name":"lid","mesh":0,"scale":[1,1,1]}],)"
           R"("meshes":[{"name":"tri","primitives":[{"attributes":)"
           R"({"POSITION":0,"NORMAL":1,"TEXCOORD_0":2},"indices":3,"material":0}]}],)"
           R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0},)"
           R"("baseColorFactor":[1,0.5,0.25,1]}}],)"
           R"("textures":[{"source":0}],"images":[{"bufferView":7,"mimeType":"image/png"}],)"
           R"("buffers":[{"byteLength":176}],)"
           R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},)"
           R"({"buffer":0,"byteOffset":36,"byteLength":36},)"
           R"({"buffer":0,"byteOffset":72,"byteLength":24},)"
           R"({"buffer":0,"byteOffset":96,"byteLength":6},)"
           R"({"buffer":0,"byteOffset":104,"byteLength":8},)"
           R"({"buffer":0,"byteOffset":112,"byteLength":24},)"
           R"({"buffer":0,"byteOffset":136,"byteLength":32},)"
           R"({"buffer":0,"byteOffset":168,"byteLength":8}],)"
           R"("accessors":[)"
           R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
           R"("min":[0,0,0],"max":[1,2,0]},)"
           R"({"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},)"
           R"({"bufferView":2,"componentType":5126,"count":3,"type":"VEC2"},)"
           R"({"bufferView":3,"componentType":5123,"count":3,"type":"SCALAR"},)"
           R"({"bufferView":4,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},)"
           R"({"bufferView":5,"componentType":5126,"count":2,"type":"VEC3"},)"
           R"({"bufferView":6,"componentType":5126,"count":2,"type":"VEC4"}],)"
           R"("animations":[{"name":"open","channels":[)"
           R"({"sampler":0,"target":{"node":1,"path":"translation"}},)"
           R"({"sampler":1,"target":{"node":1,"path":"rotation"}}],)"
           R"("samplers":[{"input":4,"output":5,"interpolation":"LINEAR"},)"
           R"({"input":4,"output":6,"interpolation":"STEP"}]}]})";
}

inline void GlbFixture::setPicture(const std::vector<uint8_t>& png) {
    const size_t offset = appendAligned(png);
    replace(R"("byteOffset":168,"byteLength":8})", R"("byteOffset":)" + std::to_string(offset) +
                                                       R"(,"byteLength":)" +
                                                       std::to_string(png.size()) + "}");
}

template <typename T>
int GlbFixture::addAccessor(const std::vector<T>& values, const std::string& accessor) {
    std::vector<uint8_t> bytes;
    glbdetail::append<T>(bytes, values);
    const size_t offset = appendAligned(bytes);
    replace(R"(],"accessors":[)", R"(,{"buffer":0,"byteOffset":)" + std::to_string(offset) +
                                      R"(,"byteLength":)" + std::to_string(bytes.size()) +
                                      R"(}],"accessors":[)");
    replace(R"(],"animations":)", R"(,{"bufferView":)" + std::to_string(views_++) + "," + accessor +
                                      R"(}],"animations":)");
    return accessors_++;
}

template <typename T>
void GlbFixture::addColors(std::initializer_list<T> values, int componentType, const char* type) {
    const int components = std::string(type) == "VEC3" ? 3 : 4;
    const int colors = addAccessor<T>(
        values, R"("componentType":)" + std::to_string(componentType) +
                    (componentType == 5126 ? "" : R"(,"normalized":true)") + R"(,"count":)" +
                    std::to_string(values.size() / components) + R"(,"type":")" + type + "\"");
    replace(R"("TEXCOORD_0":2})", R"("TEXCOORD_0":2,"COLOR_0":)" + std::to_string(colors) + "}");
}

inline void GlbFixture::addSkin() {
    const int joints = addAccessor<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
                                            R"("componentType":5121,"count":3,"type":"VEC4")");
    const int weights = addAccessor<float>({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0},
                                           R"("componentType":5126,"count":3,"type":"VEC4")");
    const int inverseBind =
        addAccessor<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, 0,  0, 1, //
                            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, -2, 0, 1},
                           R"("componentType":5126,"count":2,"type":"MAT4")");
    replace(R"("children":[1],)", R"("children":[1,2],)");
    replace(R"({"name":"lid","mesh":0,"scale":[1,1,1]}])",
            R"({"name":"lid","mesh":0,"skin":0,"scale":[3,3,3]},)"
            R"({"name":"bone","translation":[0,2,0]}])");
    replace(R"("meshes":[)", R"("skins":[{"joints":[0,2],"inverseBindMatrices":)" +
                                 std::to_string(inverseBind) + R"(}],"meshes":[)");
    replace(R"("TEXCOORD_0":2)", R"("TEXCOORD_0":2,"JOINTS_0":)" + std::to_string(joints) +
                                     R"(,"WEIGHTS_0":)" + std::to_string(weights));
}

inline size_t GlbFixture::appendAligned(const std::vector<uint8_t>& bytes) {
    bin.resize((bin.size() + 3) / 4 * 4);
    const size_t offset = bin.size();
    bin.insert(bin.end(), bytes.begin(), bytes.end());
    updateBufferLength();
    return offset;
}

inline void GlbFixture::updateBufferLength() {
    const std::string key = R"("buffers":[{"byteLength":)";
    const size_t at = json.find(key);
    if (at == std::string::npos) {
        return;
    }
    const size_t start = at + key.size();
    const size_t end = json.find('}', start);
    json.replace(start, end - start, std::to_string((bin.size() + 3) / 4 * 4));
}

inline bool GlbFixture::replace(const std::string& from, const std::string& to) {
    const size_t at = json.find(from);
    if (at == std::string::npos) {
        return false;
    }
    json.replace(at, from.size(), to);
    return true;
}

inline std::vector<uint8_t> GlbFixture::build() const {
    std::string text = json;
    while (text.size() % 4 != 0) {
        text.push_back(' ');
    }
    std::vector<uint8_t> body = bin;
    while (body.size() % 4 != 0) {
        body.push_back(0);
    }
    std::vector<uint8_t> out{'g', 'l', 'T', 'F'};
    glbdetail::put32(out, 2);
    glbdetail::put32(out, static_cast<uint32_t>(12 + 8 + text.size() + 8 + body.size()));
    glbdetail::put32(out, static_cast<uint32_t>(text.size()));
    glbdetail::put32(out, 0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    glbdetail::put32(out, static_cast<uint32_t>(body.size()));
    glbdetail::put32(out, 0x004E4942);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace rendertest
