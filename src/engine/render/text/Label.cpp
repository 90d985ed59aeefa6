/*
 * Lays text out as soon as the text, font, alignment or box changes, and leaves the drawing work
 * until the quads are needed. Setters that affect the layout go through relayout(), which fills
 * layout_ and the content size; those that change only the look just set dirty_. draw() calls
 * getQuads(), which runs buildTTF() or buildBMFont() depending on which font is set; setting one
 * kind drops the other. The TrueType picture is redrawn only when dirty_ is set or it is absent,
 * while quads are rebuilt on every call. The draw commands receive addresses inside quads_ and
 * pages_, so those members must hold the finished quads first.
 */
#include "engine/render/text/Label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/text/TextRasterizer.h"
#include "engine/render/text/Utf8.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {
namespace {

// Indices are 16 bits wide and a quad has 4 vertices: 16383 quads end at vertex 65531, which still
// fits.
constexpr size_t MAX_QUADS_PER_COMMAND = 65535 / 4;

// Keeps the slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/". A path
// without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A quad's indices depend only on its position, so entries from earlier calls stay right and just
// the new ones are written. Going from 3 quads to 5 fills quads 3 and 4, whose vertices start at
// 12 and 16; going down cuts the tail off.
void fillIndices(std::vector<uint16_t>& indices, size_t quads) {
    const size_t from = indices.size() / 6;
    indices.resize(quads * 6);
    for (size_t q = from; q < quads; ++q) {
        for (int k = 0; k < 6; ++k) {
            indices[q * 6 + k] = static_cast<uint16_t>(q * 4 + TrianglesCommand::QUAD_INDICES[k]);
        }
    }
}

} // namespace

Label* Label::create() {
    return createObjectWith(new Label(), [](Label& label) { return label.init(); });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createObjectWith(new Label(), [&](Label& label) {
        if (!label.init() || !label.setTTFConfig(TTFConfig(fontFile, fontSize))) {
            return false;
        }
        // The text is set last: the calls before it lay out an empty string, so the real text is
        // laid out once, with its final box and alignment.
        label.setDimensions(dimensions.width, dimensions.height);
        label.setAlignment(hAlignment, vAlignment);
        label.setString(text);
        return true;
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text,
                            TextHAlignment hAlignment, float maxLineWidth) {
    return createObjectWith(new Label(), [&](Label& label) {
        if (!label.init() || !label.setTTFConfig(config)) {
            return false;
        }
        label.setAlignment(hAlignment);
        label.setMaxLineWidth(maxLineWidth);
        label.setString(text);
        return true;
    });
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlignment, float maxLineWidth) {
    return createObjectWith(new Label(), [&](Label& label) {
        if (!label.init() || !label.setBMFontFilePath(fntFile)) {
            return false;
        }
        label.setAlignment(hAlignment);
        label.setMaxLineWidth(maxLineWidth);
        label.setString(text);
        return true;
    });
}

bool Label::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    return true;
}

// The font is fetched before any member changes, so a failure leaves the label with its old font
// and layout.
bool Label::setTTFConfig(const TTFConfig& config) {
    std::shared_ptr<FontFreeType> font =
        FontFreeType::create(config.fontFilePath, config.fontSize, std::max(0, config.outlineSize));
    if (!font) {
        log("Label: TrueType font '%s' cannot be used", config.fontFilePath.c_str());
        return false;
    }
    ttfConfig_ = config;
    ttf_ = std::move(font);
    bmFont_.reset();
    bmPages_.clear();
    bmFontFile_.clear();
    relayout();
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    std::shared_ptr<BMFontConfiguration> font = BMFontConfiguration::cached(fntFile);
    if (!font) {
        log("Label: bitmap font '%s' cannot be used", fntFile.c_str());
        return false;
    }
    const std::string folder = folderOf(FileUtils::getInstance().fullPathForFilename(fntFile));
    // Pages are collected in a local list and moved into the label only when all of them have
    // loaded; a failing page leaves the label as it was.
    std::vector<RefPtr<Texture2D>> pages;
    for (const std::string& page : font->pages()) {
        if (page.empty()) {
            // A page without a name still takes a slot, because glyphs refer to their page by
            // index.
            pages.emplace_back();
            continue;
        }
        // A picture in the folder of the .fnt file wins; otherwise the bare page name is passed to
        // the texture cache.
        const std::string beside = folder + page;
        Texture2D* texture = TextureCache::getInstance().addImage(
            FileUtils::getInstance().isFileExist(beside) ? beside : page);
        if (texture == nullptr) {
            log("Label: page '%s' of bitmap font '%s' cannot be loaded", page.c_str(),
                fntFile.c_str());
            return false;
        }
        pages.emplace_back(texture);
    }
    bmFontFile_ = fntFile;
    bmFont_ = std::move(font);
    bmPages_ = std::move(pages);
    ttf_.reset();
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    relayout();
}

float Label::getLineHeight() const {
    if (ttf_) {
        return ttf_->lineHeight();
    }
    return bmFont_ ? static_cast<float>(bmFont_->lineHeight()) : 0.0f;
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) {
        return;
    }
    textColor_ = color;
    // A colour does not move any glyph, so there is no relayout; the flag is enough to have the
    // picture drawn again.
    dirty_ = true;
}

