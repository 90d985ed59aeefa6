/*
 * Gives sprites of this class memory from a fixed pool instead of the heap, and culls them with a
 * box kept from one draw to the next. operator new pops a slot off a stack of free ones and
 * operator delete pushes it back. draw() rebuilds the box when the transform or content size
 * changes, tests it against a frustum shared through a static cache, and queues the quad with
 * addQuadCommand(). Nothing here takes a lock, so creating, releasing and drawing must stay on one
 * thread.
 */
#include "engine/render/sprites/Sprite2D.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Frustum.h"
#include "engine/render/pipeline/Renderer.h"

// Under AddressSanitizer a free slot is poisoned, so that a sprite used after its release is
// caught as it would be on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define TAVELORN_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVELORN_POOL_ASAN 1
#endif
#endif
#ifdef TAVELORN_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define TAVELORN_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define TAVELORN_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define TAVELORN_POISON(address, size) ((void)(address), (void)(size))
#define TAVELORN_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

namespace {

// Slots and a stack of the free ones. Made on first use so that no static order matters, and
// never destroyed, so that sprites released during exit still have somewhere to go.
struct Pool {
    // Slots are sizeof(Sprite2D) apart, a multiple of the alignment, so aligning the first one
    // aligns them all.
    alignas(Sprite2D)
        std::array<std::array<unsigned char, sizeof(Sprite2D)>, Sprite2D::pool_size> slots;
    // The first freeCount entries are the numbers of the free slots. The 16-bit type limits
    // pool_size to 65536.
    std::array<uint16_t, Sprite2D::pool_size> free;
    std::size_t freeCount = Sprite2D::pool_size;
    std::size_t peak = 0;
    bool exhaustionLogged = false;

    Pool() {
        for (std::size_t i = 0; i < Sprite2D::pool_size; ++i) {
            // Handed out from slot 0 upwards.
            free[i] = static_cast<uint16_t>(Sprite2D::pool_size - 1 - i);
        }
        TAVELORN_POISON(slots.data(), sizeof(slots));
    }

    std::size_t inUse() const { return Sprite2D::pool_size - freeCount; }
};

Pool& pool() {
    static Pool* instance = new Pool();
    return *instance;
}

// The frustum of the pass being drawn, built again only when the pass's matrices change: one
// build serves every pooled sprite of the pass.
struct PassFrustum {
    Mat4 view;
    Mat4 projection;
    Frustum frustum;
    bool valid = false;
};

bool seenByPass(const Renderer& renderer, const AABB& box) {
    // Without a visiting camera there is nothing to cull against, so the sprite counts as seen.
    if (renderer.getVisitingCamera() == nullptr) {
        return true;
    }
    static PassFrustum cache;
    const Mat4& view = renderer.getViewMatrix();
    const Mat4& projection = renderer.getProjectionMatrix();
    if (!cache.valid || view != cache.view || projection != cache.projection) {
        cache.view = view;
        cache.projection = projection;
        // The view is applied first, then the projection, so the frustum is in world space like
        // the box tested against it.
        cache.frustum = Frustum(projection * view);
        cache.valid = true;
    }
    return cache.frustum.intersects(box);
}

} // namespace

// Being noexcept, a null return makes the new expression skip the constructor and yield null
// instead of throwing.
void* Sprite2D::operator new(std::size_t size) noexcept {
    Pool& p = pool();
    // A larger derived class would run over into the next slot.
    if (size > sizeof(Sprite2D)) {
        log("ERROR Sprite2D: an object of %zu bytes does not fit a pool slot", size);
        return nullptr;
    }
    if (p.freeCount == 0) {
        // Logged once per shortage; operator delete clears the flag, so a later shortage is
        // reported again.
        if (!p.exhaustionLogged) {
            log("ERROR Sprite2D: all %zu pooled sprites are in use; no more are made until one "
                "is released",
                pool_size);
            p.exhaustionLogged = true;
        }
        return nullptr;
    }
    const uint16_t slot = p.free[--p.freeCount];
    p.peak = std::max(p.peak, p.inUse());
    // Must happen before the constructor writes to the slot.
    TAVELORN_UNPOISON(p.slots[slot].data(), sizeof(Sprite2D));
    return p.slots[slot].data();
}

void Sprite2D::operator delete(void* memory) noexcept {
    if (memory == nullptr) {
        return;
    }
    Pool& p = pool();
    const auto* first = p.slots.front().data();
    const auto offset = static_cast<std::size_t>(static_cast<unsigned char*>(memory) - first);
    // The distance from the first slot gives the number: 2 * sizeof(Sprite2D) bytes means slot 2.
    // This holds only for addresses that came from operator new above. The slot just released is
    // the next one handed out.
    p.free[p.freeCount++] = static_cast<uint16_t>(offset / sizeof(Sprite2D));
    // The free list lives outside the slots, so nothing needs to touch a slot while it is
    // poisoned.
    TAVELORN_POISON(memory, sizeof(Sprite2D));
    p.exhaustionLogged = false;
}

std::size_t Sprite2D::getPoolInUse() {
    return pool().inUse();
}

std::size_t Sprite2D::getPoolPeak() {
    return pool().peak;
}

void Sprite2D::resetPoolPeak() {
    // Restarts from the current use rather than 0, since sprites still alive count towards the new
    // peak.
    pool().peak = pool().inUse();
}

Sprite2D* Sprite2D::createWithSpriteFrameName(const std::string& frameName) {
    return createObjectWith(new Sprite2D(),
                            [&](Sprite2D& s) { return s.initWithSpriteFrameName(frameName); });
}

Sprite2D* Sprite2D::createWithSpriteFrame(SpriteFrame* frame) {
    return createObjectWith(new Sprite2D(),
                            [&](Sprite2D& s) { return s.initWithSpriteFrame(frame); });
}

void Sprite2D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr) {
        return;
    }
    const Size& content = getContentSize();
    // A sprite that has not moved or changed size keeps its box, so it costs a comparison instead
    // of a transform; worldBoxUpdates_ counts the rebuilds.
    if (!boxValid_ || transform != boxTransform_ || content.width != boxSize_.width ||
        content.height != boxSize_.height) {
        worldBox_ = AABB(Vec3(0, 0, 0), Vec3(content.width, content.height, 0));
        worldBox_.transform(transform);
        boxTransform_ = transform;
        boxSize_ = content;
        boxValid_ = true;
        ++worldBoxUpdates_;
    }
    if (!seenByPass(*renderer, worldBox_)) {
        return;
    }
    // Goes past Sprite::draw(), which would run the renderer's own visibility test as well; a
    // missing texture or an empty rectangle is still caught in addQuadCommand().
    addQuadCommand(renderer, transform, flags);
}

} // namespace engine
