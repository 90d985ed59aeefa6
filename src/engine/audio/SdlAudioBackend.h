#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
union SDL_Event;

namespace engine {

/// Plays through SDL2_mixer on the default output device: each file is decoded once into a
/// chunk, each voice takes a mixer channel (the count grows as needed, up to MAX_CHANNELS).
///
/// Every voice is mixed as an endless loop while a per-channel effect counts its bytes, so
/// switching looping off takes effect exactly at the end of the current pass, where the effect
/// silences the channel and reports the end. That effect runs on SDL's audio thread; it only
/// touches its channel's atomics and posts the end to the MainThreadQueue.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int MAX_CHANNELS = 128;

    /// Called on the main thread when SDL reports a removed output device.
    using DeviceRemovedHandler = std::function<void()>;

    /// Opens the default output device; null, with the reason logged, when SDL's audio or the
    /// device is unavailable.
    static std::unique_ptr<SdlAudioBackend> open(EndedHandler onEnded,
                                                 DeviceRemovedHandler onDeviceRemoved);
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

private:
    // Written by the main thread before the channel's effect is registered, then shared with
    // the audio thread until the channel is halted.
    struct Channel {
        SdlAudioBackend* backend = nullptr;
        std::atomic<int> owner{-1};
        std::atomic<bool> loop{false};
        std::atomic<bool> ended{false};
        std::atomic<uint32_t> passBytes{0};
        std::atomic<uint32_t> position{0};
    };

    SdlAudioBackend(EndedHandler onEnded, DeviceRemovedHandler onDeviceRemoved);
    bool openDevice();
    int freeChannel();
    void postEnded(int audioId) const;

    static void mixChannel(int channel, void* stream, int length, void* userdata);
    static int watchEvents(void* userdata, SDL_Event* event);

    const EndedHandler onEnded_;
    const DeviceRemovedHandler onDeviceRemoved_;
    bool sdlStarted_ = false;
    bool mixerOpen_ = false;
    bool watching_ = false;
    uint32_t deviceId_ = 0;
    double bytesPerSecond_ = 0.0;
    uint32_t bytesPerFrame_ = 0;
    int allocatedChannels_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channelOfVoice_;
    std::array<Channel, MAX_CHANNELS> channels_;
};

} // namespace engine