// The shadow leaves the content size alone. It can enlarge the TrueType picture, which buildTTF()
// makes up for when it places the quad.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = std::clamp(blurRadius, 0, 64);
    dirty_ = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    if (!ttf_) {
        log("Label: '%s' is a bitmap font, which has no outline", bmFontFile_.c_str());
        return;
    }
    outlineColor_ = color;
    // The outline width belongs to the font object, so a new width means another font and a new
    // layout, whereas a new colour only needs the picture redrawn. With -1, a width of 3 stays 3
    // and a width of 0 becomes 1; an explicit 0 removes the outline.
    TTFConfig config = ttfConfig_;
    if (outlineSize >= 0) {
        config.outlineSize = outlineSize;
    } else if (config.outlineSize <= 0) {
        config.outlineSize = 1;
    }
    if (config.outlineSize != ttfConfig_.outlineSize) {
        setTTFConfig(config);
    }
    dirty_ = true;
}

void Label::disableEffect() {
    shadow_ = false;
    if (ttf_ && ttfConfig_.outlineSize > 0) {
        TTFConfig config = ttfConfig_;
        config.outlineSize = 0;
        setTTFConfig(config);
    }
    dirty_ = true;
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_) {
        return;
    }
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // A negative width counts as 0, which means no limit.
    width = std::max(0.0f, width);
    if (width == maxLineWidth_) {
        return;
    }
    maxLineWidth_ = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == dimensions_) {
        return;
    }
    dimensions_ = dimensions;
    relayout();
}

