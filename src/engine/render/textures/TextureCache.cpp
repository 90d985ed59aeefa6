#include "engine/render/textures/TextureCache.h"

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

void TextureCache::addImageAsync(const std::string& filename,
                                 std::function<void(Texture2D*)> callback) {
    const std::string path = keyFor(filename);
    if (path.empty()) {
        log("ERROR TextureCache: \"%s\" not found", filename.c_str());
    }
    // Even what needs no decoding goes through the worker, so that callbacks keep the order
    // in which the loads were asked for.
    const bool decode = !path.empty() && textures_.count(path) == 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The limit is read here: the device belongs to the main thread.
        requests_.push_back(Request{path, std::move(callback), decode,
                                    Renderer::getInstance()->getMaxTextureSize()});
        if (!worker_.joinable()) {
            quit_ = false;
            worker_ = std::thread([this] { workerLoop(); });
        }
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !requests_.empty(); });
            if (requests_.empty()) {
                return; // quit, with nothing left to do
            }
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // Decoding is the slow part and touches no shared state; the texture itself is made on
        // the main thread, the only one that may use the device.
        auto image = std::make_shared<Image>();
        const bool decoded =
            request.decode && image->initWithImageFile(request.fullPath, request.maxSide);
        MainThreadQueue::instance().post([this, decoded, image, path = request.fullPath,
                                          callback = std::move(request.callback)] {
            Texture2D* texture = getTextureForKey(path);
            if (texture == nullptr && decoded) {
                auto* made = new Texture2D();
                if (made->initWithImage(*image, path)) {
                    textures_[path] = made;
                    texture = made;
                } else {
                    made->release();
                }
            }
            if (callback) {
                callback(texture);
            }
        });
    }
}

void TextureCache::waitForQuit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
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
