/*
 * Keeps a clock per voice instead of making sound. load() measures a file once and stores its
 * length by path, start() copies that length into a voice keyed by audio id, and update() advances
 * the voices and calls the ended handler for those that ran out. A path must therefore be loaded
 * before it can start, while unloading it leaves its running voices untouched.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/VorbisDuration.h"
#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {

namespace {

// Frame times are sums of 1/60 in floating point; without a little slack a 1 s sound could
// need a 61st frame to end.
constexpr double time_slack = 1e-6;

} // namespace

SilentAudioBackend::SilentAudioBackend(EndedHandler onEnded) : onEnded_(std::move(onEnded)) {}

bool SilentAudioBackend::load(const std::string& fullPath) {
    // A known path is not read again; unload() must come first for a changed file to be measured
    // anew.
    if (durations_.count(fullPath) != 0) {
        return true;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fullPath);
    std::string error;
    const auto seconds = VorbisDuration::read(bytes.data(), bytes.size(), &error);
    if (!seconds) {
        log("AudioEngine: cannot decode \"%s\": %s", fullPath.c_str(), error.c_str());
        return false;
    }
    durations_[fullPath] = *seconds;
    return true;
}

void SilentAudioBackend::unload(const std::string& fullPath) {
    durations_.erase(fullPath);
}

void SilentAudioBackend::unloadAll() {
    durations_.clear();
}

double SilentAudioBackend::duration(const std::string& fullPath) const {
    const auto found = durations_.find(fullPath);
    return found == durations_.end() ? 0.0 : found->second;
}

bool SilentAudioBackend::start(int audioId, const std::string& fullPath, bool loop, float) {
    const auto found = durations_.find(fullPath);
    if (found == durations_.end()) {
        return false;
    }
    // An id already in use has its voice replaced, from position zero and unpaused, with no end
    // reported for the old one.
    voices_[audioId] = Voice{found->second, 0.0, loop, false};
    return true;
}

void SilentAudioBackend::stop(int audioId) {
    voices_.erase(audioId);
}

void SilentAudioBackend::setLoop(int audioId, bool loop) {
    if (auto found = voices_.find(audioId); found != voices_.end()) {
        found->second.loop = loop;
    }
}

void SilentAudioBackend::setVolume(int, float) {}

void SilentAudioBackend::pause(int audioId) {
    if (auto found = voices_.find(audioId); found != voices_.end()) {
        found->second.paused = true;
    }
}

void SilentAudioBackend::resume(int audioId) {
    if (auto found = voices_.find(audioId); found != voices_.end()) {
        found->second.paused = false;
    }
}

double SilentAudioBackend::position(int audioId) const {
    const auto found = voices_.find(audioId);
    return found == voices_.end() ? 0.0 : found->second.position;
}

void SilentAudioBackend::update(double dt) {
    std::vector<int> ended;
    for (auto& [id, voice] : voices_) {
        if (voice.paused) {
            continue;
        }
        voice.position += dt;
        if (voice.position + time_slack < voice.duration) {
            continue;
        }
        if (voice.loop) {
            // The overshoot carries into the next pass: with a duration of 2.0, position 2.25
            // becomes 0.25.
            voice.position = std::fmod(voice.position, voice.duration);
            // fmod leaves a position within the slack, such as 1.9999995 of 2.0, where it is; zero
            // marks the new pass.
            if (voice.position + time_slack >= voice.duration) {
                voice.position = 0.0;
            }
        } else {
            // The voice stays in the map, so unless it is stopped, restarted or paused the next
            // update reports it again.
            voice.position = voice.duration;
            ended.push_back(id);
        }
    }
    // Reported after the walk: a handler may start or stop voices.
    for (int id : ended) {
        // An id stopped by an earlier handler of this same update is not reported.
        if (voices_.count(id) != 0) {
            onEnded_(id);
        }
    }
}

} // namespace engine
