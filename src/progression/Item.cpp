/*
 * Holds one piece of equipment whose fields are read and written under a single mutex per object.
 * Each accessor locks for one field, so two getter calls in a row may straddle a change made by
 * another thread; clone reads the whole set under one lock. The sell price is derived from the
 * price and has no setter of its own.
 */
#include "progression/Item.h"

#include <cstdint>
#include <utility>

namespace tavelorn::items {

// Takes no lock, since no other thread can know the object yet.
Item::Item(ItemType itemType, ItemQuality itemQuality, std::string itemName, bool equipped,
           bool owned, float weight, int price, int itemLevel, std::string imageName)
    : itemType_(itemType), itemQuality_(itemQuality), imageName_(std::move(imageName)),
      itemName_(std::move(itemName)), equipped_(equipped), owned_(owned), itemLevel_(itemLevel),
      price_(price), sellPrice_(sellPriceFor(price)), weight_(weight) {}

std::shared_ptr<Item> Item::clone() const {
    // Allocated before locking to keep the lock short. The copy needs no lock because nobody else
    // holds it, and a field added to the class must be added here too.
    auto copy = std::make_shared<Item>();
    std::lock_guard lock(mutex_);
    copy->itemType_ = itemType_;
    copy->itemQuality_ = itemQuality_;
    copy->imageName_ = imageName_;
    copy->itemName_ = itemName_;
    copy->equipped_ = equipped_;
    copy->owned_ = owned_;
    copy->itemLevel_ = itemLevel_;
    copy->price_ = price_;
    copy->sellPrice_ = sellPrice_;
    copy->weight_ = weight_;
    copy->properties_ = properties_;
    return copy;
}

int Item::sellPriceFor(int price) {
    // Integer arithmetic: a float 0.3 would round some prices one thunder down.
    return static_cast<int>(static_cast<int64_t>(price) * 3 / 10);
}

ItemType Item::getItemType() const {
    std::lock_guard lock(mutex_);
    return itemType_;
}

ItemQuality Item::getItemQuality() const {
    std::lock_guard lock(mutex_);
    return itemQuality_;
}

std::string Item::getItemName() const {
    std::lock_guard lock(mutex_);
    return itemName_;
}

std::string Item::getImageName() const {
    std::lock_guard lock(mutex_);
    return imageName_;
}

bool Item::isEquipped() const {
    std::lock_guard lock(mutex_);
    return equipped_;
}

bool Item::isOwned() const {
    std::lock_guard lock(mutex_);
    return owned_;
}

int Item::getItemLevel() const {
    std::lock_guard lock(mutex_);
    return itemLevel_;
}

int Item::getPrice() const {
    std::lock_guard lock(mutex_);
    return price_;
}

int Item::getSellPrice() const {
    std::lock_guard lock(mutex_);
    return sellPrice_;
}

float Item::getWeight() const {
    std::lock_guard lock(mutex_);
    return weight_;
}

std::vector<Property> Item::getProperties() const {
    std::lock_guard lock(mutex_);
    return properties_;
}

void Item::setItemType(ItemType itemType) {
    std::lock_guard lock(mutex_);
    itemType_ = itemType;
}

void Item::setItemQuality(ItemQuality itemQuality) {
    std::lock_guard lock(mutex_);
    itemQuality_ = itemQuality;
}

void Item::setItemName(const std::string& itemName) {
    std::lock_guard lock(mutex_);
    itemName_ = itemName;
}

void Item::setImageName(const std::string& imageName) {
    std::lock_guard lock(mutex_);
    imageName_ = imageName;
}

void Item::setEquipped(bool equipped) {
    std::lock_guard lock(mutex_);
    equipped_ = equipped;
}

void Item::setOwned(bool owned) {
    std::lock_guard lock(mutex_);
    owned_ = owned;
}

void Item::setItemLevel(int itemLevel) {
    std::lock_guard lock(mutex_);
    itemLevel_ = itemLevel;
}

void Item::setPrice(int price) {
    std::lock_guard lock(mutex_);
    // Both prices change under the same lock, so a clone cannot pair a new price with the old sell
    // price.
    price_ = price;
    sellPrice_ = sellPriceFor(price);
}

void Item::setWeight(float weight) {
    std::lock_guard lock(mutex_);
    weight_ = weight;
}

void Item::addProperty(const Property& property) {
    std::lock_guard lock(mutex_);
    properties_.push_back(property);
}

} // namespace tavelorn::items
