#pragma once

#include <functional>
#include <string>

namespace engine {

/// What the audio engine needs from a way of producing sound. The engine owns the IDs, the
/// profiles and the finish callbacks; a backend only keeps voices under the IDs it is given.
///
/// Main thread only, except where a backend says otherwise about its own threads.
class AudioBackend {
public:
    /// Called on the main thread, once, for each voice that came to its end by itself (a
    /// non-looping pass finished). Never called for a voice stopped through stop().
    using EndedHandler = std::function<void(int audioId)>;

    virtual ~AudioBackend() = default;

    /// For log lines.
    virtual const char* name() const = 0;

    /// Makes the file at `fullPath` ready to play and keeps it until unload(); true when it is
    /// already loaded. False, with the reason logged, when it is unreadable or not a sound.
    virtual bool load(const std::string& fullPath) = 0;
    /// Forgets a loaded file. The caller has stopped every voice playing it.
    virtual void unload(const std::string& fullPath) = 0;
    /// Forgets every loaded file. The caller has stopped every voice.
    virtual void unloadAll() = 0;
    /// Seconds of one pass of a loaded file; 0 when it is not loaded.
    virtual double duration(const std::string& fullPath) const = 0;

    /// Starts a loaded file under `audioId` (unique among live voices) at volume 0..1. False,
    /// logged, when no voice could be started.
    virtual bool start(int audioId, const std::string& fullPath, bool loop, float volume) = 0;
    /// Silences and forgets the voice at once; unknown IDs are ignored.
    virtual void stop(int audioId) = 0;
    /// A voice whose looping is switched off ends when its current pass does.
    virtual void setLoop(int audioId, bool loop) = 0;
    virtual void setVolume(int audioId, float volume) = 0;
    virtual void pause(int audioId) = 0;
    virtual void resume(int audioId) = 0;
    /// Seconds into the voice's current pass; 0 for unknown IDs.
    virtual double position(int audioId) const = 0;

    /// Advances time by `dt` seconds (the frame loop calls it).
    virtual void update(double dt) = 0;

    /// Whether the output device this backend plays on has gone away.
    virtual bool deviceLost() const { return false; }
};

} // namespace engine
