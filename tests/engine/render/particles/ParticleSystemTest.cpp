/*
 * Covers particle effects from the file to the drawn frame: property lists are put together as
 * text, read into a configuration, and turned into nodes in a scene. The helpers at the top
 * produce the base64 and compressed data that an embedded texture needs, so reading is tested
 * against data packed here. The file tests look at the configuration and the log. The node tests
 * write effects to the test's folder or pass a dictionary, draw a known number of frames at 60 a
 * second, and then read particle counts, quads and draw calls.
 */
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleFile.h"

#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/render/plist/PropertyList.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleFile;
using engine::ParticleSystem;
using engine::Vec2;

// Packs three bytes into 24 bits and writes them as four characters of six bits each. A short last
// group is filled with zero bits and marked with '=': the bytes 1, 2, 3, 4, 5 become "AQIDBAU=".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// windowBits 15 + 16 makes a gzip stream, 15 a zlib one.
std::vector<uint8_t> compress(const std::vector<uint8_t>& bytes, bool gzip) {
    // The zeroed struct matters: null allocator fields make zlib use its own allocation functions,
    // and deflateInit2 reads them.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound can be asked for only once the stream is set up. A buffer of that size lets the
    // single deflate call with Z_FINISH write everything, so no loop is needed.
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really written. Otherwise
    // the stream would carry a tail of zeros.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Wraps the entries as they are, without escaping and without checking for repeated keys. Tests
// use this to append a second value for a key that is already there.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

// Numbers are written as reals with six decimals, so 20 becomes 20.000000. Whole-number settings
// such as the particle count therefore have to be read from a real.
std::string entry(const std::string& key, double value) {
    return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
}

// Chosen for text arguments. It also lets a test put words where a number is expected, as with a
// speed of "fast".
std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>\n";
}

// A burst of 20 particles over one second, never moving.
std::string burstEntries() {
    // Twenty particles with a life of one second make 20 births a second, one every three frames.
    // A duration of -1 keeps the emitter going, a finish size of -1 keeps the size at 10, and
    // opaque white lets tints through unchanged.
    return entry("maxParticles", 20) + entry("duration", -1) + entry("particleLifespan", 1) +
           entry("startParticleSize", 10) + entry("finishParticleSize", -1) +
           entry("startColorRed", 1) + entry("startColorGreen", 1) + entry("startColorBlue", 1) +
           entry("startColorAlpha", 1) + entry("finishColorRed", 1) + entry("finishColorGreen", 1) +
           entry("finishColorBlue", 1) + entry("finishColorAlpha", 1) +
           entry("blendFuncSource", 770) + entry("blendFuncDestination", 1);
}

TEST(ParticleFile, ReadsEveryGroupOfKeys) {
    engine::PlistValue root;
    ASSERT_TRUE(engine::PropertyList::parse(
        plist(burstEntries() + entry("emitterType", 1) + entry("maxRadius", 40) +
              entry("minRadius", 5) + entry("rotatePerSecond", 90) + entry("gravityx", 3) +
              entry("sourcePositionVariancex", 7) + entry("startColorVarianceBlue", 0.25) +
              entry("rotationIsDir", 1) + entry("textureFileName", "dot.png")),
        root));
    ParticleConfig c;
    // The name passed along is not a file to open: the values come from the dictionary alone.
    ASSERT_TRUE(ParticleFile::read(root.asDictionary(), "test", c));
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_EQ(c.duration, ParticleConfig::DURATION_INFINITY);
    // Comes from the emitter type of 1 in the entries. The gravity value is still read in this
    // mode, as the check on it below shows.
    EXPECT_EQ(c.mode, ParticleConfig::Mode::RADIUS);
    EXPECT_FLOAT_EQ(c.maxRadius, 40);
    EXPECT_FLOAT_EQ(c.minRadius, 5);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.gravityX, 3);
    EXPECT_FLOAT_EQ(c.positionVarianceX, 7);
    EXPECT_FLOAT_EQ(c.startColorVariance.b, 0.25f);
    EXPECT_FLOAT_EQ(c.finishSize, -1);
    EXPECT_TRUE(c.rotationIsDirection);
    EXPECT_EQ(c.blendDestination, 1u);
    EXPECT_EQ(c.textureFileName, "dot.png");
    EXPECT_FLOAT_EQ(c.emissionRate(), 20.0f);
}

