#pragma once

#include <utility>

namespace engine {

/// Holds one reference to a Ref object for as long as it lives. Used where an object must not
/// vanish while a call into it is running (a node removing itself from inside its own update).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* object) : object_(object) {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() { reset(); }

    void reset() {
        if (T* object = std::exchange(object_, nullptr)) {
            object->release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace engine
