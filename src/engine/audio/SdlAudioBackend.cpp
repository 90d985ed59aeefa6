/*
 * Plays voices on SDL2_mixer channels. load() fills sounds_ with a decoded chunk or compressed
 * bytes; start() claims a channel, fills its Channel record and registers mixChannel() as its
 * effect, and channelOfVoice_ leads later calls from the audio ID to that channel. On the audio
 * thread the effect counts or decodes bytes, and when the voice ends it silences the rest and
 * posts the ID to the main thread. An ended voice keeps its channel until stop() is called with
 * its ID, so whoever handles the end has to make that call.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/VorbisDuration.h"
#include "engine/base/log/Log.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {

namespace {

constexpr int output_rate = 44100;
constexpr int output_channels = 2;
// About 23 ms at 44.1 kHz: short enough for effects to feel immediate.
constexpr int output_buffer_frames = 1024;
constexpr int initial_channels = 16;
// SDL hands out device IDs from 1; probing this many finds ours among any others the process
// has opened.
constexpr SDL_AudioDeviceID max_probed_device = 32;

// SDL counts uses per subsystem, so the destructor must quit the same set that openDevice()
// started.
constexpr uint32_t sdl_subsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS;

// SDL_mixer does not tell which device it opened, so openDevice() takes this set before and after
// opening and looks for the newcomer.
std::set<SDL_AudioDeviceID> runningDevices() {
    std::set<SDL_AudioDeviceID> running;
    for (SDL_AudioDeviceID id = 1; id <= max_probed_device; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
            running.insert(id);
        }
    }
    return running;
}

} // namespace

SdlAudioBackend::SdlAudioBackend(EndedHandler onEnded, DeviceRemovedHandler onDeviceRemoved,
                                 double streamLongerThan)
    : onEnded_(std::move(onEnded)), onDeviceRemoved_(std::move(onDeviceRemoved)),
      streamLongerThan_(streamLongerThan) {
    // The effect is a static function that is handed a Channel, so this pointer is its way back to
    // the backend.
    for (auto& channel : channels_) {
        channel.backend = this;
    }
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(EndedHandler onEnded,
                                                       DeviceRemovedHandler onDeviceRemoved,
                                                       double streamLongerThan) {
    std::unique_ptr<SdlAudioBackend> backend(
        new SdlAudioBackend(std::move(onEnded), std::move(onDeviceRemoved), streamLongerThan));
    if (!backend->openDevice()) {
        return nullptr;
    }
    return backend;
}

// Sets a flag or pointer as soon as a step succeeds, so that after an early return the destructor
// knows what to undo.
bool SdlAudioBackend::openDevice() {
    if (SDL_InitSubSystem(sdl_subsystems) != 0) {
        log("AudioEngine: SDL audio unavailable: %s", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        log("AudioEngine: SDL_mixer has no Ogg Vorbis decoder: %s", Mix_GetError());
        return false;
    }
    const auto before = runningDevices();
    // No format changes allowed: SDL converts, and byte counts stay simple to reason about.
    if (Mix_OpenAudioDevice(output_rate, AUDIO_S16SYS, output_channels, output_buffer_frames,
                            nullptr, 0) != 0) {
        log("AudioEngine: cannot open an audio device: %s", Mix_GetError());
        return false;
    }
    mixerOpen_ = true;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) {
        log("AudioEngine: audio device gave no format: %s", Mix_GetError());
        return false;
    }
    // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes; at 44100 Hz that makes 176400 bytes per
    // second, the figure that turns byte counts into seconds.
    bytesPerFrame_ = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    bytesPerSecond_ = static_cast<double>(rate) * bytesPerFrame_;
    outputRate_ = rate;
    outputChannels_ = channels;
    silence_.assign(static_cast<size_t>(output_buffer_frames) * bytesPerFrame_, 0);
    // The chunk points into silence_ without copying it, so that vector must not be resized while
    // the chunk is in use.
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    if (silentChunk_ == nullptr) {
        log("AudioEngine: cannot make the chunk streamed sounds play on: %s", Mix_GetError());
        return false;
    }
    // If no new ID turns up, deviceId_ stays 0 and deviceLost() answers true.
    for (SDL_AudioDeviceID id : runningDevices()) {
        if (before.count(id) == 0) {
            deviceId_ = id;
            break;
        }
    }
    allocatedChannels_ = Mix_AllocateChannels(initial_channels);
    // Added after the last step that can fail, so that events do not reach a backend open() is
    // about to discard.
    SDL_AddEventWatch(&SdlAudioBackend::watchEvents, this);
    watching_ = true;
    log("AudioEngine: playing on %s (%d Hz, %d channels)", SDL_GetCurrentAudioDriver(), rate,
        channels);
    return true;
}

// The order matters: the event watch goes first, voices are halted before their chunks are freed,
// and the mixer closes before SDL's subsystems quit.
SdlAudioBackend::~SdlAudioBackend() {
    if (watching_) {
        SDL_DelEventWatch(&SdlAudioBackend::watchEvents, this);
    }
    if (mixerOpen_) {
        // Halting removes the channel effects under the mixer's lock, so no effect runs after.
        Mix_HaltChannel(-1);
        unloadAll();
        if (silentChunk_ != nullptr) {
            Mix_FreeChunk(silentChunk_);
        }
        Mix_CloseAudio();
    }
    if (sdlStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(sdl_subsystems);
    }
}

// Gives a sound either a chunk or a file, and the other functions tell the two kinds apart by
// whether the chunk is null. A path already loaded is not read again.
bool SdlAudioBackend::load(const std::string& fullPath) {
    if (sounds_.count(fullPath) != 0) {
        return true;
    }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(
        FileUtils::getInstance().getDataFromFile(fullPath));
    // Checked first so that both backends accept exactly the same files.
    std::string error;
    const auto seconds = VorbisDuration::read(bytes->data(), bytes->size(), &error);
    if (!seconds) {
        log("AudioEngine: cannot decode \"%s\": %s", fullPath.c_str(), error.c_str());
        return false;
    }
    Sound sound;
    sound.seconds = *seconds;
    // At the default limit of 10 seconds, a file of exactly 10 is decoded whole and one of 10.5 is
    // streamed.
    if (*seconds > streamLongerThan_) {
        // Opened once here so that a file that cannot stream is refused now, not when played.
        if (VorbisStream::open(bytes, outputRate_, outputChannels_, &error)) {
            sound.file = std::move(bytes);
            sounds_[fullPath] = std::move(sound);
            return true;
        }
        log("AudioEngine: cannot stream \"%s\" (%s), decoding it whole", fullPath.c_str(),
            error.c_str());
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes the mixer close the source. The chunk holds its own decoded samples, so the
    // compressed bytes can go when load() returns.
    sound.chunk = source == nullptr ? nullptr : Mix_LoadWAV_RW(source, 1);
    if (sound.chunk == nullptr) {
        log("AudioEngine: cannot decode \"%s\": %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    // An empty pass would make the mixer's endless loop spin on the audio thread.
    if (sound.chunk->alen < bytesPerFrame_ || bytesPerFrame_ == 0) {
        log("AudioEngine: cannot decode \"%s\": no audio samples", fullPath.c_str());
        Mix_FreeChunk(sound.chunk);
        return false;
    }
    // Taken from the decoded samples so that it agrees with the bytes position() counts: 352800
    // bytes at 176400 per second are 2 seconds.
    sound.seconds = sound.chunk->alen / bytesPerSecond_;
    sounds_[fullPath] = std::move(sound);
    return true;
}

// Leaves channels_ and channelOfVoice_ alone, so the caller has to stop the file's voices first.
void SdlAudioBackend::unload(const std::string& fullPath) {
    const auto found = sounds_.find(fullPath);
    if (found == sounds_.end()) {
        return;
    }
    if (found->second.chunk != nullptr) {
        Mix_FreeChunk(found->second.chunk);
    }
    sounds_.erase(found);
}

void SdlAudioBackend::unloadAll() {
    for (auto& [path, sound] : sounds_) {
        if (sound.chunk != nullptr) {
            Mix_FreeChunk(sound.chunk);
        }
    }
    sounds_.clear();
}

double SdlAudioBackend::duration(const std::string& fullPath) const {
    const auto found = sounds_.find(fullPath);
    return found == sounds_.end() ? 0.0 : found->second.seconds;
}

size_t SdlAudioBackend::heldBytes() const {
    size_t total = 0;
    for (const auto& [path, sound] : sounds_) {
        total += sound.chunk != nullptr ? sound.chunk->alen : sound.file->size();
    }
    return total;
}

// Returns the lowest channel without an owner, or -1. When none is free it doubles the count (16,
// 32, 64, 128), and the first new channel has the old count as its index: growing from 16 to 32
// gives channel 16. Nothing is reserved until start() sets the owner.
int SdlAudioBackend::freeChannel() {
    for (int index = 0; index < allocatedChannels_; ++index) {
        if (channels_[index].owner.load() < 0) {
            return index;
        }
    }
    if (allocatedChannels_ >= MAX_CHANNELS) {
        return -1;
    }
    const int first = allocatedChannels_;
    allocatedChannels_ = Mix_AllocateChannels(std::min(allocatedChannels_ * 2, MAX_CHANNELS));
    return allocatedChannels_ > first ? first : -1;
}

bool SdlAudioBackend::start(int audioId, const std::string& fullPath, bool loop, float volume) {
    const auto found = sounds_.find(fullPath);
    if (found == sounds_.end()) {
        return false;
    }
    const Sound& sound = found->second;
    std::unique_ptr<VorbisStream> stream;
    if (sound.file) {
        std::string error;
        // A decoder per voice lets one file play several times at different places. It is opened
        // before a channel is claimed, so a failure here leaves nothing to undo.
        stream = VorbisStream::open(sound.file, outputRate_, outputChannels_, &error);
        if (!stream) {
            log("AudioEngine: cannot play \"%s\": %s", fullPath.c_str(), error.c_str());
            return false;
        }
    }
    const int index = freeChannel();
    if (index < 0) {
        log("AudioEngine: all %d mixer channels busy, \"%s\" not played", allocatedChannels_,
            fullPath.c_str());
        return false;
    }
    Channel& channel = channels_[index];
    // A channel without an owner is halted, so the audio thread does not run its effect while
    // these fields change.
    channel.owner = audioId;
    channel.loop = loop;
    channel.ended = false;
    channel.passBytes = sound.chunk != nullptr ? sound.chunk->alen : 0;
    channel.position = 0;
    channel.stream = std::move(stream);
    Mix_Chunk* chunk = sound.chunk != nullptr ? sound.chunk : silentChunk_;
    // Scales 0..1 to the mixer's 0..128, so 0.5 gives 64. A negative volume would leave the
    // channel's old one in place, so callers must keep to the range.
    Mix_Volume(index, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // Registered before the channel starts, so that the effect sees every byte it plays.
    Mix_UnregisterAllEffects(index);
    if (Mix_RegisterEffect(index, &SdlAudioBackend::mixChannel, nullptr, &channel) == 0 ||
        Mix_PlayChannel(index, chunk, -1) != index) {
        log("AudioEngine: cannot play \"%s\": %s", fullPath.c_str(), Mix_GetError());
        Mix_HaltChannel(index);
        channel.owner = -1;
        channel.stream.reset();
        return false;
    }
    // Recorded last, so an ID whose start failed stays unknown to the other calls.
    channelOfVoice_[audioId] = index;
    return true;
}

// Frees the channel of a voice, including one that has ended by itself. An end posted just before
// the halt can still arrive afterwards, so the handler must cope with an ID that is already
// stopped.
void SdlAudioBackend::stop(int audioId) {
    const auto found = channelOfVoice_.find(audioId);
    if (found == channelOfVoice_.end()) {
        return;
    }
    const int index = found->second;
    channelOfVoice_.erase(found);
    Mix_HaltChannel(index);
    // Halted under the mixer's lock: the effect no longer runs, so the stream can go.
    channels_[index].stream.reset();
    channels_[index].owner = -1;
}

void SdlAudioBackend::setLoop(int audioId, bool loop) {
    if (const auto found = channelOfVoice_.find(audioId); found != channelOfVoice_.end()) {
        // The effect reads this flag when a pass runs out, so a change counts up to that moment.
        // Once the voice has ended, switching looping on does not revive it.
        channels_[found->second].loop = loop;
    }
}

void SdlAudioBackend::setVolume(int audioId, float volume) {
    if (const auto found = channelOfVoice_.find(audioId); found != channelOfVoice_.end()) {
        Mix_Volume(found->second, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
}

void SdlAudioBackend::pause(int audioId) {
    if (const auto found = channelOfVoice_.find(audioId); found != channelOfVoice_.end()) {
        Mix_Pause(found->second);
    }
}

void SdlAudioBackend::resume(int audioId) {
    if (const auto found = channelOfVoice_.find(audioId); found != channelOfVoice_.end()) {
        Mix_Resume(found->second);
    }
}

double SdlAudioBackend::position(int audioId) const {
    const auto found = channelOfVoice_.find(audioId);
    if (found == channelOfVoice_.end()) {
        return 0.0;
    }
    // Counts bytes handed to the mixer, so it moves in steps of up to a buffer rather than
    // smoothly.
    return channels_[found->second].position.load() / bytesPerSecond_;
}

bool SdlAudioBackend::deviceLost() const {
    // Without a known ID any removal may have been ours.
    return deviceId_ == 0 || SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_STOPPED;
}

void SdlAudioBackend::postEnded(int audioId) const {
    if (audioId < 0) {
        return;
    }
    // The task carries its own copy of the handler and no pointer to the backend, so it may run
    // after the backend is destroyed.
    MainThreadQueue::instance().post([handler = onEnded_, audioId] { handler(audioId); });
}

void SdlAudioBackend::mixChannel(int, void* stream, int length, void* userdata) {
    auto* channel = static_cast<Channel*>(userdata);
    auto* bytes = static_cast<uint8_t*>(stream);
    const auto total = static_cast<uint32_t>(std::max(length, 0));
    // The mixer hands effects a copy of the samples, so silencing it leaves the chunk intact.
    if (channel->ended.load()) {
        std::memset(bytes, 0, total);
        return;
    }
    if (channel->stream) {
        channel->backend->mixStream(*channel, bytes, total);
    } else {
        channel->backend->mixChunk(*channel, bytes, total);
    }
}

// `restBytes` is 0 when the pass ends exactly with the buffer; nothing is cleared then, but the
// end is still reported.
void SdlAudioBackend::endPass(Channel& channel, uint8_t* rest, uint32_t restBytes) const {
    std::memset(rest, 0, restBytes);
    channel.ended = true;
    postEnded(channel.owner.load());
}

// Finds pass ends by arithmetic alone, as the mixer has already put the chunk's samples in the
// buffer. Take a pass of 1000 bytes, position 800 and a buffer of 500: the pass ends after 200
// bytes. A looping voice goes on to position 300; otherwise the last 300 bytes are silenced.
// load() refuses chunks shorter than a frame, so `pass` is above 0 and the loop advances.
void SdlAudioBackend::mixChunk(Channel& channel, uint8_t* bytes, uint32_t total) const {
    const uint32_t pass = channel.passBytes.load();
    uint32_t position = channel.position.load();
    uint32_t done = 0;
    while (done < total) {
        const uint32_t toPassEnd = pass - position;
        if (total - done < toPassEnd) {
            position += total - done;
            break;
        }
        done += toPassEnd;
        position = 0;
        if (!channel.loop.load()) {
            // Stays at the full pass, so position() gives the whole duration once the voice has
            // ended.
            position = pass;
            endPass(channel, bytes + done, total - done);
            break;
        }
    }
    channel.position = position;
}

// Fills the buffer with decoded samples and takes a short read as the end of the pass. A looping
// voice rewinds and fills the remainder of the same buffer, which leaves no gap: with 1000 bytes
// left and a buffer of 4096, the next read asks for 3096 and the position becomes 3096.
void SdlAudioBackend::mixStream(Channel& channel, uint8_t* bytes, uint32_t total) const {
    uint32_t position = channel.position.load();
    uint32_t done = 0;
    while (done < total) {
        const auto got = static_cast<uint32_t>(channel.stream->read(bytes + done, total - done));
        done += got;
        position += got;
        // A pass that ends exactly here is noticed by the next call, whose first read gives 0
        // while `position` still holds the length played.
        if (done == total) {
            break;
        }
        // The pass is over. One that gave nothing (a file damaged past its headers) ends the
        // voice even when looping, or the mixer would spin here.
        if (!channel.loop.load() || position == 0 || !channel.stream->rewind()) {
            endPass(channel, bytes + done, total - done);
            break;
        }
        position = 0;
    }
    // Stored once per call, so the main thread does not see the values in between.
    channel.position = position;
}

// SDL may call this on whichever thread adds the event, so the news is posted rather than handled
// here. Removed capture devices are passed over, and SDL ignores a watch's return value.
int SdlAudioBackend::watchEvents(void* userdata, SDL_Event* event) {
    if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0) {
        const auto* backend = static_cast<const SdlAudioBackend*>(userdata);
        MainThreadQueue::instance().post([handler = backend->onDeviceRemoved_] { handler(); });
    }
    return 0;
}

} // namespace engine
