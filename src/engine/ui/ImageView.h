#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// A picture as a widget: a sprite frame (the default) or a picture file, shown at its size,
/// which is the widget's content size. A picture that cannot be found is logged and the widget
/// is empty (0 x 0).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageName,
                             TextureResType type = TextureResType::PLIST);

    using Widget::init;
    bool init() override;
    bool init(const std::string& imageName, TextureResType type);

    void loadTexture(const std::string& imageName, TextureResType type = TextureResType::PLIST);
    const std::string& getImageName() const { return imageName_; }
    Sprite* getVirtualRenderer() const { return sprite_; }

protected:
    ImageView() = default;
    ~ImageView() override = default;

private:
    Sprite* sprite_ = nullptr;
    std::string imageName_;
};

} // namespace engine::ui
