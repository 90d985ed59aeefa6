#pragma once

#include <string>

#include "engine/base/math/Size.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/text/TextHAlignment.h"
#include "engine/render/text/TextVAlignment.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

/// A TrueType text as a widget. Its content size is the laid-out text, or the text area when
/// one is set (lines then break at its width and the text is aligned inside it). A font that
/// cannot be loaded is logged; the text then draws nothing and is 0 x 0.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);

    using Widget::init;
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    /// The letters' colour (white by default); the node colour tints on top of it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    /// A fixed box; 0 x 0 (the default) sizes the widget to the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return areaSize_; }

    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void disableEffect();

    Label* getVirtualRenderer() const { return label_; }

protected:
    Text() = default;
    ~Text() override = default;

private:
    void applyFont();
    void updateSize();

    Label* label_ = nullptr;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size areaSize_;
};

} // namespace engine::ui
