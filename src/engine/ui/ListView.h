#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

/// A scroll view whose widgets (its items) stand in one column from the top (vertical, the
/// default) or one row from the left (horizontal), each placed like a child of a vertical or
/// horizontal layout (see LinearLayoutParameter), with the items margin between neighbours. An
/// item whose gravity is NONE takes the list's gravity. The inner container grows with the
/// items (never below the view's size); items are laid out again before the next drawing
/// whenever they change, and before every jump or timed scroll.
///
/// Adding a widget with addChild appends it as an item; other nodes go into the inner container
/// where they are put. Removing an item's node in any way takes it out of the list.
class ListView : public ScrollView {
public:
    using Gravity = LinearLayoutParameter::Gravity;

    static ListView* create();
    using ScrollView::init;
    bool init() override;

    /// VERTICAL or HORIZONTAL; other directions are refused with a log line.
    void setDirection(Direction direction) override;

    void pushBackCustomItem(Widget* item);
    /// An index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    /// Null out of range.
    Widget* getItem(size_t index) const;
    std::vector<Widget*> getItems() const;
    /// -1 when the widget is not an item.
    ssize_t getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }

    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    ListView() = default;
    ~ListView() override = default;
    void doLayout() override;
    std::vector<Widget*> arrangedWidgets() const override;

private:
    bool insertItem(Widget* item, size_t index);
    void forgetRemovedItems();

    std::vector<RefPtr<Widget>> items_;
    float itemsMargin_ = 0.0f;
    Gravity gravity_ = Gravity::NONE;
};

} // namespace engine::ui
