/*
 * Stores the type and listener id that subclasses pass up at construction.
 */
#include "engine/base/events/EventListener.h"

#include <utility>

namespace engine {

EventListener::EventListener(Type type, std::string listenerID)
    : type_(type), listenerID_(std::move(listenerID)) {}

} // namespace engine
