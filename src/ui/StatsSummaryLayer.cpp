/*
 * Builds the results list shown after a run and hands the mission rewards back to the run's
 * statistics. init reads the counters, adds one row for each through createListItem, then the
 * total row, and stores the rewards last. Both row builders start from createItem, which appends
 * the row's value label to values_, and then animate the label at the back of that vector. The
 * layer starts fully transparent, so nothing is seen until show is called.
 */
#include "ui/StatsSummaryLayer.h"

#include <memory>

#include "app/shared/Colors.h"
#include "app/shared/Constants.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "hero/Utils.h"
#include "progression/Mission.h"
#include "progression/MissionCenter.h"
#include "rules/Game.h"
#include "ui/CountUp.h"

namespace tavelorn {
namespace {

constexpr float LINE_FONT_SIZE = 40.0f;
constexpr float COUNT_SECONDS = 1.0f;

// Gives null when the label can't be made, which createItem checks before it builds the row.
engine::Label* brownLabel(const std::string& text) {
    engine::Label* label = engine::Label::createWithTTF(text, ttf_font_name, LINE_FONT_SIZE);
    if (label != nullptr) {
        const auto& brown = dark_brown_color_4b;
        label->setTextColor(engine::Color4B(brown.r, brown.g, brown.b, brown.a));
    }
    return label;
}

std::string withCommas(int value) {
    return Utils::formatValueWithComma(static_cast<float>(value), 0);
}

} // namespace

StatsSummaryLayer* StatsSummaryLayer::create(const engine::Size& size) {
    return engine::createObjectWith(new StatsSummaryLayer(),
                                    [&size](StatsSummaryLayer& layer) { return layer.init(size); });
}

bool StatsSummaryLayer::init(const engine::Size& size) {
    if (!Layer::init()) {
        return false;
    }
    // Opacity has to cascade to the list and its labels; otherwise setting the layer to 0 here and
    // fading it in later would not affect them.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    list_ = engine::ui::ListView::create();
    list_->setScrollBarEnabled(false);
    list_->setContentSize(size);
    list_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list_->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(list_);

    const std::shared_ptr<GameStats>& stats = Game::instance().getGamePlayStats();
    // The total as it stands before the mission rewards are known: the one shown and kept.
    total_ = stats->getTotalScore();
    // Only completed missions count: with rewards of 100 and 250 completed and one of 500 still
    // open, this comes to 350. With 30 thunders collected in the run, the thunders row then counts
    // up to 380.
    int rewards = 0;
    for (const auto& mission : Game::instance().getMissionCenter()->getMissions()) {
        if (mission->completed) {
            rewards += mission->reward;
        }
    }
    const int thunders = stats->getThunderCollected() + rewards;

    // The suffixes are only text behind the number. No row multiplies by its weight, and the total
    // comes from the statistics, not from adding up the rows.
    list_->pushBackCustomItem(
        createListItem("distance traveled", stats->getDistanceTraveled(), " m"));
    list_->pushBackCustomItem(createListItem("trick score", stats->getTrickScore(), ""));
    list_->pushBackCustomItem(createListItem("thunders collected", thunders, " x 20"));
    list_->pushBackCustomItem(
        createListItem("adrenaline collected", stats->getAdrenalineCollected(), " x 50"));
    list_->pushBackCustomItem(
        createListItem("quest completed", stats->getQuestCompleted(), " x 2,000"));
    list_->pushBackCustomItem(
        createListItem("treasures found", stats->getTreasureFounds(), " x 5,000"));
    list_->pushBackCustomItem(createTotalItem("total", total_));

    // Paid by Game::completeGame with the run's thunders, without raising the score.
    stats->setMissionRewards(rewards);
    return true;
}

// Lays out a row half as wide as the layer, whatever size the list was given. If either label
// fails, it returns an empty row and adds nothing to values_, so callers must check for two
// children before they use values_.back().
engine::ui::Widget* StatsSummaryLayer::createItem(const std::string& name,
                                                  const std::string& start) {
    auto* item = engine::ui::Layout::create();
    item->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);
    item->setLayoutParameter(engine::ui::LinearLayoutParameter(
        engine::ui::LinearLayoutParameter::Gravity::CENTER_HORIZONTAL));
    const float width = getContentSize().width / 2;
    engine::Label* nameLabel = brownLabel(name);
    engine::Label* valueLabel = brownLabel(start);
    if (nameLabel == nullptr || valueLabel == nullptr) {
        return item;
    }
    item->setContentSize(engine::Size(width, nameLabel->getContentSize().height));
    nameLabel->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    item->addChild(nameLabel);
    valueLabel->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
    // Anchored at its right edge, the value grows to the left as it gains digits, and the end of
    // the column stays in line.
    valueLabel->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    valueLabel->setPosition(engine::Vec2(width, 0.0f));
    item->addChild(valueLabel);
    values_.push_back(valueLabel);
    return item;
}

engine::ui::Widget* StatsSummaryLayer::createListItem(const std::string& name, int value,
                                                      const std::string& suffix) {
    engine::ui::Widget* item = createItem(name, " 0");
    // Without this check a failed row would animate the previous row's label, or read the back of
    // an empty vector.
    if (item->getChildrenCount() == 2) {
        CountUp::run(
            values_.back(), COUNT_SECONDS, 0, value,
            [suffix](int shown) { return std::to_string(shown) + suffix; },
            [suffix](int shown) { return withCommas(shown) + suffix; });
    }
    return item;
}

engine::ui::Widget* StatsSummaryLayer::createTotalItem(const std::string& name, int value) {
    engine::ui::Widget* item = createItem(name, "0");
    // The test has to come before the rule is added, since the rule becomes the third child.
    if (item->getChildrenCount() != 2) {
        return item;
    }
    auto* line = engine::DrawNode::create();
    line->drawLine(engine::Vec2(0.0f, 0.0f), engine::Vec2(getContentSize().width / 2, 0.0f),
                   engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    // Places the rule 50 above the bottom of the row; it spans the same half width as the row
    // does.
    line->setPosition(engine::Vec2(0.0f, 50.0f));
    item->addChild(line);
    CountUp::run(
        values_.back(), COUNT_SECONDS, 0, value, [](int shown) { return std::to_string(shown); },
        withCommas);
    return item;
}

// Takes 0.7 seconds from the zero opacity set in init.
void StatsSummaryLayer::show() {
    runAction(engine::FadeIn::create(0.7f));
}

} // namespace tavelorn