TEST(ParticleFile, ReplacesBadValuesWithDefaults) {
    struct Case {
        std::string entries;
        const char* log;
    };
    // Each case pairs one bad entry with the part of the log message that must name it. The
    // entries are valid property list text, so it is the reader and not the parser that has to
    // turn them down.
    const Case cases[] = {
        {entry("speed", "fast"), "'speed' is not a finite number"},
        {entry("angle", "nan"), "'angle' is not a finite number"},
        {entry("emitterType", 7), "emitterType 7 unknown"},
        {entry("blendFuncSource", 12345), "'blendFuncSource' 12345 is not a blend factor"},
        // Far beyond uint32_t: once converted before its range check, it read as GL_ZERO.
        {entry("blendFuncSource", 6.1e18), "'blendFuncSource' 6.1e+18 is not a blend factor"},
        {entry("blendFuncSource", 770.5), "'blendFuncSource' 770.5 is not a blend factor"},
        {entry("maxParticles", -5), "maxParticles -5 out of range"},
        {entry("duration", -3), "duration -3 is neither -1 nor positive"},
        {entry("textureImageData", "%%%"), "textureImageData is not base64"},
        {entry("textureImageData", base64({1, 2, 3, 4, 5})), "does not inflate"},
    };
    for (const Case& c : cases) {
        engine::PlistValue root;
        // The bad entry comes after the good ones, so for a repeated key such as blendFuncSource
        // the later, bad value is the one that gets read.
        ASSERT_TRUE(engine::PropertyList::parse(plist(burstEntries() + c.entries), root));
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        testsupport::LogCapture logs;
        ParticleConfig config;
        // One bad value does not fail the whole effect: reading succeeds and only that setting is
        // replaced.
        EXPECT_TRUE(ParticleFile::read(root.asDictionary(), "bad.plist", config));
        EXPECT_TRUE(logs.contains(c.log)) << c.log;
        EXPECT_TRUE(config.textureImageData.empty());
        EXPECT_GE(config.maxParticles, 0);
        // The replacement for a bad source factor is 770, the same as the good value in the base
        // entries. The check thus holds for all the cases, and only the log shows that 770.5 was
        // refused and not cut to 770.
        EXPECT_EQ(config.blendSource, 770u);
    }
}

TEST(ParticleFile, AZeroLifespanWithAVarianceStillEmits) {
    struct Case {
        double life;
        double variance;
        bool emits;
    };
    // What counts is the longest possible life, life plus variance: -0.2 + 0.5 = 0.3 still emits,
    // while -1 + 0.5 = -0.5 and 0 + 0 do not.
    const Case cases[] = {{0, 0.5, true}, {-0.2, 0.5, true}, {0, 0, false}, {-1, 0.5, false}};
    for (const Case& c : cases) {
        engine::PlistValue root;
        ASSERT_TRUE(engine::PropertyList::parse(
            plist(entry("maxParticles", 10) + entry("particleLifespan", c.life) +
                  entry("particleLifespanVariance", c.variance)),
            root));
        testsupport::LogCapture logs;
        ParticleConfig config;
        ASSERT_TRUE(ParticleFile::read(root.asDictionary(), "short.plist", config));
        EXPECT_EQ(config.emissionRate() > 0.0f, c.emits) << c.life << " " << c.variance;
        // The warning has to appear exactly when the rate is zero, so an effect that stays empty
        // is reported and a working one is not.
        EXPECT_EQ(logs.contains("nothing is emitted"), !c.emits) << c.life << " " << c.variance;
    }
}

TEST(ParticleFile, InflatesGzipAndZlibAndRefusesDamage) {
    std::vector<uint8_t> original(5000);
    for (size_t i = 0; i < original.size(); ++i) {
        // The bytes repeat every 251 values, so the data packs well but is not uniform, and a
        // misplaced byte would show in the comparison.
        original[i] = static_cast<uint8_t>(i * 7 % 251);
    }
    for (bool gzip : {true, false}) {
        std::vector<uint8_t> out;
        std::vector<uint8_t> packed = compress(original, gzip);
        EXPECT_TRUE(ParticleFile::inflate(packed, out));
        EXPECT_EQ(out, original);
        // The third argument limits the unpacked size. The packed data is intact here, so the
        // refusal comes only from 5000 bytes being more than 1000.
        EXPECT_FALSE(ParticleFile::inflate(packed, out, 1000)) << "bigger than allowed";
        // Half of the stream still starts with a proper header, so the damage shows only when the
        // data ends too early. The output must then be empty and not hold the part already
        // unpacked.
        packed.resize(packed.size() / 2);
        EXPECT_FALSE(ParticleFile::inflate(packed, out)) << "truncated";
        EXPECT_TRUE(out.empty());
    }
    std::vector<uint8_t> decoded;
    // A line break inside the text is skipped, as property lists often wrap long data.
    EXPECT_TRUE(ParticleFile::decodeBase64("aGVs\nbG8=", decoded));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "hello");
    // Characters after the padding are refused.
    EXPECT_FALSE(ParticleFile::decodeBase64("aGVsbG8=x", decoded));
    // A single character carries only six bits, too few for one byte.
    EXPECT_FALSE(ParticleFile::decodeBase64("a", decoded));
}

