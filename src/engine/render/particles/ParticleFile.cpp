/*
 * Reads a particle property list into a ParticleConfig and puts up with bad values. load parses
 * the file and hands its root dictionary to read, which fetches each key through a Reader that
 * leaves the default in place when a key is absent or unusable. Only an unreadable file or a root
 * that isn't a dictionary makes load fail; other problems are logged. An embedded picture passes
 * through decodeBase64 and then inflate, and is dropped if either fails while the other settings
 * stay.
 */
#include "engine/render/particles/ParticleFile.h"

#include <cmath>
#include <cstdlib>

#include <zlib.h>

#include "engine/base/log/Log.h"
#include "engine/render/device/GLEnums.h"
#include "engine/render/plist/PropertyList.h"

namespace engine {
namespace {

// Typed lookups in one dictionary. It holds references only, so the dictionary and the name must
// outlive it; the name serves the log messages.
class Reader {
public:
    Reader(const PlistValue::Dictionary& dictionary, const std::string& name)
        : dictionary_(dictionary), name_(name) {}

    // `out` comes in holding the default and changes only for a finite number. An absent key is
    // silent, an unusable one is logged.
    void number(const char* key, float& out) const {
        const auto found = dictionary_.find(key);
        if (found == dictionary_.end()) {
            return;
        }
        const PlistValue::Type type = found->second.getType();
        float value = found->second.asFloat();
        bool numeric = type == PlistValue::Type::INTEGER || type == PlistValue::Type::REAL;
        if (type == PlistValue::Type::STRING) {
            // Hand-edited files write numbers as strings; anything else in one is a mistake.
            const std::string text = found->second.asString();
            char* end = nullptr;
            value = std::strtof(text.c_str(), &end);
            // The whole string must be consumed: "1.5" passes, "12px" stops at the p and fails.
            // The empty string needs its own test, since there the end equals the start. strtof
            // also accepts "inf" and "nan", which the check below turns away.
            numeric = !text.empty() && end == text.c_str() + text.size();
        }
        if (!numeric || !std::isfinite(value)) {
            log("Particles %s: '%s' is not a finite number; default %g kept", name_.c_str(), key,
                static_cast<double>(out));
            return;
        }
        out = value;
    }

    // Channels are looked up one by one, so a missing one keeps its default without affecting the
    // other three.
    void color(const char* prefix, ParticleConfig::Color& out) const {
        const std::string p(prefix);
        number((p + "Red").c_str(), out.r);
        number((p + "Green").c_str(), out.g);
        number((p + "Blue").c_str(), out.b);
        number((p + "Alpha").c_str(), out.a);
    }

    void blendFactor(const char* key, uint32_t& out) const {
        // Starts from the current factor, so an absent key simply puts the same value through the
        // check.
        float value = static_cast<float>(out);
        number(key, value);
        // The range is checked on the float: converting one beyond uint32_t is undefined (and
        // made 6.1e18 read as GL_ZERO).
        constexpr float kAboveEveryFactor = 65536.0f;
        // The order matters: the conversion in the last test is reached only once the range is
        // known to fit. 770.5 fails as not whole, while 770 goes on to isBlendFactor.
        if (!(value >= 0.0f && value < kAboveEveryFactor) || value != std::floor(value) ||
            !gl::isBlendFactor(static_cast<uint32_t>(value))) {
            log("Particles %s: '%s' %g is not a blend factor; default kept", name_.c_str(), key,
                static_cast<double>(value));
            return;
        }
        out = static_cast<uint32_t>(value);
    }

    std::string text(const char* key) const {
        const auto found = dictionary_.find(key);
        return found == dictionary_.end() ? std::string() : found->second.asString();
    }

