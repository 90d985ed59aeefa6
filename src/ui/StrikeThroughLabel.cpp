/*
 * Wraps an engine label and a draw node in one node, so that a line can be animated across the
 * text. Both factories build the label first and pass it to initWithLabel, which adds the line
 * after the label so that it is drawn over the text. Striking runs a tagged float action on this
 * node, and each step redraws the line at its current length.
 */
#include "ui/StrikeThroughLabel.h"

#include "app/shared/Colors.h"
#include "engine/base/actions/ActionFloat.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/text/Label.h"

namespace tavelorn {
namespace {

constexpr float STRIKE_SECONDS = 0.6f;
constexpr float TTF_SIZE = 45.0f;
constexpr int STRIKE_ACTION_TAG = 0x571e;

} // namespace

StrikeThroughLabel* StrikeThroughLabel::createWithBMFont(const std::string& font,
                                                         const std::string& text) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    return engine::createObjectWith(new StrikeThroughLabel(), [label](StrikeThroughLabel& node) {
        return node.initWithLabel(label);
    });
}

StrikeThroughLabel* StrikeThroughLabel::createWithTTFFont(const std::string& font,
                                                          const std::string& text) {
    engine::Label* label = engine::Label::createWithTTF(text, font, TTF_SIZE);
    if (label != nullptr) {
        const auto& brown = dark_brown_color_4b;
        label->setTextColor(engine::Color4B(brown.r, brown.g, brown.b, brown.a));
    }
    return engine::createObjectWith(new StrikeThroughLabel(), [label](StrikeThroughLabel& node) {
        return node.initWithLabel(label);
    });
}

// A null label fails here before anything is added, so the factories can pass on what the engine
// gave them unchecked.
bool StrikeThroughLabel::initWithLabel(engine::Label* label) {
    if (label == nullptr || !Node::init()) {
        return false;
    }
    label_ = label;
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(label_);
    line_ = engine::DrawNode::create();
    addChild(line_);
    setContentSize(label_->getContentSize());
    return true;
}

// The label is anchored at its middle, so half its width is subtracted to find the left edge: at x
// 0 and 200 wide, the line starts at -100 and at full length ends at 100.
void StrikeThroughLabel::drawLine(float length) {
    // Without this, the segments of earlier steps would pile up in the draw node.
    line_->clear();
    const engine::Vec2 start(label_->getPositionX() - label_->getContentSize().width / 2,
                             label_->getPositionY());
    line_->drawLine(start, engine::Vec2(start.x + length, start.y),
                    engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
}

void StrikeThroughLabel::enableStrikethrough(bool enabled) {
    // Stopped in both cases: a line still growing would otherwise reappear after being cleared, or
    // compete with the new action.
    stopActionByTag(STRIKE_ACTION_TAG);
    if (!enabled) {
        line_->clear();
        return;
    }
    // The width is read once, here, so after a text change only another call gives a line of the
    // new length.
    auto* grow = engine::ActionFloat::create(STRIKE_SECONDS, 0.0f, label_->getContentSize().width,
                                             [this](float length) { drawLine(length); });
    grow->setTag(STRIKE_ACTION_TAG);
    runAction(grow);
}

void StrikeThroughLabel::setString(const std::string& text) {
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

engine::Rect StrikeThroughLabel::getBoundingBox() const {
    return label_->getBoundingBox();
}

} // namespace tavelorn
