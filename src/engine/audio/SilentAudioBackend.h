#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Plays nothing, in engine time: a voice's position moves only by update(dt), and a
/// non-looping voice ends during the update that carries it to its file's duration, which is
/// read from the Ogg Vorbis headers. Ends are reported from inside update().
class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(EndedHandler onEnded);

    const char* name() const override { return "silent"; }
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
    void update(double dt) override;

private:
    struct Voice {
        double duration = 0.0;
        double position = 0.0;
        bool loop = false;
        bool paused = false;
    };

    EndedHandler onEnded_;
    std::map<std::string, double> durations_;
    std::map<int, Voice> voices_;
};

} // namespace engine