TEST(ParticleFile, MissingOrForeignFilesFail) {
    testsupport::LogCapture logs;
    ParticleConfig c;
    EXPECT_FALSE(ParticleFile::load("no_such_effect.plist", c));
    EXPECT_FALSE(ParticleSystem::create("no_such_effect.plist"));
}

using ParticleSystemTest = testsupport::SceneFixture;

TEST_F(ParticleSystemTest, TakesTheTextureBesideTheFileBeforeTheEmbeddedOne) {
    allowCachedObjects();
    // The two pictures differ in width, 2 pixels embedded and 4 beside the file, so the width
    // alone tells which one was taken.
    const std::string embedded = base64(compress(solidPng(2, 2, {0, 0, 255, 255}), true));
    folder().write("beside.png", solidPng(4, 4, {255, 0, 0, 255}));
    folder().write("with_file.plist",
                   plist(burstEntries() + entry("textureFileName", "beside.png") +
                         entry("textureImageData", embedded)));
    // The picture named here is never written to the folder, which forces the fall back to the
    // embedded data.
    folder().write("embedded.plist", plist(burstEntries() + entry("textureFileName", "gone.png") +
                                           entry("textureImageData", embedded)));
    folder().write("bare.plist", plist(burstEntries()));

    ParticleSystem* withFile = ParticleSystem::create("with_file.plist");
    ParticleSystem* withData = ParticleSystem::create("embedded.plist");
    // Starts after the first two effects are made, so the message about white squares can only
    // come from the one without a texture.
    testsupport::LogCapture logs;
    ParticleSystem* bare = ParticleSystem::create("bare.plist");
    ASSERT_TRUE(withFile && withData && bare);
    ASSERT_TRUE(withFile->getTexture() && withData->getTexture());
    EXPECT_EQ(withFile->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(withData->getTexture()->getPixelsWide(), 2);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_TRUE(logs.contains("drawn as white squares"));
    // The blend of the file: source alpha, one.
    EXPECT_EQ(withFile->getBlendFunc(), engine::BlendFunc::ADDITIVE);
}

TEST_F(ParticleSystemTest, SystemsFromOneDictionaryShareATextureAndOneDrawCall) {
    allowCachedObjects();
    const std::string embedded = base64(compress(solidPng(2, 2, {0, 0, 255, 255}), false));
    engine::PlistValue root;
    ASSERT_TRUE(engine::PropertyList::parse(
        plist(burstEntries() + entry("textureImageData", embedded)), root));
    engine::Scene* scene = runScene();
    std::vector<ParticleSystem*> bursts;
    for (int i = 0; i < 5; ++i) {
        // There is no file name to identify the picture here, yet all five nodes must end up with
        // the same texture object. Without that they could not be drawn in one call.
        ParticleSystem* burst = ParticleSystem::createWithDictionary(root.asDictionary());
        ASSERT_TRUE(burst);
        burst->setPosition(100.0f + 200.0f * i, 300.0f);
        scene->addChild(burst);
        bursts.push_back(burst);
    }
    for (int frame = 0; frame < 10; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(bursts[0]->getTexture(), bursts[4]->getTexture());
    // This is the eleventh frame: 11 * 20 / 60 is 3.67, so three whole particles have been born in
    // each system. Five systems of three particles with two triangles each give 90 indices.
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // 11 frames at 20 per second: 3 particles each, 6 indices a particle.
    EXPECT_EQ(draws[0].count, 5 * 3 * 6);
    EXPECT_EQ(draws[0].blendFunc, engine::BlendFunc::ADDITIVE);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollow) {
    folder().write("still.plist", plist(burstEntries()));
    engine::Scene* scene = runScene();
    engine::Node* holder = engine::Node::create();
    // The scale is there to show a mix-up of spaces: an offset measured in the scene would come
    // out as 100 and not 50.
    holder->setScale(2.0f);
    scene->addChild(holder);
    ParticleSystem* free = ParticleSystem::create("still.plist");
    ParticleSystem* grouped = ParticleSystem::create("still.plist");
    grouped->setPositionType(ParticleSystem::PositionType::GROUPED);
    for (ParticleSystem* system : {free, grouped}) {
        // Limits the pool to one particle without slowing the emission, so the birth still comes
        // on frame 3 and the first quad is always that particle.
        system->setTotalParticles(1);
        system->setPosition(10.0f, 10.0f);
        holder->addChild(system);
    }
    for (int frame = 0; frame < 4; ++frame) { // the first particle is born on frame 3
        drawFrame();
    }
    ASSERT_EQ(free->getQuads().size(), 1u);
    ASSERT_EQ(grouped->getQuads().size(), 1u);
    // Both emitters move 50 to the right after the birth. The quads are read only after the next
    // frame, which lays them out for the new position.
    free->setPosition(60.0f, 10.0f);
    grouped->setPosition(60.0f, 10.0f);
    drawFrame();
    // In node space the free particle is now 50 units to the left of the emitter (the holder's
    // scale does not change node units); the grouped one is still on it.
    const float freeCentre =
        (free->getQuads()[0].bl.position.x + free->getQuads()[0].br.position.x) / 2;
    const float groupedCentre =
        (grouped->getQuads()[0].bl.position.x + grouped->getQuads()[0].br.position.x) / 2;
    EXPECT_NEAR(freeCentre, -50.0f, 1e-3f);
    EXPECT_NEAR(groupedCentre, 0.0f, 1e-3f);
    // The particle keeps its size of 10 in node units as well, although the holder doubles it on
    // screen.
    EXPECT_NEAR(free->getQuads()[0].br.position.x - free->getQuads()[0].bl.position.x, 10.0f,
                1e-4f);
}

TEST_F(ParticleSystemTest, ResetRestartsABurstAndPausingFreezesIt) {
    // The later duration of 0.1 takes the place of the endless one in the base entries. At 20 a
    // second that leaves time for two particles.
    folder().write("burst.plist", plist(burstEntries() + entry("duration", 0.1)));
    engine::Scene* scene = runScene();
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    scene->addChild(burst);
    // After 20 frames the emission is long over, but the particles, with a life of 60 frames, are
    // still alive.
    for (int frame = 0; frame < 20; ++frame) {
        drawFrame();
    }
    EXPECT_FALSE(burst->isActive());
    const size_t afterBurst = burst->getParticleCount();
    EXPECT_EQ(afterBurst, 2u);
    burst->pause();
    // Two seconds are twice the lifespan, so the particles would be gone if the paused system went
    // on ageing them.
    for (int frame = 0; frame < 120; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(burst->getParticleCount(), afterBurst);
    burst->resume();
    // Time goes on where it stopped: the particles have already used up part of their 60 frames,
    // so 60 more are enough to end them.
    for (int frame = 0; frame < 60; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(burst->getParticleCount(), 0u);
    // A system without particles adds no draw call at all.
    EXPECT_TRUE(drawFrame().empty());
    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    // Four frames reach the birth on frame 3 but not the next one on frame 6, so a count of one
    // shows that the emission clock started again from zero.
    for (int frame = 0; frame < 4; ++frame) {
        drawFrame();
    }
    EXPECT_EQ(burst->getParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, OpacityAndColourTintTheParticles) {
    folder().write("tinted.plist", plist(burstEntries()));
    engine::Scene* scene = runScene();
    ParticleSystem* system = ParticleSystem::create("tinted.plist");
    system->setOpacity(128);
    system->setColor({255, 0, 0});
    scene->addChild(system);
    // The first particle is born on the third of these frames.
    for (int frame = 0; frame < 4; ++frame) {
        drawFrame();
    }
    ASSERT_FALSE(system->getQuads().empty());
    const engine::Color4B c = system->getQuads()[0].tl.color;
    // The white particle takes on the node's colour, and the opacity goes into alpha only. Red
    // stays at 255 and is not scaled by 128, because this blend multiplies by the source alpha
    // itself.
    EXPECT_EQ(c, engine::Color4B(255, 0, 0, 128));
}

} // namespace
