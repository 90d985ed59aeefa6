#pragma once

namespace engine {

/// Something that owns device objects (a texture, a program, a buffer) and can make them
/// again: registered with the Renderer for its whole life, so that after a context loss (or a
/// change of device) recreateDeviceObjects() runs before "event_renderer_recreated" is sent.
/// Main thread only.
class DeviceResource {
public:
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    /// The old handles are void (do not delete them); make new ones with the same content.
    virtual void recreateDeviceObjects() = 0;

protected:
    DeviceResource();
    virtual ~DeviceResource();
};

} // namespace engine
