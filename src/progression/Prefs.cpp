/*
 * Stores typed values as enciphered text in a key-value store and reads them back. Saving turns a
 * value into text, enciphers it and hands the bytes to the store, where they wait for a flush;
 * loading goes the other way and falls back to the caller's default text when the value is absent
 * or does not decipher. Item lists travel the same path as one document text. A damaged value is
 * copied aside before a later save can replace it. Three flags are also held in atomics, filled by
 * the constructor and kept current by their setters.
 */
#include "progression/Prefs.h"

#include <algorithm>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <sstream>
#include <type_traits>

#include "app/shared/PreferenceKeys.h"
#include "engine/base/log/Log.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/base/storage/Xxtea.h"
#include "progression/ItemListDocument.h"

namespace tavelorn {

namespace {

// Only this many bytes of the key take part in the cipher, as in every stored value so far.
constexpr size_t cipher_key_bytes = 4;

// Guards the override, which one thread may set while another enciphers. An empty override means
// that none is set.
std::mutex cipher_key_mutex;
std::string cipher_key_override;

// Read once, on the first call: changing the variable later in the process has no effect.
const std::string& environmentCipherKey() {
    static const std::string key = [] {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the game sets the environment.
        const char* value = std::getenv("TAVELORN_CIPHER_KEY");
        return std::string(value != nullptr ? value : "");
    }();
    return key;
}

// The classic locale keeps "1.5" from becoming "1,5" when someone installs a global locale.
template <typename T>
std::string toText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // Booleans are written as "true" and "false", and fromText expects those words. A stored
        // "1" would read back as false, so default texts for flags must be spelled out too.
        out << std::boolalpha << value;
        return out.str();
    }
}

template <typename T>
T fromText(const std::string& text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else {
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        // Empty text fails before the extraction touches the value, so the braces are what make
        // the result 0 or false. Text that is no number gives 0 as well, and one out of range
        // gives the nearest limit of the type.
        T value{};
        in >> std::boolalpha >> value;
        return value;
    }
}

} // namespace

// Allocated and not deleted, so it can still be used while other static objects are destroyed at
// exit.
Prefs& Prefs::instance() {
    static Prefs* prefs = new Prefs(engine::KeyValueStore::getInstance());
    return *prefs;
}

Prefs::Prefs(engine::KeyValueStore& store) : store_(store) {
    showGliderTutorial_.store(loadData<bool>(key_show_glider_tutorial, "true"));
    showHorseTutorial_.store(loadData<bool>(key_show_horse_tutorial, "true"));
    screenRecord_.store(loadData<bool>(key_screen_record, "false"));
}

// Chosen anew for each value: the override first, then the environment, then the built-in key. A
// value can be read only under the key it was saved with. Returns a copy, because the override may
// change once the lock is released.
std::string Prefs::cipherKey() {
    std::lock_guard lock(cipher_key_mutex);
    if (!cipher_key_override.empty()) {
        return cipher_key_override;
    }
    if (!environmentCipherKey().empty()) {
        return environmentCipherKey();
    }
    return encryption_key;
}

// Values already stored are not enciphered again. Call this before the first use of instance(),
// whose constructor reads three flags: under another key they would fail to decipher and fall back
// to their defaults.
void Prefs::setCipherKey(const std::string& key) {
    std::lock_guard lock(cipher_key_mutex);
    cipher_key_override = key;
}

template <typename T>
void Prefs::encryptData(const T& value, std::vector<uint8_t>& out) const {
    const std::string text = toText(value);
    const std::string key = cipherKey();
    out = engine::xxteaEncrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                               reinterpret_cast<const uint8_t*>(key.data()),
                               std::min(key.size(), cipher_key_bytes));
}

// Works in place: on success `bytes` holds the plain text, on failure it is empty. Since empty
// text is also a valid result, callers must look at the return value, not at the size.
bool Prefs::decryptData(std::vector<uint8_t>& bytes) const {
    // The empty text is a lone length word of 0, which the cipher leaves as it is.
    if (bytes.size() == 4 &&
        std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) {
        bytes.clear();
        return true;
    }
    const std::string key = cipherKey();
    std::vector<uint8_t> text = engine::xxteaDecrypt(bytes.data(), bytes.size(),
                                                     reinterpret_cast<const uint8_t*>(key.data()),
                                                     std::min(key.size(), cipher_key_bytes));
    // Anything longer than the lone length word holds at least one byte of text, so an empty
    // result means the length word did not fit: wrong key or damaged bytes.
    if (text.empty()) {
        bytes.clear();
        return false;
    }
    // The text ends at its first zero byte: "ab", 0, "cd" comes out as "ab".
    text.erase(std::find(text.begin(), text.end(), uint8_t{0}), text.end());
    bytes = std::move(text);
    return true;
}

// Defined here and not in the header, so other files can link only against the types instantiated
// explicitly below; a new value type needs its own lines there. Nothing is flushed here, which
// lets several values go to disk together.
template <typename T>
void Prefs::saveData(const std::string& key, const T& value) {
    std::vector<uint8_t> bytes;
    encryptData(value, bytes);
    store_.setDataForKey(key, bytes);
}

template <typename T>
T Prefs::loadData(const std::string& key, const std::string& defaultText) {
    return fromText<T>(loadText(key, defaultText));
}

