#pragma once

#include <string>

#include "engine/base/math/Color3B.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace engine::ui {

/// A picture button with an optional title. Touch is on from the start.
///
/// Pictures: normal, pressed (shown while highlighted) and disabled (shown while dimmed,
/// setBright(false)), each a sprite frame (the default) or a picture file; a missing pressed
/// or disabled picture shows the normal one instead. The content size is the normal picture's
/// size; every picture is centred in it.
///
/// Title: a TrueType text centred on the button, drawn above the pictures. It appears once
/// both a text and a font are set (size 14 and white until told otherwise); a font that cannot
/// be loaded is logged and the title stays blank.
class Button : public Widget {
public:
    /// Which picture is shown.
    enum class Look { NORMAL, PRESSED, DISABLED };

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "",
                          TextureResType type = TextureResType::PLIST);

    using Widget::init;
    bool init() override;
    bool init(const std::string& normalImage, const std::string& pressedImage,
              const std::string& disabledImage, TextureResType type);

    void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                      const std::string& disabledImage,
                      TextureResType type = TextureResType::PLIST);
    void loadTextureNormal(const std::string& image, TextureResType type = TextureResType::PLIST);
    void loadTexturePressed(const std::string& image, TextureResType type = TextureResType::PLIST);
    void loadTextureDisabled(const std::string& image, TextureResType type = TextureResType::PLIST);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    /// The picture of the normal look as it was asked for (empty when none showed).
    const std::string& getNormalImage() const { return normalImage_; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    /// The title's label; null until the title has a text and a font.
    Label* getTitleRenderer() const { return title_; }

    Look getShownLook() const;
    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }

protected:
    Button() = default;
    ~Button() override = default;
    void onPressStateChanged() override;

private:
    void updateTitle();
    void centrePictures();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    bool hasPressed_ = false;
    bool hasDisabled_ = false;
    Label* title_ = nullptr;
    std::string titleText_;
    std::string normalImage_;
    std::string titleFont_;
    std::string loadedFont_;
    float loadedFontSize_ = 0.0f;
    float titleFontSize_ = 14.0f;
    Color3B titleColor_;
};

} // namespace engine::ui
