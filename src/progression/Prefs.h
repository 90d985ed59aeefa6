#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "progression/Item.h"

namespace engine {
class KeyValueStore;
} // namespace engine

namespace tavelorn {

/// The game's built-in cipher key; the default of the cipher key setting (Prefs::cipherKey).
/// Only its first 4 bytes take part in the cipher.
inline const std::string encryption_key = "copperleaf.tv";

/// Everything the game keeps between launches, as enciphered values in the engine's key-value
/// store: a value is turned into text (decimal numbers, "true"/"false", JSON for item lists),
/// enciphered with XXTEA under the first 4 bytes of the cipher key, and stored under its key.
///
/// A value that does not decipher, or an item list that does not parse, is logged, reads as the
/// default, and its stored bytes are copied once under "<key>.damaged" before anything can
/// overwrite them.
///
/// Threads: every member is safe from any thread (the store has its own lock, the text forms
/// are built per call, the cached flags are atomic). Saves do not flush unless they say so.
class Prefs {
public:
    /// The game's preferences, on engine::KeyValueStore::getInstance(); created on first use,
    /// never destroyed.
    static Prefs& instance();

    /// Preferences on another store (tests, tools). Reads the three cached flags.
    explicit Prefs(engine::KeyValueStore& store);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The cipher key setting: setCipherKey's value, else $TAVELORN_CIPHER_KEY when set and not
    /// empty, else encryption_key. Read on every cipher operation.
    static std::string cipherKey();
    /// Overrides the cipher key (the command line); an empty key restores the default.
    static void setCipherKey(const std::string& key);

    /// Formats, enciphers and stores. T is int, long, float, double, bool or std::string.
    template <typename T>
    void saveData(const std::string& key, const T& value);
    void saveData(const std::string& key, const char* text) {
        saveData<std::string>(key, std::string(text));
    }

    /// The stored value of the key, or `defaultText` read the same way when the key holds
    /// nothing or does not decipher. Text that does not parse as T gives 0 (false for bool).
    template <typename T>
    T loadData(const std::string& key, const std::string& defaultText);

    /// The text form of a value, enciphered.
    template <typename T>
    void encryptData(const T& value, std::vector<uint8_t>& out) const;
    /// Deciphers a stored value in place, leaving its text (up to the first zero byte). False,
    /// with `bytes` emptied, when the bytes are not a value enciphered under the current key.
    bool decryptData(std::vector<uint8_t>& bytes) const;

    /// Commits the store to disk; false (logged by the store) when that failed.
    bool flush();

    /// Stores the item-list document of `items` under `key`.
    void saveItems(const std::vector<std::shared_ptr<items::Item>>& items, const std::string& key);
    /// New items from an item-list document; empty when it does not parse (logged).
    std::vector<std::shared_ptr<items::Item>> loadItems(const std::string& text);

    void saveOwnedItems(const std::vector<std::shared_ptr<items::Item>>& items);
    void saveShopItems(const std::vector<std::shared_ptr<items::Item>>& items);
    std::vector<std::shared_ptr<items::Item>> loadOwnedItems();
    std::vector<std::shared_ptr<items::Item>> loadShopItems();

    /// Read from the store on every call; true until cleared.
    bool showTutorial();
    /// Stores and flushes.
    void setShowTutorial(bool show);
    bool showHorseTutorial() const { return showHorseTutorial_.load(); }
    bool showGliderTutorial() const { return showGliderTutorial_.load(); }
    bool isScreenRecord() const { return screenRecord_.load(); }
    /// Cache and store, no flush.
    void setShowHorseTutorial(bool show);
    void setShowGliderTutorial(bool show);
    /// Cache, store and flush.
    void setScreenRecord(bool record);

    /// Stores and flushes the shop's next restock time.
    void saveTimestamp(long timestamp);
    long loadTimestamp();

    /// Copies the stored bytes of `key` under "<key>.damaged", unless a copy is already there,
    /// so that a value found damaged survives the next save of its key.
    void keepDamaged(const std::string& key);

private:
    std::vector<std::shared_ptr<items::Item>> loadItemList(const std::string& key);
    std::string loadText(const std::string& key, const std::string& defaultText);

    engine::KeyValueStore& store_;
    std::atomic<bool> showGliderTutorial_{true};
    std::atomic<bool> showHorseTutorial_{true};
    std::atomic<bool> screenRecord_{false};
};

} // namespace tavelorn
