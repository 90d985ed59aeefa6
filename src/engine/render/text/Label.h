#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/text/BMFontConfiguration.h"
#include "engine/render/text/FontFreeType.h"
#include "engine/render/text/TTFConfig.h"
#include "engine/render/text/TextHAlignment.h"
#include "engine/render/text/TextLayout.h"
#include "engine/render/text/TextVAlignment.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A text node, in a TrueType font (FreeType) or a bitmap font (.fnt). Text is UTF-8; '\n'
/// breaks lines, and a maximum line width (or a dimensions width) breaks them between words.
///
/// Size: the content size is the laid-out text, each line the font's line height high, or the
/// dimensions where they are set (the text is then aligned inside them). An empty text is 0 x 0.
/// The size is known as soon as the text or the font changes.
///
/// Look: a TrueType label is drawn as one picture holding the text in its text colour, its
/// outline and its shadow (offset in points, y up, and a blur radius); a bitmap-font label as
/// one quad per glyph from the page picture, its shadow as the same glyphs in the shadow colour
/// at the offset (bitmap fonts have no outline and no blur; the shadow colour is multiplied by
/// the page picture's colour). The node's displayed colour and opacity tint the whole.
class Label : public Node {
public:
    /// A label without a font: it has a text but draws nothing until a font is set.
    static Label* create();
    /// Null (logged) when the font cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                float maxLineWidth = 0.0f);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0.0f);

    using Node::init;
    bool init() override;

    /// Switches to a TrueType font / a bitmap font; false (logged, nothing changed) when it
    /// cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return bmFontFile_; }
    bool isTTF() const { return ttf_ != nullptr; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getStringNumLines() const { return layout_.lineCount(); }
    /// The height of one line in points.
    float getLineHeight() const;

    /// The colour of the letters (white by default); the node colour tints on top of it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255),
                      const Size& offset = Size(2, -2), int blurRadius = 0);
    /// TrueType only: an outline `outlineSize` points wide (-1 keeps the current width, 1 when
    /// there is none). A bitmap font logs that it has no outline.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    /// Removes shadow and outline.
    void disableEffect();
    bool isShadowEnabled() const { return shadow_; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(hAlignment_, alignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    /// Lines longer than this break between words; 0 for no limit.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    /// A fixed box (0 on a side: as laid out). A width also breaks lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    /// The quads the next draw queues, in the node's space, after bringing them up to date:
    /// one for a TrueType label, shadow glyphs then glyphs for a bitmap font (tests).
    const std::vector<VertexQuad>& getQuads();
    /// The TrueType picture (null for a bitmap font or an empty text), up to date.
    Texture2D* getTextTexture();

protected:
    Label() = default;
    ~Label() override = default;

private:
    struct Page {
        RefPtr<Texture2D> texture;
        std::vector<VertexQuad> quads;
        std::vector<uint16_t> indices;
        TrianglesCommand command;
    };

    void relayout();
    void buildTTF();
    void buildBMFont();
    float textTop() const;
    Color4B tinted(const Color4B& color) const;

    std::string text_;
    std::u32string codes_;
    TTFConfig ttfConfig_;
    std::shared_ptr<FontFreeType> ttf_;
    std::string bmFontFile_;
    std::shared_ptr<BMFontConfiguration> bmFont_;
    std::vector<RefPtr<Texture2D>> bmPages_;

    Color4B textColor_;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    float maxLineWidth_ = 0.0f;
    Size dimensions_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    TextLayout::Result layout_;
    Size textSize_;
    bool dirty_ = true;
    std::vector<VertexQuad> quads_;
    std::vector<Page> pages_;
    // The TrueType picture and where it sits: colours go into the quads at every draw, so a
    // fade does not draw the text again.
    RefPtr<Texture2D> textTexture_;
    float imageLeft_ = 0.0f;
    float imageTop_ = 0.0f;
    Size imageSize_;
    TrianglesCommand ttfCommand_;
};

} // namespace engine