// Must run after every change to the text, the font, the alignment or the box, since drawing and
// getContentSize() rely on its results. It decodes the text, breaks and places the lines, and sets
// the content size.
void Label::relayout() {
    codes_ = Utf8::decode(text_);
    dirty_ = true;
    // A width from the dimensions takes precedence over the maximum line width.
    const float wrap = dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_;
    if (ttf_) {
        FontFreeType* font = ttf_.get();
        // The outline widens the text box on both sides; the lines must leave room for it.
        const float outline = 2.0f * static_cast<float>(font->outlineSize());
        const TextLayout::Metrics metrics{
            [font](char32_t c) { return font->glyph(c).advance; },
            [font](char32_t a, char32_t b) { return font->kerning(a, b); }};
        // With a box 200 wide and an outline of 3, lines break at 194. The lower bound of 1
        // matters because 0 stands for no limit: a box 4 wide with the same outline would come to
        // -2, and is laid out at 1 instead.
        layout_ = TextLayout::layout(
            codes_, metrics, wrap > 0.0f ? std::max(1.0f, wrap - outline) : 0.0f, hAlignment_,
            dimensions_.width > 0.0f ? std::max(1.0f, dimensions_.width - outline) : 0.0f);
        int width = 0;
        int height = 0;
        TextRasterizer::boxSize(*font, layout_, width, height);
        textSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    } else if (bmFont_) {
        const BMFontConfiguration* font = bmFont_.get();
        // A set, so that a missing character is logged once per layout however often it occurs in
        // the text. Such a character gets no advance.
        std::set<char32_t> missing;
        const TextLayout::Metrics metrics{
            [font, &missing](char32_t c) {
                const BMFontConfiguration::Glyph* glyph = font->glyph(c);
                if (glyph == nullptr) {
                    missing.insert(c);
                }
                return glyph != nullptr ? static_cast<float>(glyph->xAdvance) : 0.0f;
            },
            [font](char32_t a, char32_t b) { return static_cast<float>(font->kerning(a, b)); }};
        layout_ = TextLayout::layout(codes_, metrics, wrap, hAlignment_, dimensions_.width);
        for (char32_t c : missing) {
            log("Label: bitmap font '%s' has no glyph for U+%04X", bmFontFile_.c_str(),
                static_cast<unsigned>(c));
        }
        textSize_ =
            Size(layout_.width, static_cast<float>(font->lineHeight() * layout_.lineCount()));
    } else {
        layout_ = TextLayout::Result();
        textSize_ = Size();
    }
    // Overrides whatever size the branches above worked out for an empty text, such as room for a
    // line or an outline.
    if (codes_.empty()) {
        textSize_ = Size();
    }
    // Each side is chosen on its own: dimensions of 200 x 0 give a width of 200 and the height of
    // the text.
    setContentSize(Size(dimensions_.width > 0.0f ? dimensions_.width : textSize_.width,
                        dimensions_.height > 0.0f ? dimensions_.height : textSize_.height));
}

// The y of the text's upper edge in node space, where y runs up from the bottom of the content
// box. For a box 100 high and text 40 high it is 100 at the top, 70 in the centre and 40 at the
// bottom. Text taller than a fixed box sticks out: at the bottom edge for TOP, at both edges for
// CENTER, at the top edge for BOTTOM.
float Label::textTop() const {
    const float height = getContentSize().height;
    switch (vAlignment_) {
    case TextVAlignment::TOP:
        break;
    case TextVAlignment::CENTER:
        return (height + textSize_.height) / 2.0f;
    case TextVAlignment::BOTTOM:
        return textSize_.height;
    }
    return height;
}

// Multiplies channel by channel, with 255 as one, and rounds down: 128 tinted by 128 gives 64, and
// a tint of 255 changes nothing.
Color4B Label::tinted(const Color4B& color) const {
    const Color3B& tint = getDisplayedColor();
    const unsigned opacity = getDisplayedOpacity();
    return {static_cast<uint8_t>(color.r * tint.r / 255),
            static_cast<uint8_t>(color.g * tint.g / 255),
            static_cast<uint8_t>(color.b * tint.b / 255),
            static_cast<uint8_t>(color.a * opacity / 255)};
}

