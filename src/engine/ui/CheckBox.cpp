/*
 * Draws a toggle from five stacked sprites, showing at most one background and one mark at a time.
 * init() makes the sprites hidden, loadTextures() fills them and records in loaded_ which have a
 * picture, and onPressStateChanged() picks the visible pair from brightness, highlight and
 * selection. Loading, a changed selection and a touch release all end in that method, so
 * visibility is decided in one place. loadTextures() and setSelected() follow the sprite pointers,
 * so init() must have succeeded first.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

CheckBox* CheckBox::create() {
    return createObjectWith(new CheckBox(), [&](CheckBox& object) { return object.init(); });
}

CheckBox* CheckBox::create(const std::string& background, const std::string& mark,
                           TextureResType type) {
    return createObjectWith(new CheckBox(), [&](CheckBox& object) {
        return object.init(background, "", mark, "", "", type);
    });
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundPressed,
                           const std::string& mark, const std::string& backgroundDisabled,
                           const std::string& markDisabled, TextureResType type) {
    return createObjectWith(new CheckBox(), [&](CheckBox& object) {
        return object.init(background, backgroundPressed, mark, backgroundDisabled, markDisabled,
                           type);
    });
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    for (int i = 0; i < COUNT; ++i) {
        pictures_[i] = Sprite::create();
        if (pictures_[i] == nullptr) {
            return false;
        }
        pictures_[i]->setVisible(false);
        // Marks above backgrounds.
        addChild(pictures_[i], i == MARK || i == MARK_DISABLED ? -1 : -2);
    }
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& background, const std::string& backgroundPressed,
                    const std::string& mark, const std::string& backgroundDisabled,
                    const std::string& markDisabled, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTextures(background, backgroundPressed, mark, backgroundDisabled, markDisabled, type);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundPressed,
                            const std::string& mark, const std::string& backgroundDisabled,
                            const std::string& markDisabled, TextureResType type) {
    // The order must match the Picture enum, because the loop uses one index for names, pictures_
    // and loaded_.
    const std::string* names[COUNT] = {&background, &backgroundPressed, &mark, &backgroundDisabled,
                                       &markDisabled};
    for (int i = 0; i < COUNT; ++i) {
        // An empty name still goes through loadWidgetPicture but never counts as loaded, so
        // reloading with an empty name withdraws an earlier picture.
        loaded_[i] =
            loadWidgetPicture(*pictures_[i], *names[i], type, "CheckBox") && !names[i]->empty();
    }
    // Without a background the size is 0 x 0 and every picture sits at the origin. A 60 x 40
    // background puts them at (30, 20).
    const Size size = loaded_[BACKGROUND] ? pictures_[BACKGROUND]->getContentSize() : Size();
    setContentSize(size);
    for (Sprite* picture : pictures_) {
        picture->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
    onPressStateChanged();
}

void CheckBox::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        onPressStateChanged();
    }
}

Sprite* CheckBox::getShownBackground() const {
    // Dimming wins over the highlight: a dimmed box held down shows the disabled background, or
    // the plain one if that was not loaded, but not the pressed one.
    if (!isBright() && loaded_[BACKGROUND_DISABLED]) {
        return pictures_[BACKGROUND_DISABLED];
    }
    if (isBright() && isHighlighted() && loaded_[BACKGROUND_PRESSED]) {
        return pictures_[BACKGROUND_PRESSED];
    }
    return loaded_[BACKGROUND] ? pictures_[BACKGROUND] : nullptr;
}

Sprite* CheckBox::getShownMark() const {
    if (!selected_) {
        return nullptr;
    }
    if (!isBright() && loaded_[MARK_DISABLED]) {
        return pictures_[MARK_DISABLED];
    }
    return loaded_[MARK] ? pictures_[MARK] : nullptr;
}

void CheckBox::onPressStateChanged() {
    Sprite* background = getShownBackground();
    Sprite* mark = getShownMark();
    for (Sprite* picture : pictures_) {
        // A null choice matches no sprite, so with nothing loaded all five are hidden.
        picture->setVisible(picture == background || picture == mark);
    }
}

void CheckBox::releaseUpEvent() {
    // A handler may drop the last other reference to the box; this one keeps it alive until the
    // method ends.
    const RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    setSelected(!selected_);
    if (eventCallback_) {
        // Called through a copy, as the handler may call addEventListener() and replace the
        // function that is running. The selection is already flipped, so isSelected() agrees with
        // the event type.
        const EventCallback callback = eventCallback_;
        callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

} // namespace engine::ui
