// The compact table of handed-out destinations: every path found again after
// the table grew, none taken twice.
#include "copy/path_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathTable, FindsEveryPathAfterGrowingAndKeepsTheFirstOwner) {
    copy::PathTable table;
    EXPECT_FALSE(table.find("/stick/a.mp3"));
    for (std::size_t i = 0; i < 5000; ++i)
        EXPECT_TRUE(table.insert("/stick/" + std::to_string(i) + ".mp3", {i, false}));
    EXPECT_FALSE(table.insert("/stick/7.mp3", {99, true}));
    for (std::size_t i = 0; i < 5000; ++i) {
        const auto owner = table.find("/stick/" + std::to_string(i) + ".mp3");
        ASSERT_TRUE(owner) << i;
        EXPECT_EQ(owner->entry, i);
        EXPECT_FALSE(owner->beside);
    }
    EXPECT_FALSE(table.find("/stick/5000.mp3"));
    EXPECT_FALSE(table.find("/stick/7.mp"));  // a prefix is another path
}

}  // namespace