// Redraws the picture if needed, then always makes the quad anew, because the node's tint and the
// vertical position can change without a new picture. An empty text drops the picture and leaves
// no quad.
void Label::buildTTF() {
    quads_.clear();
    if (codes_.empty()) {
        textTexture_.reset();
        return;
    }
    if (dirty_ || !textTexture_) {
        TextRasterizer::Style style;
        style.text = {textColor_.r, textColor_.g, textColor_.b, textColor_.a};
        style.outline = {outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
        style.shadow = shadow_;
        style.shadowColor = {shadowColor_.r, shadowColor_.g, shadowColor_.b, shadowColor_.a};
        style.shadowOffsetX = shadowOffset_.width;
        style.shadowOffsetY = shadowOffset_.height;
        style.shadowBlur = shadowBlur_;
        const TextRasterizer::Image image = TextRasterizer::rasterize(*ttf_, layout_, style);
        // A picture of the same size is written into the existing texture; another size needs a
        // new texture.
        if (textTexture_ && textTexture_->getPixelsWide() == image.width &&
            textTexture_->getPixelsHigh() == image.height) {
            textTexture_->updateWithData(image.rgba.data(), 0, 0, image.width, image.height);
        } else {
            auto* texture = new Texture2D();
            textTexture_ = RefPtr<Texture2D>(texture);
            // Gives up the reference that came with `new`, which leaves the RefPtr as the owner.
            texture->release();
            if (!texture->initWithData(image.rgba.data(), image.width, image.height)) {
                // Returns with dirty_ unchanged and quads_ empty: draw() then queues nothing, and
                // the next call tries again.
                textTexture_.reset();
                return;
            }
        }
        // The picture can reach beyond the text box. With boxLeft 5 and boxTop 3 its corner goes 5
        // to the left of the node's edge and 3 above the text's top, so the letters themselves
        // stay in place.
        imageLeft_ = -static_cast<float>(image.boxLeft);
        imageTop_ = static_cast<float>(image.boxTop);
        imageSize_ = Size(static_cast<float>(image.width), static_cast<float>(image.height));
        dirty_ = false;
    }
    const float left = imageLeft_;
    const float top = textTop() + imageTop_;
    VertexQuad quad;
    quad.tl.position = {left, top, 0.0f};
    quad.bl.position = {left, top - imageSize_.height, 0.0f};
    quad.tr.position = {left + imageSize_.width, top, 0.0f};
    quad.br.position = {left + imageSize_.width, top - imageSize_.height, 0.0f};
    quad.tl.texCoord = {0.0f, 0.0f};
    quad.bl.texCoord = {0.0f, 1.0f};
    quad.tr.texCoord = {1.0f, 0.0f};
    quad.br.texCoord = {1.0f, 1.0f};
    // The picture already contains the text, outline and shadow colours, so the quad carries just
    // the node's tint applied to white.
    quad.tl.color = quad.bl.color = quad.tr.color = quad.br.color = tinted(Color4B());
    quads_.push_back(quad);
}

// Makes one quad per visible glyph, sorted by page, as a draw command takes a single texture. The
// pages keep their index lists between calls, so fillIndices() has little to add.
void Label::buildBMFont() {
    quads_.clear();
    pages_.resize(bmPages_.size());
    for (size_t p = 0; p < pages_.size(); ++p) {
        pages_[p].texture = bmPages_[p];
        pages_[p].quads.clear();
    }
    const float top = textTop();
    const float lineHeight = static_cast<float>(bmFont_->lineHeight());
    const Color4B color = tinted(textColor_);
    const Color4B shadowColor =
        tinted({shadowColor_.r, shadowColor_.g, shadowColor_.b, shadowColor_.a});
    // Pass 0 places the shadow glyphs and pass 1 the letters, so that within a page the letters
    // come later and cover the shadows. Without a shadow the loop starts at pass 1.
    for (int pass = shadow_ ? 0 : 1; pass < 2; ++pass) {
        const Vec2 offset = pass == 0 ? Vec2(shadowOffset_.width, shadowOffset_.height) : Vec2();
        for (const TextLayout::Glyph& placed : layout_.glyphs) {
            const BMFontConfiguration::Glyph* glyph = bmFont_->glyph(placed.code);
            // Characters such as spaces have an advance but no picture; the layout has already
            // left room for them.
            if (glyph == nullptr || glyph->width == 0 || glyph->height == 0) {
                continue;
            }
            Page& page = pages_[glyph->page];
            // Skips glyphs on a page without a name, and those past the limit of 16-bit indices.
            // Shadow quads count towards that limit too.
            if (!page.texture || page.quads.size() >= MAX_QUADS_PER_COMMAND) {
                continue;
            }
            const float tw = static_cast<float>(page.texture->getPixelsWide());
            const float th = static_cast<float>(page.texture->getPixelsHigh());
            const float x = placed.x + static_cast<float>(glyph->xOffset) + offset.x;
            const float y =
                top - (placed.line * lineHeight + static_cast<float>(glyph->yOffset)) + offset.y;
            const float w = static_cast<float>(glyph->width);
            const float h = static_cast<float>(glyph->height);
            // Pixel positions on the page become fractions of its size: x 64 on a page 256 wide
            // gives 0.25. v grows downwards, so v0 belongs to the glyph's upper edge.
            const float u0 = static_cast<float>(glyph->x) / tw;
            const float v0 = static_cast<float>(glyph->y) / th;
            const float u1 = static_cast<float>(glyph->x + glyph->width) / tw;
            const float v1 = static_cast<float>(glyph->y + glyph->height) / th;
            VertexQuad quad;
            quad.tl = {{x, y, 0.0f}, pass == 0 ? shadowColor : color, {u0, v0}};
            quad.bl = {{x, y - h, 0.0f}, quad.tl.color, {u0, v1}};
            quad.tr = {{x + w, y, 0.0f}, quad.tl.color, {u1, v0}};
            quad.br = {{x + w, y - h, 0.0f}, quad.tl.color, {u1, v1}};
            page.quads.push_back(quad);
        }
    }
    // quads_ is a flat copy of all pages for the callers of getQuads(); draw() uses the pages' own
    // lists.
    for (Page& page : pages_) {
        fillIndices(page.indices, page.quads.size());
        quads_.insert(quads_.end(), page.quads.begin(), page.quads.end());
    }
    dirty_ = false;
}

const std::vector<VertexQuad>& Label::getQuads() {
    if (ttf_) {
        buildTTF();
    } else if (bmFont_) {
        buildBMFont();
    } else {
        quads_.clear();
    }
    return quads_;
}

Texture2D* Label::getTextTexture() {
    if (!ttf_) {
        return nullptr;
    }
    buildTTF();
    return textTexture_.get();
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || codes_.empty() || (!ttf_ && !bmFont_)) {
        return;
    }
    const Size& content = getContentSize();
    // Tested before the quads are built, so a label out of view costs no rasterising. A side of 0
    // is passed as 1, so the tested box has an area.
    if (!renderer->checkVisibility(transform, std::max(content.width, 1.0f),
                                   std::max(content.height, 1.0f))) {
        return;
    }
    // Called for its effect on quads_, pages_ and textTexture_; the commands below take their data
    // from there.
    getQuads();
    if (ttf_) {
        if (!textTexture_ || quads_.empty()) {
            return;
        }
        ttfCommand_.init(getGlobalZOrder(), textTexture_->getName(), nullptr, blend_,
                         {&quads_.front().tl, TrianglesCommand::QUAD_INDICES, 4, 6}, transform,
                         flags);
        ttfCommand_.setOwner(this);
        renderer->addCommand(&ttfCommand_);
        return;
    }
    // Queues one command per page that has quads: 3 quads are 12 vertices and 18 indices. Each
    // command lives in its page, so resizing pages_ can move or destroy it.
    for (Page& page : pages_) {
        if (page.quads.empty()) {
            continue;
        }
        page.command.init(getGlobalZOrder(), page.texture->getName(), nullptr, blend_,
                          {&page.quads.front().tl, page.indices.data(),
                           static_cast<int>(page.quads.size() * 4),
                           static_cast<int>(page.quads.size() * 6)},
                          transform, flags);
        page.command.setOwner(this);
        renderer->addCommand(&page.command);
    }
}

} // namespace engine
