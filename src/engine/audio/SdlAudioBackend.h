#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VorbisStream.h"

struct Mix_Chunk;
union SDL_Event;

namespace engine {

/// Plays through SDL2_mixer on the default output device; each voice takes a mixer channel (the
/// count grows as needed, up to MAX_CHANNELS). Files up to `streamLongerThan` seconds (effects)
/// are decoded once into a chunk; longer ones (music) keep only their compressed bytes and are
/// decoded while they play, by a VorbisStream per voice, so that loading them costs no decoding
/// and their samples take no memory.
///
/// Every voice is mixed as an endless loop while a per-channel effect counts its bytes, so
/// switching looping off takes effect exactly at the end of the current pass, where the effect
/// silences the channel and reports the end. A streamed voice loops a silent chunk whose
/// samples its effect replaces with the decoded ones. That effect runs on SDL's audio thread; it
/// touches its channel's atomics and stream, and posts the end to the MainThreadQueue; the main
/// thread changes a channel's stream only while the channel is halted.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int MAX_CHANNELS = 128;
    /// The longest effect, in seconds; the shortest music track is several times longer.
    static constexpr double STREAM_LONGER_THAN = 10.0;

    /// Called on the main thread when SDL reports a removed output device.
    using DeviceRemovedHandler = std::function<void()>;

    /// Opens the default output device; null, with the reason logged, when SDL's audio or the
    /// device is unavailable.
    static std::unique_ptr<SdlAudioBackend> open(EndedHandler onEnded,
                                                 DeviceRemovedHandler onDeviceRemoved,
                                                 double streamLongerThan = STREAM_LONGER_THAN);
    /// Stops every voice, frees the chunks and closes the device.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "SDL2_mixer"; }
    bool load(const std::string& fullPath) override;
    void unload(const std::string& fullPath) override;
    void unloadAll() override;
    double duration(const std::string& fullPath) const override;
    bool start(int audioId, const std::string& fullPath, bool loop, float volume) override;
    void stop(int audioId) override;
    void setLoop(int audioId, bool loop) override;
    void setVolume(int audioId, float volume) override;
    void pause(int audioId) override;
    void resume(int audioId) override;
    double position(int audioId) const override;
    void update(double) override {}
    bool deviceLost() const override;

    /// Bytes held for the loaded files: samples of the decoded ones, the streamed ones' files.
    size_t heldBytes() const;

private:
    // A loaded file: decoded whole (chunk) or kept compressed (file) to be streamed.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        VorbisStream::Bytes file;
        double seconds = 0.0;
    };

    // Written by the main thread before the channel's effect is registered, then shared with
    // the audio thread until the channel is halted.
    struct Channel {
        SdlAudioBackend* backend = nullptr;
        std::atomic<int> owner{-1};
        std::atomic<bool> loop{false};
        std::atomic<bool> ended{false};
        std::atomic<uint32_t> passBytes{0};
        std::atomic<uint32_t> position{0};
        // A streamed voice's decoder; null for a chunk.
        std::unique_ptr<VorbisStream> stream;
    };

    SdlAudioBackend(EndedHandler onEnded, DeviceRemovedHandler onDeviceRemoved,
                    double streamLongerThan);
    bool openDevice();
    int freeChannel();
    void postEnded(int audioId) const;
    void endPass(Channel& channel, uint8_t* rest, uint32_t restBytes) const;
    void mixChunk(Channel& channel, uint8_t* bytes, uint32_t total) const;
    void mixStream(Channel& channel, uint8_t* bytes, uint32_t total) const;

    static void mixChannel(int channel, void* stream, int length, void* userdata);
    static int watchEvents(void* userdata, SDL_Event* event);

    const EndedHandler onEnded_;
    const DeviceRemovedHandler onDeviceRemoved_;
    const double streamLongerThan_;
    bool sdlStarted_ = false;
    bool mixerOpen_ = false;
    bool watching_ = false;
    uint32_t deviceId_ = 0;
    double bytesPerSecond_ = 0.0;
    uint32_t bytesPerFrame_ = 0;
    int allocatedChannels_ = 0;
    int outputRate_ = 0;
    int outputChannels_ = 0;
    // The silence streamed voices loop: one output buffer long.
    std::vector<uint8_t> silence_;
    Mix_Chunk* silentChunk_ = nullptr;
    std::map<std::string, Sound> sounds_;
    std::map<int, int> channelOfVoice_;
    std::array<Channel, MAX_CHANNELS> channels_;
};

} // namespace engine
