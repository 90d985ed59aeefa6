#pragma once

#include <memory>

#include "app/events/EventDelegate.h"
#include "engine/base/scene/Node.h"
#include "ui/HudInput.h"

namespace engine {
class EventListenerCustom;
} // namespace engine

namespace tavelorn {

class HudDelegate;

/// The run's heads-up display, above the gameplay layer. For now it is the run's input
/// surface only: its HudInput turns touches and keys into calls on the delegate, and the
/// run's events keep the input's flags in step (the run starting, the tutorial's steps and
/// end). The back key returns to the main menu until the pause dialog exists.
class HudLayer : public engine::Node, public EventDelegate {
public:
    /// The delegate (the gameplay layer) must outlive the layer. Null when it is null.
    static HudLayer* create(HudDelegate* delegate);

    using engine::Node::init;
    bool init(HudDelegate* delegate);

    void update(float dt) override;
    void onEventReceived(engine::EventCustom* event) override;

    HudInput& getInput() { return *input_; }

protected:
    HudLayer() = default;
    ~HudLayer() override;

private:
    void onBack();

    std::unique_ptr<HudInput> input_;
    engine::EventListenerCustom* listener_ = nullptr;
};

} // namespace tavelorn