// Absent and empty are different: no bytes at all gives the default, while a stored empty text
// comes back as an empty string.
std::string Prefs::loadText(const std::string& key, const std::string& defaultText) {
    std::vector<uint8_t> bytes = store_.getDataForKey(key);
    if (bytes.empty()) {
        return defaultText;
    }
    if (!decryptData(bytes)) {
        engine::log("Prefs: the value under \"%s\" does not decipher, using its default",
                    key.c_str());
        // Must happen now: the caller carries on with the default and may soon save it under the
        // same key.
        keepDamaged(key);
        return defaultText;
    }
    return std::string(bytes.begin(), bytes.end());
}

// The six value types the game stores.
template void Prefs::saveData<int>(const std::string&, const int&);
template void Prefs::saveData<long>(const std::string&, const long&);
template void Prefs::saveData<float>(const std::string&, const float&);
template void Prefs::saveData<double>(const std::string&, const double&);
template void Prefs::saveData<bool>(const std::string&, const bool&);
template void Prefs::saveData<std::string>(const std::string&, const std::string&);
template int Prefs::loadData<int>(const std::string&, const std::string&);
template long Prefs::loadData<long>(const std::string&, const std::string&);
template float Prefs::loadData<float>(const std::string&, const std::string&);
template double Prefs::loadData<double>(const std::string&, const std::string&);
template bool Prefs::loadData<bool>(const std::string&, const std::string&);
template std::string Prefs::loadData<std::string>(const std::string&, const std::string&);
template void Prefs::encryptData<int>(const int&, std::vector<uint8_t>&) const;
template void Prefs::encryptData<long>(const long&, std::vector<uint8_t>&) const;
template void Prefs::encryptData<float>(const float&, std::vector<uint8_t>&) const;
template void Prefs::encryptData<double>(const double&, std::vector<uint8_t>&) const;
template void Prefs::encryptData<bool>(const bool&, std::vector<uint8_t>&) const;
template void Prefs::encryptData<std::string>(const std::string&, std::vector<uint8_t>&) const;

bool Prefs::flush() {
    return store_.flush();
}

void Prefs::saveItems(const std::vector<std::shared_ptr<items::Item>>& items,
                      const std::string& key) {
    saveData(key, items::ItemListDocument::write(items));
}

// Takes the document text itself, not a key. With no key there is nothing to set aside, so the
// status of the read is ignored.
std::vector<std::shared_ptr<items::Item>> Prefs::loadItems(const std::string& text) {
    std::vector<std::shared_ptr<items::Item>> items;
    items::ItemListDocument::read(text, "item list", items);
    return items;
}

std::vector<std::shared_ptr<items::Item>> Prefs::loadItemList(const std::string& key) {
    const std::string text = loadText(key, "");
    std::vector<std::shared_ptr<items::Item>> items;
    // Reached for a key without a value and for one that did not decipher; loadText has already
    // set the latter aside.
    if (text.empty()) {
        return items;
    }
    // The text deciphered but is not a sound document. Whatever the reader put in the list is
    // still returned, and the next save would write only that, so the stored value is kept first.
    if (items::ItemListDocument::read(text, "\"" + key + "\"", items) !=
        items::ItemListDocument::Status::Sound) {
        keepDamaged(key);
    }
    return items;
}

void Prefs::saveOwnedItems(const std::vector<std::shared_ptr<items::Item>>& items) {
    saveItems(items, key_owned_items);
}

void Prefs::saveShopItems(const std::vector<std::shared_ptr<items::Item>>& items) {
    saveItems(items, key_store_items);
}

std::vector<std::shared_ptr<items::Item>> Prefs::loadOwnedItems() {
    return loadItemList(key_owned_items);
}

std::vector<std::shared_ptr<items::Item>> Prefs::loadShopItems() {
    return loadItemList(key_store_items);
}

// Goes to the store on each call, unlike the flags held in atomics.
bool Prefs::showTutorial() {
    return loadData<bool>(key_tutorial, "true");
}

void Prefs::setShowTutorial(bool show) {
    saveData(key_tutorial, show);
    flush();
}

// The atomic changes at once, but the stored value waits for someone else's flush.
// setShowGliderTutorial does the same, while setScreenRecord flushes by itself.
void Prefs::setShowHorseTutorial(bool show) {
    showHorseTutorial_.store(show);
    saveData(key_show_horse_tutorial, show);
}

void Prefs::setShowGliderTutorial(bool show) {
    showGliderTutorial_.store(show);
    saveData(key_show_glider_tutorial, show);
}

void Prefs::setScreenRecord(bool record) {
    screenRecord_.store(record);
    saveData(key_screen_record, record);
    flush();
}

void Prefs::saveTimestamp(long timestamp) {
    saveData(key_timestamp, timestamp);
    flush();
}

// 0 when no timestamp has been saved or the stored one does not decipher.
long Prefs::loadTimestamp() {
    return loadData<long>(key_timestamp, "0");
}

// Copies the bytes as stored, still enciphered: "coins" would go to "coins.damaged". The first
// copy wins, so damage found later under the same key does not replace it.
void Prefs::keepDamaged(const std::string& key) {
    const std::string aside = key + ".damaged";
    if (!store_.getDataForKey(aside).empty()) {
        return;
    }
    const std::vector<uint8_t> bytes = store_.getDataForKey(key);
    if (bytes.empty()) {
        return;
    }
    // Pending until the next flush, which is the one that would overwrite the key: both land
    // in the same transaction.
    store_.setDataForKey(aside, bytes);
    engine::log("Prefs: the damaged value of \"%s\" is kept under \"%s\"", key.c_str(),
                aside.c_str());
}

} // namespace tavelorn
