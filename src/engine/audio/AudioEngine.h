#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioProfile.h"
#include "engine/audio/AudioState.h"

namespace engine {

/// The game's sound output: plays Ogg Vorbis files once or looped, each play known by an
/// integer audio ID, with finish callbacks and group limits.
///
/// Backends: the SDL2_mixer one plays through the default output device, decoding effects at
/// load and music (files longer than SdlAudioBackend::STREAM_LONGER_THAN) while it plays, so
/// preloading music is cheap; the silent one plays nothing but keeps the same IDs, durations
/// (read from the files) and callbacks, with time advanced only by update(), so headless runs
/// and tests are deterministic. SDL (the default)
/// falls back to silent, with a log line, when there is no audio device. The backend starts on
/// first use and again after end().
///
/// Files are named as FileUtils finds them (absolute, or relative to the search paths). A
/// missing or undecodable file gives INVALID_AUDIO_ID and a log line (once per file).
///
/// Time: update(dt) must run once per frame. It advances the silent backend and the engine
/// clock that profile delays are measured in. The SDL backend plays in real time and hands
/// ends over through the MainThreadQueue, so its callbacks come with a queue drain.
///
/// Threads: every function is for the main thread only; finish callbacks run there too.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr double TIME_UNKNOWN = -1.0;
    /// Plays alive at once across all groups; a play beyond it is refused and logged.
    static constexpr int MAX_PLAYS = 128;

    enum class Backend { Sdl, Silent };

    /// Called with the ID and the path given to play2d when a non-looping play ends by itself
    /// (never for stop(), stopAll(), uncache() or end()).
    using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

    /// Chooses the backend; a running one is ended first (as by end()).
    static void setBackend(Backend backend);
    /// The backend actually playing (Sdl or Silent), starting it if needed.
    static Backend getActiveBackend();

    /// Starts the file at `volume` (clamped to 0..1; NaN counts as 0). Under a profile, the
    /// play is refused while the group has maxInstances plays alive or its previous play is
    /// less than minDelay seconds old. Returns the new ID, or INVALID_AUDIO_ID.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    /// Ends a play at once without its finish callback; unknown IDs are ignored.
    static void stop(int audioId);
    static void stopAll();

    /// Switching looping off lets the current pass play out; then the play ends and its finish
    /// callback runs. Switching it on keeps a play going past its end.
    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    static void setVolume(int audioId, float volume);
    /// The play's volume; 0 for unknown IDs.
    static float getVolume(int audioId);

    /// Replaces the play's finish callback; ignored for unknown IDs.
    static void setFinishCallback(int audioId, FinishCallback callback);

    /// Pauses every playing play; plays started afterwards sound normally.
    static void pauseAll();
    /// Resumes every paused play.
    static void resumeAll();

    static AudioState getState(int audioId);
    /// Seconds of one pass of the play's file, or TIME_UNKNOWN for unknown IDs.
    static double getDuration(int audioId);
    /// Seconds into the play's current pass, or TIME_UNKNOWN for unknown IDs.
    static double getCurrentTime(int audioId);
    /// Plays alive now.
    static int getPlayCount();

    /// Loads the file so that its first play does not wait; false when it cannot be played.
    static bool preload(const std::string& filePath);
    /// Stops the file's plays (no callbacks) and forgets it.
    static void uncache(const std::string& filePath);
    static void uncacheAll();

    /// Advances engine time by `dt` seconds (negative or non-finite counts as 0). In the silent
    /// backend, plays that end during it have their callbacks run before it returns.
    static void update(double dt);

    /// Reopens the output device when the one in use has gone (SDL_AUDIODEVICEREMOVED, which
    /// the SDL backend also watches for itself). Does nothing otherwise.
    static void handleAudioDeviceRemoved();
    /// Closes the backend and starts the chosen one again, falling back to silent. Looping
    /// plays restart from their beginning under the same IDs; non-looping plays end now and
    /// their callbacks run. Returns whether the SDL backend plays afterwards.
    static bool reopenDevice();

    /// Stops everything (no callbacks), forgets loaded files and profile state, closes the
    /// backend and restarts IDs from 0. The next call starts the backend again.
    static void end();

private:
    static void onPlayEnded(unsigned generation, int audioId);
};

} // namespace engine
