#pragma once

#include <string>

#include "engine/render/pipeline/Color4B.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class ImageView;
class Layout;
class Text;
} // namespace engine::ui

namespace tavelorn {

/// A picture followed by a text on one row, such as a price after its thunder icon. The widget
/// is as wide as both together and as high as the picture.
class ImageText : public engine::ui::Widget {
public:
    /// `imageName` is a sprite-sheet frame.
    static ImageText* create(const std::string& imageName, const std::string& text, float fontSize);

    using engine::ui::Widget::init;
    bool init(const std::string& imageName, const std::string& text, float fontSize);

    void setText(const std::string& text);
    using engine::ui::Widget::setColor;
    /// The text's colour.
    void setColor(const engine::Color4B& color);

    engine::ui::ImageView* getImage() const { return image_; }
    engine::ui::Text* getText() const { return text_; }

protected:
    ImageText() = default;
    ~ImageText() override = default;

private:
    void fitRow();

    engine::ui::Layout* row_ = nullptr;
    engine::ui::ImageView* image_ = nullptr;
    engine::ui::Text* text_ = nullptr;
};

} // namespace tavelorn
