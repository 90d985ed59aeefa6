/*
 * Shows one picture through a child sprite and takes the widget's size from it. init() makes the
 * sprite, and loadTexture() fills it, resizes the widget and centres the sprite, so init() must
 * succeed before a load.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

ImageView* ImageView::create() {
    return createObjectWith(new ImageView(), [&](ImageView& object) { return object.init(); });
}

ImageView* ImageView::create(const std::string& imageName, TextureResType type) {
    return createObjectWith(new ImageView(),
                            [&](ImageView& object) { return object.init(imageName, type); });
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    sprite_ = Sprite::create();
    if (sprite_ == nullptr) {
        return false;
    }
    sprite_->setVisible(false);
    addChild(sprite_, -1);
    return true;
}

bool ImageView::init(const std::string& imageName, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTexture(imageName, type);
    return true;
}

void ImageView::loadTexture(const std::string& imageName, TextureResType type) {
    // Stored before loading, so getImageName() returns the requested name even when the picture is
    // not found.
    imageName_ = imageName;
    const bool shown =
        loadWidgetPicture(*sprite_, imageName, type, "ImageView") && !imageName.empty();
    // An empty name also gives 0 x 0, whatever size the sprite reports.
    const Size size = shown ? sprite_->getContentSize() : Size();
    setContentSize(size);
    sprite_->setPosition(size.width / 2.0f, size.height / 2.0f);
}

} // namespace engine::ui
