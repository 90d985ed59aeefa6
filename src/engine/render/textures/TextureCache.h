#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Texture2D;

/// Textures by file, loaded once and shared. Keys are full paths (FileUtils), so "a.png" and
/// the full path of the same file are one texture.
///
/// Threads: every member is for the main thread. addImageAsync decodes on one worker thread
/// (started on first use) and creates the texture and runs the callback on the main thread,
/// through MainThreadQueue, in the order the loads were asked for.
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

    /// Waits for the worker to finish what it was given and stops it (tests, shutdown). Loads
    /// asked for later start it again.
    void waitForQuit();

private:
    struct Request {
        std::string fullPath; // empty: the file was not found
        std::function<void(Texture2D*)> callback;
        bool decode = true; // false when the texture was cached already
        int maxSide = 0;    // the device's maximum texture size when the load was asked for
    };

    void startWorker();
    void workerLoop();
    std::string keyFor(const std::string& filename) const;

    std::map<std::string, Texture2D*> textures_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    bool quit_ = false;
    std::thread worker_;
};

} // namespace engine
