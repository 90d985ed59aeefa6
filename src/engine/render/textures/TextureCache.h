#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Texture2D;

/// Textures by file, loaded once and shared. Keys are full paths (FileUtils), so "a.png" and
/// the full path of the same file are one texture.
///
/// Threads: every member is for the main thread. addImageAsync decodes on a few worker threads
/// (started as loads wait for one, at most MAX_WORKERS) and creates the texture and runs the
/// callback on the main thread, through MainThreadQueue, in the order the loads were asked for:
/// a load that finishes early is held until every earlier one is done. A file asked for again
/// while it is still being decoded is decoded once and shared.
class TextureCache {
public:
    /// The game's cache, created on first use and never destroyed.
    static TextureCache& getInstance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The cached texture, or the file loaded now; null (logged) when it cannot be loaded. The
    /// cache holds a reference.
    Texture2D* addImage(const std::string& filename);
    /// Loads in the background; the callback runs on the main thread during a later frame with
    /// the texture, or with null (logged) when the file cannot be loaded. An already cached
    /// texture is still handed over through the main-thread queue, never inside this call.
    void addImageAsync(const std::string& filename, std::function<void(Texture2D*)> callback);

    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filename);
    /// Drops textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    /// Waits for the workers to finish what they were given, hands every result to the
    /// main-thread queue and stops them (tests, shutdown). Loads asked for later start them again.
    void waitForQuit();

    /// The most decoding threads at once; fewer where the machine has fewer cores.
    static constexpr unsigned MAX_WORKERS = 4;

private:
    /// One file's decoding, shared by every load of it asked for while it ran.
    struct Decoding;
    struct Job {
        uint64_t ticket = 0;
        std::shared_ptr<Decoding> decoding;
        int maxSide = 0; // the device's maximum texture size when the load was asked for
    };
    /// A callback waiting for its turn.
    struct Delivery {
        std::string fullPath; // empty: the file was not found
        std::function<void(Texture2D*)> callback;
        std::shared_ptr<Decoding> decoding; // null when there was nothing to decode
        bool ready = false;
    };

    void workerLoop();
    /// Posts the deliveries whose turn has come. Called with mutex_ held, so that two workers
    /// cannot post out of order.
    void postReadyLocked();
    void deliver(Delivery& delivery);
    std::string keyFor(const std::string& filename) const;

    std::map<std::string, Texture2D*> textures_;
    /// Main thread only: decodings not yet turned into textures, by full path.
    std::map<std::string, std::weak_ptr<Decoding>> decodings_;
    uint64_t nextTicket_ = 0; // main thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::map<uint64_t, Delivery> deliveries_; // by ticket: the first is the next to run
    unsigned idleWorkers_ = 0;
    bool quit_ = false;
    std::vector<std::thread> workers_;
};

} // namespace engine
