#include "engine/render/textures/TextureCache.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    // Never destroyed, like the textures' renderer; its worker sleeps on a condition variable.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    waitForQuit();
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& filename) const {
    return FileUtils::getInstance().fullPathForFilename(filename);
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    const std::string path = keyFor(filename);
    if (path.empty()) {
        log("ERROR TextureCache: \"%s\" not found", filename.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        return it->second;
    }
    Image image;
    if (!image.initWithImageFile(path, Renderer::getInstance()->getMaxTextureSize())) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image, path)) {
        texture->release();
        return nullptr;
    }
    textures_[path] = texture; // the cache keeps the creation reference
    return texture;
}

struct TextureCache::Decoding {
    std::string fullPath;
    Image image;
    bool decoded = false; // written by the one worker, read on the main thread after its post
};

void TextureCache::addImageAsync(const std::string& filename,
                                 std::function<void(Texture2D*)> callback) {
    const std::string path = keyFor(filename);
    if (path.empty()) {
        log("ERROR TextureCache: \"%s\" not found", filename.c_str());
    }
    Delivery delivery{path, std::move(callback), nullptr, true};
    std::shared_ptr<Decoding> fresh;
    if (!path.empty() && textures_.count(path) == 0) {
        // A decoding whose callbacks were all dropped (a cleared queue) has expired and is
        // started again.
        auto it = decodings_.find(path);
        delivery.decoding = it != decodings_.end() ? it->second.lock() : nullptr;
        if (delivery.decoding == nullptr) {
            fresh = std::make_shared<Decoding>();
            fresh->fullPath = path;
            decodings_[path] = fresh;
            delivery.decoding = fresh;
            delivery.ready = false;
        }
    }
    const uint64_t ticket = nextTicket_++;
    // The limit is read here: the device belongs to the main thread.
    const int maxSide = fresh ? Renderer::getInstance()->getMaxTextureSize() : 0;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // What needs no decoding still waits for the loads before it, so that callbacks keep
        // the order in which they were asked for.
        deliveries_.emplace(ticket, std::move(delivery));
        if (fresh) {
            jobs_.push_back(Job{ticket, std::move(fresh), maxSide});
            static const unsigned poolSize =
                std::min(MAX_WORKERS, std::max(1U, std::thread::hardware_concurrency()));
            if (jobs_.size() > idleWorkers_ && workers_.size() < poolSize) {
                if (workers_.empty()) {
                    quit_ = false;
                }
                workers_.emplace_back([this] { workerLoop(); });
            }
            wake = true;
        } else {
            postReadyLocked();
        }
    }
    if (wake) {
        wake_.notify_one();
    }
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++idleWorkers_;
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            --idleWorkers_;
            if (jobs_.empty()) {
                return; // quit, with nothing left to do
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Decoding is the slow part and touches no shared state; the texture itself is made on
        // the main thread, the only one that may use the device.
        Decoding& decoding = *job.decoding;
        decoding.decoded = decoding.image.initWithImageFile(decoding.fullPath, job.maxSide);
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = deliveries_.find(job.ticket); it != deliveries_.end()) {
            it->second.ready = true;
        }
        postReadyLocked();
    }
}

void TextureCache::postReadyLocked() {
    while (!deliveries_.empty() && deliveries_.begin()->second.ready) {
        auto first = deliveries_.begin();
        MainThreadQueue::instance().post([this, delivery = std::make_shared<Delivery>(std::move(
                                                    first->second))] { deliver(*delivery); });
        deliveries_.erase(first);
    }
}

void TextureCache::deliver(Delivery& delivery) {
    Texture2D* texture = getTextureForKey(delivery.fullPath);
    if (const std::shared_ptr<Decoding>& decoding = delivery.decoding) {
        if (texture == nullptr && decoding->decoded) {
            auto* made = new Texture2D();
            if (made->initWithImage(decoding->image, decoding->fullPath)) {
                textures_[decoding->fullPath] = made;
                texture = made;
            } else {
                made->release();
            }
        }
        // Made or failed, the next load of the file starts from the cache.
        if (auto it = decodings_.find(decoding->fullPath);
            it != decodings_.end() && it->second.lock() == decoding) {
            decodings_.erase(it);
        }
    }
    if (delivery.callback) {
        delivery.callback(texture);
    }
}

void TextureCache::waitForQuit() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    auto it = textures_.find(filename);
    if (it == textures_.end()) {
        it = textures_.find(FileUtils::getInstance().fullPathForFilename(filename));
    }
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& filename) {
    removeTexture(getTextureForKey(filename));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [path, texture] : textures_) {
        texture->release();
    }
    textures_.clear();
}

} // namespace engine
