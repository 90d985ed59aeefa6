/*
 * Builds a windowless OpenGL ES 3 context in steps: extension check, display, configuration,
 * context, then a framebuffer of renderbuffers to draw into. Each step that fails reports its
 * reason and returns null, and whatever was made by then is released by the destructor. On success
 * the context is left current with its framebuffer bound, ready for createDevice.
 */
#include "engine/render/device/gl/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "engine/render/device/gl/GLDevice.h"

namespace engine {
namespace {

// Finds a whole name in a space-separated list, where a plain substring search would also accept a
// longer name. Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is
// followed by '_' and skipped; the second ends the list and counts.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) {
            return true;
        }
    }
    return false;
}

bool fail(std::string* whyNot, const std::string& reason) {
    if (whyNot != nullptr) {
        *whyNot = reason;
    }
    return false;
}

} // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height,
                                                                 std::string* whyNot) {
    if (width <= 0 || height <= 0) {
        fail(whyNot, "bad size");
        return nullptr;
    }
    // Asked without a display, EGL lists its client extensions, or returns null if it has no such
    // list; hasExtension takes null as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        fail(whyNot, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        fail(whyNot, "eglGetPlatformDisplayEXT is missing");
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        fail(whyNot, "the surfaceless EGL display does not initialise");
        return nullptr;
    }
    // From here on the object owns the display, so an early return terminates it through the
    // destructor.
    auto context = std::unique_ptr<EglOffscreenContext>(new EglOffscreenContext());
    context->display_ = display;
    // The surface type has to be given: EGL's default asks for window support, which a surfaceless
    // display does not have.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE ||
        eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        fail(whyNot, "no EGL configuration for OpenGL ES 3");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext gl = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (gl == EGL_NO_CONTEXT) {
        fail(whyNot, "no OpenGL ES 3 context");
        return nullptr;
    }
    // Stored before it is made current, so the destructor destroys it even if the next step fails.
    context->context_ = gl;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, gl) != EGL_TRUE) {
        fail(whyNot, "the context cannot be made current without a surface");
        return nullptr;
    }
    context->width_ = width;
    context->height_ = height;
    GLuint buffers[2] = {0, 0};
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              buffers[1]);
    // The names are recorded before the completeness check, so that an incomplete framebuffer is
    // still freed by the destructor.
    context->colorBuffer_ = buffers[0];
    context->depthBuffer_ = buffers[1];
    context->framebuffer_ = framebuffer;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fail(whyNot, "the offscreen framebuffer is incomplete");
        return nullptr;
    }
    return context;
}

// Undoes create() in reverse, from whichever step it reached. framebuffer_ is still 0 if the
// context never became current, and then no GL call is made. The GL objects go first, since
// deleting them needs a current context.
EglOffscreenContext::~EglOffscreenContext() {
    if (display_ == nullptr) {
        return;
    }
    if (context_ != nullptr) {
        if (framebuffer_ != 0) {
            glDeleteFramebuffers(1, &framebuffer_);
            const GLuint buffers[2] = {colorBuffer_, depthBuffer_};
            glDeleteRenderbuffers(2, buffers);
        }
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
}

bool EglOffscreenContext::makeCurrent() const {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

// With no surface, GL's framebuffer 0 cannot be drawn to, so the device is told to use
// framebuffer_ wherever a caller binds 0. The framebuffer stays owned here, so this object must
// outlive the device's use.
std::unique_ptr<GLDevice> EglOffscreenContext::createDevice() const {
    auto device = std::make_unique<GLDevice>(width_, height_);
    device->setDefaultTarget(framebuffer_, width_, height_);
    return device;
}

} // namespace engine
