#pragma once

namespace tavelorn {

/// A plausible finished run for opening the end-of-game scene on its own (--start-scene
/// EndGame, review pictures): 1,234 m with tricks, thunders and adrenaline, overtaken by the
/// boulder, the chest collected and the first two active missions completed. It replaces the
/// current run's statistics and state, and completes those missions for real (leaving the
/// scene then pays and saves as after any run): a developer's tool, not for play.
class EndGameSample {
public:
    static void prepare();
};

} // namespace tavelorn
