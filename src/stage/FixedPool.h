#pragma once

#include <array>
#include <cstddef>
#include <new>

#include "engine/base/log/Log.h"

namespace tavelorn {

/// Storage for at most Count objects of exactly type T, taken by T's class-level operator new
/// and given back by its operator delete, so that nodes made and dropped with every segment
/// cost no general allocation. A request of another size (a class derived from T) or one past
/// the last slot goes to the heap, the latter with a log line, so nothing fails. Main thread
/// only, like the nodes it holds.
template <typename T, std::size_t Count>
class FixedPool {
public:
    static constexpr std::size_t capacity = Count;

    static void* allocate(std::size_t size) {
        Slots& s = slots();
        if (size != sizeof(T)) {
            return ::operator new(size);
        }
        if (s.free == 0) {
            ++s.overflows;
            engine::log("FixedPool: all %zu slots of %zu bytes are taken; one more from the heap",
                        Count, sizeof(T));
            return ::operator new(size);
        }
        const std::size_t slot = s.freeList[--s.free];
        s.peak = Count - s.free > s.peak ? Count - s.free : s.peak;
        return s.storage[slot].bytes;
    }

    static void deallocate(void* pointer) noexcept {
        if (pointer == nullptr) {
            return;
        }
        Slots& s = slots();
        auto* slot = static_cast<Slot*>(pointer);
        if (slot < s.storage.data() || slot >= s.storage.data() + Count) {
            ::operator delete(pointer);
            return;
        }
        s.freeList[s.free++] = static_cast<std::size_t>(slot - s.storage.data());
    }

    /// Slots taken now.
    static std::size_t inUse() { return Count - slots().free; }
    /// The most slots taken at once so far.
    static std::size_t peak() { return slots().peak; }
    /// Objects that found every slot taken and went to the heap.
    static std::size_t overflows() { return slots().overflows; }
    /// Starts the peak and overflow counts over (tests and measurements).
    static void resetCounts() {
        slots().peak = inUse();
        slots().overflows = 0;
    }

private:
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    struct Slots {
        Slots() {
            for (std::size_t i = 0; i < Count; ++i) {
                freeList[i] = Count - 1 - i;
            }
        }
        std::array<Slot, Count> storage;
        std::array<std::size_t, Count> freeList;
        std::size_t free = Count;
        std::size_t peak = 0;
        std::size_t overflows = 0;
    };

    // Never destroyed: a node released after static destruction still finds its pool.
    static Slots& slots() {
        static Slots* s = new Slots();
        return *s;
    }
};

} // namespace tavelorn
