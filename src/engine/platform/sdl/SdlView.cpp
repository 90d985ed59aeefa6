/*
 * Answers the engine's questions by asking SDL about the window each time, so only the name and
 * the end request are stored in the view itself.
 */
#include "engine/platform/sdl/SdlView.h"

#include <SDL.h>

namespace engine {

void SdlView::setViewName(const std::string& name) {
    name_ = name;
    SDL_SetWindowTitle(window_, name.c_str());
}

Size SdlView::getFrameSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

bool SdlView::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlView::setKeepScreenOn(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlView::isKeepScreenOn() const {
    return SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

// Only raises the flag that isEndRequested() reports; nothing is closed or destroyed here.
void SdlView::end() {
    endRequested_ = true;
}

} // namespace engine
