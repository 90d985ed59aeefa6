#include <string>

#include <gtest/gtest.h>

#include "app/shared/PreferenceKeys.h"

namespace tavelorn {
namespace {

// The literals are what saved profiles are stored under; a renamed key silently loses data.
TEST(PreferenceKeys, LiteralsMatchTheStoredKeys) {
    struct Case {
        const std::string& key;
        const char* literal;
    };
    const Case cases[] = {
        {key_money, "thunders"},
        {key_highscore, "highscore"},
        {key_total_items, "total_items"},
        {key_owned_items, "ownedItems"},
        {key_store_items, "shopItems"},
        {key_timestamp, "timestamp"},
        {key_missions, "missions"},
        {key_solved_missions, "solved_missions"},
        {key_tutorial, "tutorial"},
        {key_show_horse_tutorial, "show_horse_tutorial"},
        {key_show_glider_tutorial, "show_glider_tutorial"},
        {key_screen_record, "screen_record"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key, c.literal);
    }
}

} // namespace
} // namespace tavelorn
