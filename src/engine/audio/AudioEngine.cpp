/*
 * Keeps the book of live sounds and drives the backend that produces them: SDL's when a device
 * opens, otherwise a silent one. play2d() opens the backend on demand, applies the profile's
 * limits, loads the file, starts a voice and enters a Play under a new ID; the other calls look
 * that ID up in the one shared EngineState. When a voice ends by itself, onPlayEnded() removes its
 * entry first and runs the finish callback last, so the callback may start or stop sounds.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {

namespace {

// One live sound. Loop, volume and pause are kept here as well as in the backend, so that
// reopenDevice() can rebuild the voice on a new one.
struct Play {
    std::string path;
    std::string fullPath;
    bool loop = false;
    float volume = 1.0f;
    bool hasProfile = false;
    std::string profile;
    bool paused = false;
    AudioEngine::FinishCallback onFinish;
};

struct EngineState {
    // What setBackend() asked for; `active` is what was really opened, and the two differ when no
    // device is found.
    AudioEngine::Backend requested = AudioEngine::Backend::Sdl;
    AudioEngine::Backend active = AudioEngine::Backend::Silent;
    std::unique_ptr<AudioBackend> backend;
    // Bumped whenever the backend changes: ends that an old backend queued on the main thread
    // carry the old number and are dropped.
    unsigned generation = 0;
    // Raised after each successful start, so no ID is used twice until end() sets it back to 0.
    int nextId = 0;
    // Seconds summed up by update(); profile delays are measured on it, not on real time.
    double clock = 0.0;
    std::map<int, Play> plays;
    std::map<std::string, double> lastProfilePlay;
    // Full paths that failed to load. They are not tried again until uncache(), uncacheAll() or
    // end() clears them.
    std::set<std::string> undecodable;
    // Paths whose failure has been logged, so a sound asked for every frame logs once.
    std::set<std::string> reported;
};

EngineState& state() {
    static EngineState engineState;
    return engineState;
}

float clampVolume(float volume) {
    // std::clamp would let NaN through, since its comparisons with NaN are all false.
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

void reportOnce(const std::string& path, const char* what) {
    // insert() reports true only for a path not yet in the set, so a path is logged once even if
    // it later fails for another reason.
    if (state().reported.insert(path).second) {
        log("AudioEngine: %s \"%s\"", what, path.c_str());
    }
}

// The pointer stays good while other sounds come and go, as a std::map does not move its entries;
// it dies with its own entry.
Play* findPlay(int audioId) {
    auto& plays = state().plays;
    const auto found = plays.find(audioId);
    return found == plays.end() ? nullptr : &found->second;
}

// Finds and loads the file; "" when it cannot be played.
std::string loadFile(const std::string& filePath, AudioBackend& backend) {
    auto& engineState = state();
    auto& files = FileUtils::getInstance();
    if (filePath.empty() || !files.isFileExist(filePath)) {
        reportOnce(filePath, "cannot find sound");
        return "";
    }
    std::string fullPath = files.fullPathForFilename(filePath);
    // Gives up without a log line, as the first failure was already reported.
    if (engineState.undecodable.count(fullPath) != 0) {
        return "";
    }
    if (!backend.load(fullPath)) {
        engineState.undecodable.insert(fullPath);
        reportOnce(filePath, "cannot play sound");
        return "";
    }
    return fullPath;
}

bool profileAllows(const AudioProfile& profile) {
    auto& engineState = state();
    if (profile.maxInstances > 0) {
        // Paused sounds count as instances too.
        const auto alive = std::count_if(
            engineState.plays.begin(), engineState.plays.end(), [&](const auto& entry) {
                return entry.second.hasProfile && entry.second.profile == profile.name;
            });
        if (alive >= static_cast<long>(profile.maxInstances)) {
            return false;
        }
    }
    const auto last = engineState.lastProfilePlay.find(profile.name);
    // A profile never played has no entry and passes. The 1e-9 makes up for rounding in the summed
    // frame times: with a delay of 0.1, an elapsed 0.0999999999 is enough.
    return last == engineState.lastProfilePlay.end() ||
           engineState.clock - last->second + 1e-9 >= profile.minDelay;
}

} // namespace

// Every sound is dropped without its finish callback; the new backend opens at the next call that
// needs one.
void AudioEngine::setBackend(Backend backend) {
    end();
    state().requested = backend;
}

AudioEngine::Backend AudioEngine::getActiveBackend() {
    auto& engineState = state();
    if (!engineState.backend) {
        // Opened here rather than in a helper: the handlers need access to onPlayEnded.
        const unsigned generation = ++engineState.generation;
        auto onEnded = [generation](int audioId) { onPlayEnded(generation, audioId); };
        if (engineState.requested != Backend::Silent) {
            engineState.backend = SdlAudioBackend::open(onEnded, [generation] {
                // A notice from a backend that has since been replaced is ignored.
                if (generation == state().generation) {
                    handleAudioDeviceRemoved();
                }
            });
            engineState.active = Backend::Sdl;
            if (!engineState.backend) {
                log("AudioEngine: no audio device, continuing silently");
            }
        }
        // Reached both when silence was asked for and when no device opened, so a backend exists
        // from here on.
        if (!engineState.backend) {
            engineState.backend = std::make_unique<SilentAudioBackend>(onEnded);
            engineState.active = Backend::Silent;
        }
    }
    return engineState.active;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume,
                        const AudioProfile* profile) {
    getActiveBackend();
    auto& engineState = state();
    // Checked before the file is touched, so a refused sound costs no loading.
    if (profile != nullptr && !profileAllows(*profile)) {
        return INVALID_AUDIO_ID;
    }
    if (static_cast<int>(engineState.plays.size()) >= MAX_PLAYS) {
        log("AudioEngine: %d sounds playing, \"%s\" not played", MAX_PLAYS, filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    const std::string fullPath = loadFile(filePath, *engineState.backend);
    if (fullPath.empty()) {
        return INVALID_AUDIO_ID;
    }
    const int audioId = engineState.nextId;
    volume = clampVolume(volume);
    if (!engineState.backend->start(audioId, fullPath, loop, volume)) {
        return INVALID_AUDIO_ID;
    }
    ++engineState.nextId;
    Play play;
    play.path = filePath;
    play.fullPath = fullPath;
    play.loop = loop;
    play.volume = volume;
    if (profile != nullptr) {
        play.hasProfile = true;
        play.profile = profile->name;
        // Only a sound that really started restarts the delay: with a delay of 0.5 and a start at
        // 2.0, a refused try at 2.2 leaves the next one due at 2.5.
        engineState.lastProfilePlay[profile->name] = engineState.clock;
    }
    engineState.plays.emplace(audioId, std::move(play));
    return audioId;
}

void AudioEngine::stop(int audioId) {
    auto& engineState = state();
    // A known ID means a backend is open, because play2d() opens one before it adds an entry;
    // hence no null check. The finish callback is dropped with the entry.
    if (engineState.plays.erase(audioId) != 0) {
        engineState.backend->stop(audioId);
    }
}

void AudioEngine::stopAll() {
    auto& engineState = state();
    // The map is emptied before any voice is stopped. With no sounds the loop does not run, so a
    // backend that was never opened is not touched.
    auto plays = std::exchange(engineState.plays, {});
    for (const auto& entry : plays) {
        engineState.backend->stop(entry.first);
    }
}

void AudioEngine::setLoop(int audioId, bool loop) {
    if (Play* play = findPlay(audioId)) {
        play->loop = loop;
        state().backend->setLoop(audioId, loop);
    }
}

bool AudioEngine::isLoop(int audioId) {
    const Play* play = findPlay(audioId);
    return play != nullptr && play->loop;
}

void AudioEngine::setVolume(int audioId, float volume) {
    if (Play* play = findPlay(audioId)) {
        play->volume = clampVolume(volume);
        state().backend->setVolume(audioId, play->volume);
    }
}

float AudioEngine::getVolume(int audioId) {
    const Play* play = findPlay(audioId);
    return play == nullptr ? 0.0f : play->volume;
}

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    if (Play* play = findPlay(audioId)) {
        play->onFinish = std::move(callback);
    }
}

void AudioEngine::pauseAll() {
    auto& engineState = state();
    for (auto& [audioId, play] : engineState.plays) {
        // Sounds already paused are skipped, so a second call does nothing to them. A sound
        // started after this call is not paused.
        if (!play.paused) {
            play.paused = true;
            engineState.backend->pause(audioId);
        }
    }
}

void AudioEngine::resumeAll() {
    auto& engineState = state();
    for (auto& [audioId, play] : engineState.plays) {
        if (play.paused) {
            play.paused = false;
            engineState.backend->resume(audioId);
        }
    }
}

AudioState AudioEngine::getState(int audioId) {
    const Play* play = findPlay(audioId);
    if (play == nullptr) {
        return AudioState::Stopped;
    }
    return play->paused ? AudioState::Paused : AudioState::Playing;
}

double AudioEngine::getDuration(int audioId) {
    const Play* play = findPlay(audioId);
    return play == nullptr ? TIME_UNKNOWN : state().backend->duration(play->fullPath);
}

double AudioEngine::getCurrentTime(int audioId) {
    return findPlay(audioId) == nullptr ? TIME_UNKNOWN : state().backend->position(audioId);
}

int AudioEngine::getPlayCount() {
    return static_cast<int>(state().plays.size());
}

bool AudioEngine::preload(const std::string& filePath) {
    // Loading needs an open backend, so preloading may be what opens the device.
    getActiveBackend();
    return !loadFile(filePath, *state().backend).empty();
}

void AudioEngine::uncache(const std::string& filePath) {
    auto& engineState = state();
    // Done before the early return, so that a file still missing is logged again the next time it
    // is asked for.
    engineState.reported.erase(filePath);
    if (!engineState.backend || !FileUtils::getInstance().isFileExist(filePath)) {
        return;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(filePath);
    // The IDs are gathered first because stop() erases from the map this loop walks.
    std::vector<int> playing;
    for (const auto& [audioId, play] : engineState.plays) {
        if (play.fullPath == fullPath) {
            playing.push_back(audioId);
        }
    }
    for (int audioId : playing) {
        stop(audioId);
    }
    engineState.undecodable.erase(fullPath);
    // Comes after the stops: the backend expects no voice to be playing a file it unloads.
    engineState.backend->unload(fullPath);
}

void AudioEngine::uncacheAll() {
    auto& engineState = state();
    stopAll();
    engineState.undecodable.clear();
    engineState.reported.clear();
    if (engineState.backend) {
        engineState.backend->unloadAll();
    }
}

void AudioEngine::update(double dt) {
    // A negative, infinite or NaN step counts as 0, as it would spoil the clock for every later
    // delay check.
    if (!std::isfinite(dt) || dt < 0.0) {
        dt = 0.0;
    }
    auto& engineState = state();
    engineState.clock += dt;
    if (engineState.backend) {
        engineState.backend->update(dt);
    }
}

void AudioEngine::handleAudioDeviceRemoved() {
    auto& engineState = state();
    // Asks the backend again, so a second notice for the same loss does nothing once a new device
    // is open.
    if (engineState.backend && engineState.backend->deviceLost()) {
        log("AudioEngine: audio device removed, reopening the default device");
        reopenDevice();
    }
}

bool AudioEngine::reopenDevice() {
    auto& engineState = state();
    // Only the backend goes; the plays stay and are matched to the new one below. Opening it
    // raises the generation, so ends still queued by the old backend are dropped.
    engineState.backend.reset();
    getActiveBackend();
    std::vector<int> ended;
    for (auto& [audioId, play] : engineState.plays) {
        // One-shot sounds are not restarted. They count as ended now, and their finish callbacks
        // run below.
        if (!play.loop) {
            ended.push_back(audioId);
            continue;
        }
        if (!engineState.backend->load(play.fullPath) ||
            !engineState.backend->start(audioId, play.fullPath, true, play.volume)) {
            // Cannot go on: treat it as stopped, which a looping play would only be by stop().
            log("AudioEngine: \"%s\" lost with the audio device", play.path.c_str());
            ended.push_back(audioId);
            play.onFinish = nullptr;
            continue;
        }
        // start() sets the voice playing, so a paused sound has to be paused again.
        if (play.paused) {
            engineState.backend->pause(audioId);
        }
    }
    const unsigned generation = engineState.generation;
    for (int audioId : ended) {
        // Not through the backend: these voices never started on the new one.
        Play* play = findPlay(audioId);
        // The callback of a sound handled earlier in this loop may have stopped this one.
        if (play == nullptr) {
            continue;
        }
        // Callback and path are taken out first, because erasing the entry destroys them.
        auto callback = std::move(play->onFinish);
        const std::string path = play->path;
        engineState.plays.erase(audioId);
        if (callback && generation == engineState.generation) {
            callback(audioId, path);
        }
    }
    // False means that sounds go on silently, not that there is no backend.
    return engineState.active == Backend::Sdl;
}

void AudioEngine::end() {
    auto& engineState = state();
    // No finish callback runs for the sounds dropped here.
    engineState.plays.clear();
    engineState.backend.reset();
    // Needed because IDs start again at 0: a late end for the old sound 0 would otherwise finish
    // the new sound 0.
    ++engineState.generation;
    engineState.nextId = 0;
    engineState.clock = 0.0;
    engineState.lastProfilePlay.clear();
    engineState.undecodable.clear();
    engineState.reported.clear();
}

void AudioEngine::onPlayEnded(unsigned generation, int audioId) {
    auto& engineState = state();
    if (generation != engineState.generation) {
        return;
    }
    const auto found = engineState.plays.find(audioId);
    // The sound may have been stopped between its voice's end and this call; then there is nothing
    // to report.
    if (found == engineState.plays.end()) {
        return;
    }
    auto callback = std::move(found->second.onFinish);
    const std::string path = found->second.path;
    engineState.plays.erase(found);
    // Lets the backend forget the finished voice before the callback gets to run.
    engineState.backend->stop(audioId);
    if (callback) {
        callback(audioId, path);
    }
}

} // namespace engine
