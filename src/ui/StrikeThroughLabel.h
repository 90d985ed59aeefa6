#pragma once

#include <string>

#include "engine/base/math/Rect.h"
#include "engine/base/math/Size.h"
#include "engine/base/scene/Node.h"

namespace engine {
class DrawNode;
class Label;
} // namespace engine

namespace tavelorn {

/// A label that can draw a line through its text, growing from its left edge, as a mission is
/// crossed off.
class StrikeThroughLabel : public engine::Node {
public:
    static StrikeThroughLabel* createWithBMFont(const std::string& font, const std::string& text);
    /// At size 45, dark brown.
    static StrikeThroughLabel* createWithTTFFont(const std::string& font, const std::string& text);

    /// On: the line grows over 0.6 s to the label's width. Off: no line.
    void enableStrikethrough(bool enabled);
    /// Changes the text; a line already drawn stays as it is.
    void setString(const std::string& text);

    /// The inner label's box, in this node's space. The node's content size follows the
    /// label's.
    engine::Rect getBoundingBox() const override;

    engine::Label* getLabel() const { return label_; }
    engine::DrawNode* getLine() const { return line_; }

protected:
    StrikeThroughLabel() = default;
    ~StrikeThroughLabel() override = default;

private:
    bool initWithLabel(engine::Label* label);
    void drawLine(float length);

    engine::Label* label_ = nullptr;
    engine::DrawNode* line_ = nullptr;
};

} // namespace tavelorn
