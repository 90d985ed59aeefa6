#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioProfile.h"
#include "rules/LevelMusic.h"

namespace tavelorn {

class Prefs;

/// The one place that plays music and sound effects: others ask for a sound by purpose, and it
/// picks the file, applies the player's sound switches, keeps the sounds that must not overlap
/// or must be stopped later, and chains follow-up sounds when a sound ends.
///
/// Playback is engine::AudioEngine's. Files are base names plus `extension`, found through the
/// audio search folders. Main thread only; end handlers run there too.
class AudioSystem : public LevelMusic {
public:
    static const std::string extension;
    /// Preference keys of the three switches.
    static const std::string key_sound;
    static const std::string key_effects;
    static const std::string key_music;

    /// The game's audio system on Prefs::instance(), created on first use, never destroyed.
    static AudioSystem* instance();

    /// An audio system on other preferences (tests). Reads the three switches, default true.
    explicit AudioSystem(Prefs& prefs);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    virtual ~AudioSystem() = default;

    /// Where the end handlers of level music read the hero level; the current run's by default.
    void setHeroLevelSource(std::function<int()> source) { heroLevel_ = std::move(source); }

    void enableSound(bool enabled);
    void enableMusic(bool enabled);
    void enableEffects(bool enabled);
    bool isSoundEnabled() const { return soundEnabled; }
    bool isMusicEnabled() const { return musicEnabled; }
    bool areEffectsEnabled() const { return effectsEnabled; }

    void pause();
    void resume();
    /// Stops every sound and forgets the guarded ones.
    void stop();
    /// Releases the audio engine at shutdown.
    void end();
    /// Preloads the sounds a run and the menus play first.
    void load();

    void playClickSound();
    void playThunderSound();
    void playTreasureSound();
    void playAdrenalineSound();
    void playTreasureOpenSound();
    void playCatapultSound();
    void playAirSound();
    void stopAirSound();
    void playJumpSound();
    void playSprintSound();
    void stopSprintSound();
    void playFootstepsSound();
    void stopFootstepsSound();
    void playSlideSound();
    void stopSlideSound();
    void playLandingSound();
    void playRollingSound();
    void playGruntSound();
    void playInventoryGruntSound();
    void playVoxSound();
    void playGameOverSound();
    void playLifeSavedSound();
    void playStartOffSound();
    void playEquipSound();
    void playStoneCloseSound();
    void stopStoneCloseSound();
    void playStoneTakesOverSound();
    void playTroyHorseSound();
    void playGliderSound();
    void playDistanceSound();

    void playMenuMusic();
    void playLevel1Music();
    void playLevel2Music() override;
    void playLevel3Music() override;
    void stopMenuMusic();
    void stopMusic();

    /// The guarded sounds now stored (tests and diagnostics).
    const std::map<std::string, int>& getPlayingEffects() const { return playingEffects; }
    const std::map<std::string, int>& getPlayingVoices() const { return playingVoices; }
    const std::map<std::string, int>& getPlayingMusic() const { return playingMusic; }

private:
    using EndHandler = std::function<void()>;

    bool canPlayEffect() const { return soundEnabled && effectsEnabled; }
    bool canPlayMusic() const { return soundEnabled && musicEnabled; }

    /// Plays `name` + extension; the handler runs when a non-looping play ends by itself.
    int play(const std::string& name, bool loop, const engine::AudioProfile* profile = nullptr,
             EndHandler onEnd = nullptr);
    /// An effect that plays only while `key` is absent from `map`; a valid ID is stored there.
    void playGuarded(std::map<std::string, int>& map, const std::string& key,
                     const std::string& name, bool loop, EndHandler onEnd = nullptr);
    void stopGuarded(std::map<std::string, int>& map, const std::string& key);
    void startMusic(const std::string& name, EndHandler onEnd);
    void clearMaps();
    int heroLevel() const;

    static std::string pick(const std::string& stem, int count);

    Prefs& prefs_;
    std::function<int()> heroLevel_;

    bool soundEnabled = true;
    bool effectsEnabled = true;
    bool musicEnabled = true;
    std::map<std::string, int> playingEffects;
    std::map<std::string, int> playingVoices;
    std::map<std::string, int> playingMusic;
    engine::AudioProfile collectiblesProfile{"collectibles_profile", 10, 0.0};
};

} // namespace tavelorn
