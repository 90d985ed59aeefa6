/*
 * Checks that pictures survive encoding and decoding, that damaged or oversized ones are refused
 * with a log message, and that textures and their cache pass the right state to the device.
 * Helpers make the input: a patterned image whose pixels tell their place, and PNG files built
 * byte by byte so that a header can claim a chosen size. Tests load these through Image or
 * TextureCache, then compare pixels, log text or what device_ holds. The device's size limit must
 * be set before the load it is to restrict.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

#include <zlib.h>

namespace {

using engine::Color4B;
using engine::Image;

// Red alternates with x + y, green is x * 10 and blue is y, so a misplaced pixel shows: (6, 4)
// gives 0, 60, 4. Only the left column has alpha 128, which tells whether alpha was kept. Green
// wraps past x = 25, where 260 becomes 4.
Image checkerImage(int width, int height) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = static_cast<uint8_t>((x + y) % 2 ? 255 : 0);
            pixels.insert(pixels.end(), {v, static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y),
                                         static_cast<uint8_t>(x == 0 ? 128 : 255)});
        }
    }
    Image image;
    image.initWithRawData(pixels.data(), width, height);
    return image;
}

// The checksum that PNG puts after each chunk, worked out bit by bit from the low end. The
// subtraction turns the low bit into a mask of all ones or all zeros, so the polynomial is applied
// without a branch.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Exactly four characters are copied from type, so it must hold at least that many.
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    auto be32 = [&png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<uint8_t>(v >> shift));
        }
    };
    be32(static_cast<uint32_t>(body.size()));
    // Taken after the length is written, because the checksum covers type and body only. For an
    // empty body, as in IEND, that leaves the four type bytes.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    be32(crc32(png.data() + start, png.size() - start));
}

// A complete one-bit grey PNG of the size, all black: 8192 x 8192 packs into about 8 KB and
// would decode to 256 MB of RGBA.
std::vector<uint8_t> blackOneBitPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            ihdr.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0}); // 1-bit grey
    appendChunk(png, "IHDR", ihdr);
    // Each row: a filter byte and width / 8 bytes of pixels, all zero.
    const std::vector<uint8_t> rows(static_cast<size_t>(height) * (1 + (width + 7) / 8), 0);
    // compressBound gives the worst case, so the result fits. packedSize goes in as the room
    // available and comes back as the bytes used, to which the buffer is then cut.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

// A well-formed PNG header claiming a size; the pixel data never gets read.
std::vector<uint8_t> pngHeaderClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            ihdr.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    appendChunk(png, "IHDR", ihdr);
    // Two bytes that only begin a zlib stream, with no IEND after them: enough for header checks,
    // too little for a picture.
    appendChunk(png, "IDAT", {0x78, 0x01});
    return png;
}

class TextureTest : public testsupport::SceneFixture {
protected:
    std::string path(const std::string& name) const { return folder().file(name); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeDataToFile(bytes, path(name)));
    }
};

TEST_F(TextureTest, PngRoundTripKeepsEveryPixelAndRowOrder) {
    const Image original = checkerImage(7, 5);
    const std::vector<uint8_t> png = original.encodePng();
    ASSERT_FALSE(png.empty());
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    EXPECT_EQ(decoded.getData(), original.getData());
    EXPECT_EQ(decoded.getPixel(6, 4), Color4B(0, 60, 4, 255)) << "bottom-right stays there";

    // false leaves alpha out. The source pixel at (0, 0) has 128 there, so reading back 255 shows
    // that the channel was dropped and not copied.
    ASSERT_TRUE(original.saveToFile(path("rgb.png"), false));
    Image opaque;
    ASSERT_TRUE(opaque.initWithImageFile(path("rgb.png")));
    EXPECT_EQ(opaque.getPixel(0, 0).a, 255) << "saved without alpha";
    EXPECT_EQ(opaque.getPixel(6, 4), Color4B(0, 60, 4, 255));

    // Of five rows, row 0 trades places with row 4. The two pixels compared agree in red and green
    // and differ in blue, 0 against 4.
    Image flipped = original;
    flipped.flipVertically();
    EXPECT_EQ(flipped.getPixel(3, 0), original.getPixel(3, 4));
}

TEST_F(TextureTest, DamagedPicturesAreRefusedWithTheirName) {
    const std::vector<uint8_t> png = checkerImage(8, 8).encodePng();
    std::vector<uint8_t> hugeHeader = png;
    // Eight signature bytes, four of length and four of type come first, so the width starts at 16
    // and 8 becomes 0x7F000008. The chunk's checksum is not renewed and no longer matches either.
    hugeHeader[16] = 0x7F; // IHDR width's top byte
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"truncated", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"not a png", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"empty", {}},
        {"huge header", hugeHeader},
    };
    for (const auto& [name, bytes] : cases) {
        testsupport::LogCapture capture;
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size(), name)) << name;
        EXPECT_TRUE(image.isEmpty()) << name;
        EXPECT_TRUE(capture.contains(name)) << name;
    }
    testsupport::LogCapture capture;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(path("absent.png")));
    EXPECT_TRUE(capture.contains("absent.png"));
    // A valid header claiming a picture larger than any texture is refused before any pixel
    // buffer is made.
    const std::vector<uint8_t> claim = pngHeaderClaiming(Image::MAX_SIDE + 1, 1);
    EXPECT_FALSE(image.initWithImageData(claim.data(), claim.size(), "claim"));
    // This header's checksum is right, so the logged size shows which rule refused it: 8193 is one
    // past MAX_SIDE.
    EXPECT_TRUE(capture.contains("size of 8193x1, refused"));
}

TEST_F(TextureTest, TexturesAboveTheMaximumSizeAreRefused) {
    device_->setMaxTextureSize(16);
    EXPECT_EQ(engine::Renderer::getInstance()->getMaxTextureSize(), 16);
    // A picture exactly at the limit passes; 17 is one too wide, although its height would fit.
    const Image fits = checkerImage(16, 16);
    const Image tooWide = checkerImage(17, 4);
    const engine::RefPtr<engine::Texture2D> a(new engine::Texture2D());
    // RefPtr holds a reference of its own, so the one that came with new is given up here and the
    // texture goes when the pointer does.
    a->release();
    EXPECT_TRUE(a->initWithImage(fits));
    testsupport::LogCapture capture;
    const engine::RefPtr<engine::Texture2D> b(new engine::Texture2D());
    b->release();
    EXPECT_FALSE(b->initWithImage(tooWide));
    EXPECT_TRUE(capture.contains("maximum texture size 16"));
}

// The device's limit is known before decoding: a picture beyond it is refused by its header,
// never decoded only to be refused by the texture.
TEST_F(TextureTest, PicturesBeyondTheDeviceLimitAreRefusedBeforeDecoding) {
    device_->setMaxTextureSize(4096);
    // 8192 is within Image::MAX_SIDE, so only the device's limit of 4096 can turn this picture
    // away.
    const std::vector<uint8_t> huge = blackOneBitPng(8192, 8192);
    EXPECT_LT(huge.size(), 16u * 1024) << "a few kilobytes claiming 256 MB";
    writeBytes("huge.png", huge);
    ASSERT_TRUE(checkerImage(32, 32).saveToFile(path("wide.png")));
    struct Case {
        const char* file;
        int limit;
        const char* refusal;
    };
    const Case cases[] = {{"huge.png", 4096, "8192x8192, refused (at most 4096 a side)"},
                          {"wide.png", 16, "32x32, refused (at most 16 a side)"}};
    for (const Case& c : cases) {
        device_->setMaxTextureSize(c.limit);
        testsupport::LogCapture capture;
        EXPECT_EQ(engine::TextureCache::getInstance().addImage(path(c.file)), nullptr) << c.file;
        EXPECT_TRUE(capture.contains(c.refusal)) << c.file;
        // This wording belongs to the texture's own check, which comes after decoding; finding it
        // would mean the header had been let through.
        EXPECT_FALSE(capture.contains("beyond the maximum texture size")) << c.file;
    }
    // The caller's limit never raises the decoder's own.
    Image image;
    const std::vector<uint8_t> claim = pngHeaderClaiming(Image::MAX_SIDE + 1, 1);
    EXPECT_FALSE(image.initWithImageData(claim.data(), claim.size(), "claim", 1 << 20));
    // A side of 32 fails at a limit of 31 and passes at 32: the limit itself is allowed.
    const std::vector<uint8_t> small = checkerImage(32, 32).encodePng();
    EXPECT_FALSE(image.initWithImageData(small.data(), small.size(), "small", 31));
    EXPECT_TRUE(image.initWithImageData(small.data(), small.size(), "small", 32));
}

TEST_F(TextureTest, ParametersAndMipmapsReachTheDeviceAndSurviveAContextLoss) {
    ASSERT_TRUE(checkerImage(8, 8).saveToFile(path("rock.png")));
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(path("rock.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().addImage(path("rock.png")), texture);
    const engine::TextureParams repeat{engine::gl::NEAREST_MIPMAP_NEAREST, engine::gl::LINEAR,
                                       engine::gl::REPEAT, engine::gl::REPEAT};
    texture->generateMipmap();
    texture->setTexParameters(repeat);
    EXPECT_TRUE(device_->hasMipmaps(texture->getName()));
    EXPECT_EQ(device_->getTextureParameters(texture->getName()), repeat);

    // The texture object stays the same, but each check asks for its name again, since the new
    // context may have given it another.
    engine::Renderer::getInstance()->recreateContext();
    EXPECT_TRUE(device_->isTexture(texture->getName()));
    EXPECT_TRUE(device_->hasMipmaps(texture->getName()));
    EXPECT_EQ(device_->getTextureParameters(texture->getName()), repeat);
    EXPECT_EQ(device_->getTextureWidth(texture->getName()), 8) << "reloaded from its file";

    // Aliasing turns smoothing off and keeps the mipmap filter: minification stays as it was,
    // while LINEAR magnification becomes NEAREST, as this test's last check confirms.
    texture->setAliasTexParameters();
    EXPECT_EQ(texture->getTexParameters().minFilter, engine::gl::NEAREST_MIPMAP_NEAREST);

    // Without mipmaps a mipmap filter would leave the texture incomplete (black on GL).
    const engine::RefPtr<engine::Texture2D> plain(solidTexture(4, 4, Color4B()));
    // generateMipmap is not called for this texture; setting a mipmap filter has to make the
    // mipmaps by itself.
    plain->setTexParameters(repeat);
    EXPECT_TRUE(plain->hasMipmaps());
    EXPECT_TRUE(device_->hasMipmaps(plain->getName()));
    EXPECT_EQ(texture->getTexParameters().magFilter, engine::gl::NEAREST);
}

TEST_F(TextureTest, CacheKeysAreFullPathsAndMissingFilesGiveNull) {
    ASSERT_TRUE(checkerImage(4, 4).saveToFile(path("grass.png")));
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // The bare name is resolved to its full path, so either spelling reaches the same entry and no
    // second texture is made.
    engine::Texture2D* byName = cache.addImage("grass.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache.addImage(path("grass.png")), byName);
    EXPECT_EQ(cache.getTextureForKey("grass.png"), byName);
    testsupport::LogCapture capture;
    EXPECT_EQ(cache.addImage("no-such-picture.png"), nullptr);
    EXPECT_TRUE(capture.contains("no-such-picture.png"));
    // byName must not be followed after this, as the cache may have held the last reference.
    cache.removeTextureForKey("grass.png");
    EXPECT_EQ(cache.getTextureForKey("grass.png"), nullptr);
}

} // namespace
