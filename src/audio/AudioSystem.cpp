/*
 * Turns requests for a named purpose into plays on AudioEngine, gated by three switches loaded
 * from Prefs. One-shot effects go straight to play, while sounds that must not overlap or must be
 * stopped later are remembered as key to audio ID in one of three maps. A key in a map blocks
 * another start under it, so each stop has to remove keys as well as silence the engine. End
 * handlers build the sequences: catapult into air loop, grunt into vox, start-off phrase into
 * level music, and one level track into the next.
 */
#include "audio/AudioSystem.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/math/Random.h"
#include "progression/Prefs.h"
#include "rules/Game.h"

namespace tavelorn {

using engine::AudioEngine;

const std::string AudioSystem::extension = ".ogg";
const std::string AudioSystem::key_sound = "sound";
const std::string AudioSystem::key_effects = "effects";
const std::string AudioSystem::key_music = "music";

namespace {

// Base names of the looping tracks. With the extension added they are also the keys in
// playingMusic, so starting, looking up and stopping a track must all go through fileName.
const std::string menu_music = "menu_music";
const std::string level_1_music = "level_1_music";
const std::string level_2_music = "level_2_music";
const std::string level_3_music = "level_3_music";

std::string fileName(const std::string& name) {
    return name + AudioSystem::extension;
}

bool contains(const std::map<std::string, int>& map, const std::string& key) {
    return map.find(key) != map.end();
}

/// Removes the key only while it still holds this play: a stop and a new play may have reused
/// the key before the old play's end arrives.
void eraseIfSame(std::map<std::string, int>& map, const std::string& key, int audioId) {
    auto found = map.find(key);
    if (found != map.end() && found->second == audioId) {
        map.erase(found);
    }
}

} // namespace

// The object is built at the first call, so Prefs is not touched before then. Without a delete,
// end handlers that captured this stay valid until the process ends.
AudioSystem* AudioSystem::instance() {
    static AudioSystem* system = new AudioSystem(Prefs::instance());
    return system;
}

AudioSystem::AudioSystem(Prefs& prefs) : prefs_(prefs) {
    soundEnabled = prefs_.loadData<bool>(key_sound, "true");
    effectsEnabled = prefs_.loadData<bool>(key_effects, "true");
    musicEnabled = prefs_.loadData<bool>(key_music, "true");
}

int AudioSystem::heroLevel() const {
    // A source that was set wins, and Game is then not touched at all. The level is read anew at
    // each call because the music handlers need its value at the moment a track ends.
    if (heroLevel_) {
        return heroLevel_();
    }
    return Game::instance().getGameState()->currentHeroLevel();
}

// Appends the drawn number to the stem: a draw of 2 on "bigAir" gives "bigAir2". The extension is
// still absent, since play adds it.
std::string AudioSystem::pick(const std::string& stem, int count) {
    return stem + std::to_string(engine::Random::intRange(1, count));
}

void AudioSystem::enableSound(bool enabled) {
    soundEnabled = enabled;
    prefs_.saveData(key_sound, enabled);
    prefs_.flush();
    // Switching off also empties the maps, or the old keys would block those sounds after
    // switching on again. Switching on starts nothing by itself.
    if (!enabled) {
        AudioEngine::stopAll();
        clearMaps();
    }
}

void AudioSystem::enableMusic(bool enabled) {
    // The flag must be set before playMenuMusic, because startMusic checks it. With the sound
    // switch off, the menu music still does not start.
    musicEnabled = enabled;
    prefs_.saveData(key_music, enabled);
    prefs_.flush();
    if (enabled) {
        playMenuMusic();
    } else {
        stopMusic();
    }
}

// Only later starts are affected. A looping effect that is already playing goes on until its stop
// method, which does not look at the switches.
void AudioSystem::enableEffects(bool enabled) {
    effectsEnabled = enabled;
    prefs_.saveData(key_effects, enabled);
    prefs_.flush();
}

// The maps are kept, so after resume the guards still hold and the stored IDs can still be
// stopped.
void AudioSystem::pause() {
    AudioEngine::pauseAll();
}

void AudioSystem::resume() {
    AudioEngine::resumeAll();
}

void AudioSystem::stop() {
    AudioEngine::stopAll();
    clearMaps();
}

void AudioSystem::end() {
    AudioEngine::end();
    // With the maps empty, a late stop call finds no key and passes no old ID to the ended engine.
    clearMaps();
}

void AudioSystem::clearMaps() {
    playingEffects.clear();
    playingVoices.clear();
    playingMusic.clear();
}

void AudioSystem::load() {
    static const char* const preloaded[] = {
        "stone_click",   "collectCoin", "collectTreasure", "collectStaminaStrength",
        "catapult",      "bigAir1",     "bigAir2",         "jump",
        "sprint",        "footsteps",   "slide",           "landFromJump",
        "landAndRoll",   "lifeSaver",   "stoneClose",      "stoneTakesOver",
        "gameOver",      "menu_music",  "level_1_music",   "level_2_music",
        "level_3_music",
    };
    for (const char* name : preloaded) {
        AudioEngine::preload(fileName(name));
    }
}

int AudioSystem::play(const std::string& name, bool loop, const engine::AudioProfile* profile,
                      EndHandler onEnd) {
    const int audioId = AudioEngine::play2d(fileName(name), loop, 1.0f, profile);
    // The handler can be attached only once the engine has given an ID. If the play fails, the
    // handler is dropped and the follow-up sound does not come.
    if (audioId != AudioEngine::INVALID_AUDIO_ID && onEnd) {
        AudioEngine::setFinishCallback(
            audioId, [handler = std::move(onEnd)](int, const std::string&) { handler(); });
    }
    return audioId;
}

void AudioSystem::playGuarded(std::map<std::string, int>& map, const std::string& key,
                              const std::string& name, bool loop, EndHandler onEnd) {
    // The key is not removed when a sound ends by itself: unless onEnd erases it, the sound stays
    // blocked until stopGuarded or clearMaps.
    if (!canPlayEffect() || contains(map, key)) {
        return;
    }
    const int audioId = play(name, loop, nullptr, std::move(onEnd));
    // A failed play leaves no key behind, so the next call may try again.
    if (audioId != AudioEngine::INVALID_AUDIO_ID) {
        map[key] = audioId;
    }
}

void AudioSystem::stopGuarded(std::map<std::string, int>& map, const std::string& key) {
    auto found = map.find(key);
    if (found == map.end()) {
        return;
    }
    AudioEngine::stop(found->second);
    map.erase(found);
}

void AudioSystem::playClickSound() {
    if (canPlayEffect()) {
        play("stone_click", false);
    }
}

void AudioSystem::playThunderSound() {
    if (canPlayEffect()) {
        play("collectCoin", false, &collectiblesProfile);
    }
}

void AudioSystem::playTreasureSound() {
    if (canPlayEffect()) {
        play("collectTreasure", false, &collectiblesProfile);
    }
}

void AudioSystem::playAdrenalineSound() {
    if (canPlayEffect()) {
        play("collectStaminaStrength", false, &collectiblesProfile);
    }
}

// Same file as playTreasureSound, but without the collectibles profile, and the menu music follows
// when it ends.
void AudioSystem::playTreasureOpenSound() {
    if (canPlayEffect()) {
        play("collectTreasure", false, nullptr, [this] { playMenuMusic(); });
    }
}

void AudioSystem::playCatapultSound() {
    if (canPlayEffect()) {
        play("catapult", false, nullptr, [this] { playAirSound(); });
    }
}

void AudioSystem::playAirSound() {
    // Both variants share the key "air", so they cannot overlap and stopAirSound need not know
    // which one was drawn.
    playGuarded(playingEffects, "air", pick("bigAir", 2), true);
}

void AudioSystem::stopAirSound() {
    stopGuarded(playingEffects, "air");
}

void AudioSystem::playJumpSound() {
    if (canPlayEffect()) {
        play("jump", false);
    }
}

void AudioSystem::playSprintSound() {
    // Not looped and without an end handler: repeated calls give one play until stopSprintSound
    // frees the key. Footsteps and slide work the same way.
    playGuarded(playingEffects, fileName("sprint"), "sprint", false);
}

void AudioSystem::stopSprintSound() {
    stopGuarded(playingEffects, fileName("sprint"));
}

void AudioSystem::playFootstepsSound() {
    playGuarded(playingEffects, fileName("footsteps"), "footsteps", false);
}

void AudioSystem::stopFootstepsSound() {
    stopGuarded(playingEffects, fileName("footsteps"));
}

void AudioSystem::playSlideSound() {
    playGuarded(playingEffects, fileName("slide"), "slide", false);
}

void AudioSystem::stopSlideSound() {
    stopGuarded(playingEffects, fileName("slide"));
}

void AudioSystem::playLandingSound() {
    if (canPlayEffect()) {
        play("landFromJump", false);
    }
}

void AudioSystem::playRollingSound() {
    if (canPlayEffect()) {
        play("landAndRoll", false);
    }
}

void AudioSystem::playGruntSound() {
    const std::string name = pick("grunt", 6);
    // The key is the drawn variant, so the same grunt cannot overlap itself, but two different
    // ones can.
    const std::string key = fileName(name);
    if (!canPlayEffect() || contains(playingVoices, key)) {
        return;
    }
    // The handler is created before play returns the ID, so both share this int, filled in
    // afterwards. If play 12 ends when the key already holds play 15, eraseIfSame sees the
    // difference and leaves 15 guarded.
    auto audioId = std::make_shared<int>(AudioEngine::INVALID_AUDIO_ID);
    *audioId = play(name, false, nullptr, [this, key, audioId] {
        eraseIfSame(playingVoices, key, *audioId);
        playVoxSound();
    });
    if (*audioId != AudioEngine::INVALID_AUDIO_ID) {
        playingVoices[key] = *audioId;
    }
}

void AudioSystem::playInventoryGruntSound() {
    // One key covers all the variants, so only one inventory grunt plays at a time. It is kept
    // among the effects and so does not hold back playDistanceSound.
    static const std::string key = "inventory_grunt";
    if (!canPlayEffect() || contains(playingEffects, key)) {
        return;
    }
    auto audioId = std::make_shared<int>(AudioEngine::INVALID_AUDIO_ID);
    *audioId = play(pick("grunt", 6), false, nullptr,
                    [this, audioId] { eraseIfSame(playingEffects, key, *audioId); });
    if (*audioId != AudioEngine::INVALID_AUDIO_ID) {
        playingEffects[key] = *audioId;
    }
}

void AudioSystem::playVoxSound() {
    static const std::string key = "vox_key";
    if (!canPlayEffect() || contains(playingVoices, key)) {
        return;
    }
    auto audioId = std::make_shared<int>(AudioEngine::INVALID_AUDIO_ID);
    *audioId = play(pick("vox", 7), false, nullptr,
                    [this, audioId] { eraseIfSame(playingVoices, key, *audioId); });
    if (*audioId != AudioEngine::INVALID_AUDIO_ID) {
        playingVoices[key] = *audioId;
    }
}

void AudioSystem::playGameOverSound() {
    if (canPlayEffect()) {
        play("gameOver", false, nullptr, [this] { playMenuMusic(); });
    }
}

void AudioSystem::playLifeSavedSound() {
    if (canPlayEffect()) {
        play("lifeSaver", false);
    }
}

void AudioSystem::playStartOffSound() {
    // Stopping first silences the menu music and clears the keys, so playLevel1Music is not
    // blocked by an old entry when the phrase ends.
    stop();
    if (canPlayEffect()) {
        play(pick("startOff", 7), false, nullptr, [this] { playLevel1Music(); });
    }
}

void AudioSystem::playEquipSound() {
    if (canPlayEffect()) {
        const int number = engine::Random::intRange(1, 7);
        // The zero is part of the file name, as in "inventory03", so this form fits only
        // single-digit numbers.
        play("inventory0" + std::to_string(number), false);
    }
}

void AudioSystem::playStoneCloseSound() {
    playGuarded(playingEffects, fileName("stoneClose"), "stoneClose", true);
}

void AudioSystem::stopStoneCloseSound() {
    stopGuarded(playingEffects, fileName("stoneClose"));
}

void AudioSystem::playStoneTakesOverSound() {
    // There is no stop method for this key. It goes only when the maps are cleared, so the sound
    // plays once between two clears.
    playGuarded(playingEffects, fileName("stoneTakesOver"), "stoneTakesOver", false);
}

void AudioSystem::playTroyHorseSound() {
    if (canPlayEffect()) {
        play("horse_ride", false);
    }
}

void AudioSystem::playGliderSound() {
    if (canPlayEffect()) {
        play("glider", false);
    }
}

void AudioSystem::playDistanceSound() {
    // Gives way to any grunt or vox still stored. The phrase itself is not stored, so it does not
    // block later voices.
    if (canPlayEffect() && playingVoices.empty()) {
        play(pick("distance_phrase_", 3), false);
    }
}

void AudioSystem::startMusic(const std::string& name, EndHandler onEnd) {
    const std::string key = fileName(name);
    if (!canPlayMusic() || contains(playingMusic, key)) {
        return;
    }
    // Tracks loop, so onEnd runs only after setLoop has switched the looping off. The guard is per
    // track: starting one does not stop another.
    const int audioId = play(name, true, nullptr, std::move(onEnd));
    if (audioId != AudioEngine::INVALID_AUDIO_ID) {
        playingMusic[key] = audioId;
    }
}

void AudioSystem::playMenuMusic() {
    startMusic(menu_music, nullptr);
}

void AudioSystem::playLevel1Music() {
    // A level track ends only once its looping is switched off; the next track then follows
    // the hero level of that moment, so no pass is cut short.
    startMusic(level_1_music, [this] {
        // The key must go before the next start, or startMusic would take the ended track for a
        // playing one and leave silence.
        playingMusic.erase(fileName(level_1_music));
        if (heroLevel() == 2) {
            playLevel2Music();
        } else {
            playLevel1Music();
        }
    });
}

void AudioSystem::playLevel2Music() {
    // While level 1 music plays, this call only lets its pass run out. Its end handler then erases
    // the key and, if the hero level is still 2, calls here again, and this time the level 2 track
    // starts.
    auto level1 = playingMusic.find(fileName(level_1_music));
    if (level1 != playingMusic.end()) {
        AudioEngine::setLoop(level1->second, false);
        return;
    }
    startMusic(level_2_music, [this] {
        playingMusic.erase(fileName(level_2_music));
        if (heroLevel() == 3) {
            playLevel3Music();
        } else {
            playLevel2Music();
        }
    });
}

void AudioSystem::playLevel3Music() {
    auto level2 = playingMusic.find(fileName(level_2_music));
    if (level2 != playingMusic.end()) {
        AudioEngine::setLoop(level2->second, false);
        return;
    }
    // The last track has no successor, so it needs no handler and loops until it is stopped.
    startMusic(level_3_music, nullptr);
}

void AudioSystem::stopMenuMusic() {
    stopGuarded(playingMusic, fileName(menu_music));
}

void AudioSystem::stopMusic() {
    // A new track must be added to this list: the clear below would otherwise forget its ID while
    // it plays on.
    for (const std::string& name : {level_1_music, level_2_music, level_3_music, menu_music}) {
        auto found = playingMusic.find(fileName(name));
        if (found != playingMusic.end()) {
            AudioEngine::stop(found->second);
        }
    }
    playingMusic.clear();
}

} // namespace tavelorn
