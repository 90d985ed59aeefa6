/*
 * Fills an empty player profile so that the store or the inventory has something to show when
 * opened directly. Both scenes get money if the player has none; only the inventory goes on to get
 * generated items, and only if nothing is owned yet, so a second call adds nothing to them.
 */
#include "ui/ShopSample.h"

#include <memory>

#include "engine/base/log/Log.h"
#include "progression/ItemGenerator.h"
#include "progression/Player.h"
#include "rules/Game.h"

namespace tavelorn {
namespace {

// Player ratings that give items of levels 1 to 5 (the generator rates a little above them).
constexpr float ratings[] = {0, 5, 25, 30, 45, 50, 62, 66, 70, 82, 86, 90};
constexpr int sample_money = 1500;

} // namespace

void ShopSample::prepare(const std::string& startScene) {
    if (startScene != "Inventory" && startScene != "Store") {
        return;
    }
    const std::shared_ptr<Player>& player = Game::instance().getPlayer();
    if (!player) {
        return;
    }
    if (player->getMoney() == 0) {
        player->addMoney(sample_money);
    }
    if (startScene != "Inventory" || !player->getOwnedItems().empty()) {
        return;
    }
    // One flag for each item type from 0 to 3. If the first two items are both of type 2, the
    // first is equipped and the second is only owned.
    bool worn[4] = {false, false, false, false};
    for (float rating : ratings) {
        auto item = items::ItemGenerator::createItem(rating);
        item->setOwned(true);
        player->addOwnedItem(item);
        const int slot = static_cast<int>(item->getItemType());
        if (slot >= 0 && slot < 4 && !worn[slot]) {
            worn[slot] = true;
            player->addEquippedItem(item);
        }
    }
    engine::log("Start: a sample profile of %zu items for the inventory on its own",
                player->getOwnedItems().size());
}

} // namespace tavelorn