    bool has(const char* key) const { return dictionary_.count(key) != 0; }

private:
    const PlistValue::Dictionary& dictionary_;
    const std::string& name_;
};

// The six-bit value of a character in the standard base64 alphabet: 'A' is 0, 'a' is 26, '0' is
// 52. Anything else gives -1, including '=', which decodeBase64 handles before calling this.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

bool ParticleFile::load(const std::string& filename, ParticleConfig& config) {
    PlistValue root;
    // On this failure and the next, config is left as the caller passed it.
    if (!PropertyList::loadFile(filename, root)) {
        return false;
    }
    if (!root.isDictionary()) {
        log("Particles %s: the property list is not a dictionary", filename.c_str());
        return false;
    }
    return read(root.asDictionary(), filename, config);
}

bool ParticleFile::read(const PlistValue::Dictionary& dictionary, const std::string& name,
                        ParticleConfig& config) {
    // The Reader keeps whatever is already there for an absent key, so a reused config must be
    // reset first or values of an earlier file would remain.
    config = ParticleConfig();
    const Reader r(dictionary, name);

    float maxParticles = 0.0f;
    r.number("maxParticles", maxParticles);
    // Checked before the conversion to int, which is undefined for a float that doesn't fit.
    // Exactly 1000000 is still accepted, and a fraction is cut off: 99.7 gives 99.
    if (maxParticles < 0.0f || maxParticles > 1e6f) {
        log("Particles %s: maxParticles %g out of range; 0 used", name.c_str(),
            static_cast<double>(maxParticles));
        maxParticles = 0.0f;
    }
    config.maxParticles = static_cast<int>(maxParticles);
    r.number("duration", config.duration);
    // Zero is a valid duration and -1 means endless; any other negative, such as -2, is treated as
    // endless too.
    if (config.duration < 0.0f && config.duration != ParticleConfig::DURATION_INFINITY) {
        log("Particles %s: duration %g is neither -1 nor positive; endless used", name.c_str(),
            static_cast<double>(config.duration));
        config.duration = ParticleConfig::DURATION_INFINITY;
    }
    float emitterType = 0.0f;
    r.number("emitterType", emitterType);
    // Any value other than 1 leaves the default gravity mode, and values other than 0 are logged
    // as well.
    if (emitterType == 1.0f) {
        config.mode = ParticleConfig::Mode::RADIUS;
    } else if (emitterType != 0.0f) {
        log("Particles %s: emitterType %g unknown; gravity used", name.c_str(),
            static_cast<double>(emitterType));
    }
    r.number("angle", config.angle);
    r.number("angleVariance", config.angleVariance);
    r.number("particleLifespan", config.life);
    r.number("particleLifespanVariance", config.lifeVariance);
    // A lifespan of 0 with a variance still makes particles: each lives its variance draw.
    if (config.maxParticles > 0 && !(config.life + std::fabs(config.lifeVariance) > 0.0f)) {
        // Only a warning: the values stay, and emissionRate() returns 0 for them. A lifespan of -1
        // with a variance of 0.5 gives -0.5, so no particle could live.
        log("Particles %s: particleLifespan %g (variance %g) is not positive; nothing is emitted",
            name.c_str(), static_cast<double>(config.life),
            static_cast<double>(config.lifeVariance));
    }

    r.color("startColor", config.startColor);
    r.color("startColorVariance", config.startColorVariance);
    r.color("finishColor", config.finishColor);
    r.color("finishColorVariance", config.finishColorVariance);

    r.number("startParticleSize", config.startSize);
    r.number("startParticleSizeVariance", config.startSizeVariance);
    // If absent, the size stays at the -1 marker, meaning the same as the start size.
    r.number("finishParticleSize", config.finishSize);
    r.number("finishParticleSizeVariance", config.finishSizeVariance);

    // Keys match by exact spelling, including the lower-case x and y here and the shortened
    // "Accel" in two of the variance keys below.
    r.number("sourcePositionx", config.sourcePositionX);
    r.number("sourcePositiony", config.sourcePositionY);
    r.number("sourcePositionVariancex", config.positionVarianceX);
    r.number("sourcePositionVariancey", config.positionVarianceY);

    r.number("rotationStart", config.rotationStart);
    r.number("rotationStartVariance", config.rotationStartVariance);
    r.number("rotationEnd", config.rotationEnd);
    r.number("rotationEndVariance", config.rotationEndVariance);

    r.blendFactor("blendFuncSource", config.blendSource);
    r.blendFactor("blendFuncDestination", config.blendDestination);

    r.number("gravityx", config.gravityX);
    r.number("gravityy", config.gravityY);
    r.number("speed", config.speed);
    r.number("speedVariance", config.speedVariance);
    r.number("radialAcceleration", config.radialAcceleration);
    r.number("radialAccelVariance", config.radialAccelerationVariance);
    r.number("tangentialAcceleration", config.tangentialAcceleration);
    r.number("tangentialAccelVariance", config.tangentialAccelerationVariance);
    float rotationIsDir = 0.0f;
    r.number("rotationIsDir", rotationIsDir);
    // Any number other than 0 turns it on.
    config.rotationIsDirection = rotationIsDir != 0.0f;

    r.number("maxRadius", config.maxRadius);
    r.number("maxRadiusVariance", config.maxRadiusVariance);
    r.number("minRadius", config.minRadius);
    r.number("minRadiusVariance", config.minRadiusVariance);
    r.number("rotatePerSecond", config.rotatePerSecond);
    r.number("rotatePerSecondVariance", config.rotatePerSecondVariance);

    config.textureFileName = r.text("textureFileName");
    const std::string embedded = r.text("textureImageData");
    if (!embedded.empty()) {
        std::vector<uint8_t> compressed;
        // A damaged picture isn't fatal: textureImageData ends up empty and read still returns
        // true.
        if (!decodeBase64(embedded, compressed)) {
            log("Particles %s: textureImageData is not base64; embedded picture dropped",
                name.c_str());
        } else if (!inflate(compressed, config.textureImageData)) {
            log("Particles %s: textureImageData does not inflate; embedded picture dropped",
                name.c_str());
            config.textureImageData.clear();
        }
    }
    return true;
}

// Collects four characters of six bits into 24 bits and writes them as three bytes: "TWFu" has the
// values 19, 22, 5, 46 and gives 77, 97, 110. Whitespace is skipped. After a failure `out` may
// hold the bytes decoded so far, so callers must go by the result.
bool ParticleFile::decodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = base64Value(c);
        // Padding may only stand at the end: a character of the alphabet after '=' is an error.
        if (value < 0 || padding > 0) {
            return false;
        }
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover character carries six bits, too few for a byte. Missing padding is accepted, so
    // "TQ" decodes like "TQ==".
    if (count == 1 || padding > 2) {
        return false;
    }
    if (count == 2) {
        // Two characters hold 12 bits, of which the top 8 are the byte: "TQ" is 19 * 64 + 16 =
        // 1232, and 1232 >> 4 = 77. Three hold 18 bits, giving two bytes with the lowest two bits
        // dropped.
        out.push_back(static_cast<uint8_t>(bits >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return true;
}

bool ParticleFile::inflate(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out,
                           size_t maxSize) {
    out.clear();
    if (compressed.empty()) {
        return false;
    }
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own
    // allocator.
    z_stream stream{};
    // 15 + 32: a zlib or a gzip header, detected from the data.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        // The leading :: is needed to reach zlib's function, as this method's name hides it.
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        const size_t produced = sizeof(chunk) - stream.avail_out;
        // Tested before appending, so `out` never grows past maxSize, however far the data would
        // expand. Exactly maxSize bytes are allowed.
        if (out.size() + produced > maxSize) {
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            status = Z_DATA_ERROR; // truncated: no more input, no end of stream
        }
    }
    // The loop leaves by break and never by return, so zlib's state is freed on every path after a
    // successful init.
    inflateEnd(&stream);
    // Only a complete stream counts: with any other status the partial output is thrown away.
    // Bytes after the end of the stream are ignored.
    if (status != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace engine
