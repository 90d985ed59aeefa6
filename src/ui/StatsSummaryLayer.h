#pragma once

#include <string>
#include <vector>

#include "engine/base/math/Size.h"
#include "engine/base/scene/Layer.h"

namespace engine {
class Label;
} // namespace engine

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui

namespace tavelorn {

/// The score sheet after a run: the run's counters with their weights and the total, each
/// counting up. The thunders line adds the rewards of the completed missions; the total does
/// not count them, and neither do the highscore and the shared score (GameStats pays them as
/// mission rewards).
class StatsSummaryLayer : public engine::Layer {
public:
    /// A transparent sheet whose list has the given size; show() brings it in.
    static StatsSummaryLayer* create(const engine::Size& size);

    using Layer::init;
    /// Reads the run's statistics (the total as it stands now) and lays out the lines.
    bool init(const engine::Size& size);

    /// A line: the name at the left, the value counting from 0 at the right, then the suffix.
    engine::ui::Widget* createListItem(const std::string& name, int value,
                                       const std::string& suffix);
    /// The total's line, under a rule, with no suffix.
    engine::ui::Widget* createTotalItem(const std::string& name, int value);

    /// Fades the sheet in.
    void show();

    /// The total the sheet shows.
    int getTotalScore() const { return total_; }
    engine::ui::ListView* getList() const { return list_; }
    /// The value labels, line by line.
    const std::vector<engine::Label*>& getValueLabels() const { return values_; }

protected:
    StatsSummaryLayer() = default;
    ~StatsSummaryLayer() override = default;

private:
    engine::ui::Widget* createItem(const std::string& name, const std::string& start);

    engine::ui::ListView* list_ = nullptr;
    std::vector<engine::Label*> values_;
    int total_ = 0;
};

} // namespace tavelorn
