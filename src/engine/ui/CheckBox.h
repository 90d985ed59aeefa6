#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// A toggle: a background picture with a mark over it while selected. Touch is on from the
/// start; a release over the box flips the selection and reports it (after the ENDED touch
/// event). setSelected changes it silently.
///
/// Pictures (sprite frames by default, or files), each centred in the content size, which is
/// the background's size: the background; the background while pressed (highlighted); the mark;
/// the background while dimmed (setBright(false)); the mark while dimmed. A missing one shows
/// the plain background or mark instead.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& mark,
                            TextureResType type = TextureResType::PLIST);
    static CheckBox* create(const std::string& background, const std::string& backgroundPressed,
                            const std::string& mark, const std::string& backgroundDisabled,
                            const std::string& markDisabled,
                            TextureResType type = TextureResType::PLIST);

    using Widget::init;
    bool init() override;
    bool init(const std::string& background, const std::string& backgroundPressed,
              const std::string& mark, const std::string& backgroundDisabled,
              const std::string& markDisabled, TextureResType type);

    void loadTextures(const std::string& background, const std::string& backgroundPressed,
                      const std::string& mark, const std::string& backgroundDisabled,
                      const std::string& markDisabled, TextureResType type = TextureResType::PLIST);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    /// Replaces the callback of changes made by touch.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    /// Which pictures show now (tests).
    Sprite* getShownBackground() const;
    /// Null while not selected.
    Sprite* getShownMark() const;

protected:
    CheckBox() = default;
    ~CheckBox() override = default;
    void releaseUpEvent() override;
    void onPressStateChanged() override;

private:
    enum Picture {
        BACKGROUND,
        BACKGROUND_PRESSED,
        MARK,
        BACKGROUND_DISABLED,
        MARK_DISABLED,
        COUNT
    };

    Sprite* pictures_[COUNT] = {};
    bool loaded_[COUNT] = {};
    bool selected_ = false;
    EventCallback eventCallback_;
};

} // namespace engine::ui
