/*
 * Checks that readable_size picks the largest 1024-step unit that keeps the number at least one,
 * shows one decimal below 100 and none from 100 up, and takes the decimal separator from the
 * caller.
 */
#include "texts/readable_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ReadableSize, TheLargestUnitThatKeepsTheNumberAtLeastOne) {
    constexpr std::int64_t KiB = 1024;
    constexpr std::int64_t MiB = KiB * 1024;
    constexpr std::int64_t GiB = MiB * 1024;
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {KiB, "1.0 KB"},
        {KiB + KiB / 2, "1.5 KB"},
        {820 * MiB, "820 MB"},
        {99 * MiB + 900 * KiB, "99.9 MB"},
        {99 * MiB + 990 * KiB, "100 MB"},  // rounds to 100: shown without a decimal
        {GiB * 14 / 10, "1.4 GB"},
        {GiB - MiB / 4, "1.0 GB"},  // would round to 1024 MB
        {GiB * 1536, "1.5 TB"},
        {std::numeric_limits<std::int64_t>::max(), "8.0 EB"},
    };
    // GiB - MiB/4 is 1023.75 MB, which rounds up and so moves to the next unit as 1.0 GB. The
    // int64 maximum, just under 8 EiB, shows as 8.0 EB.
    for (const auto& c : cases) EXPECT_EQ(texts::readable_size(c.bytes), c.text) << c.bytes;
}

TEST(ReadableSize, TheUsersDecimalSeparator) {
    // 1536 << 20 bytes is 1536 MiB, which is 1.5 GiB.
    EXPECT_EQ(texts::readable_size(std::int64_t{1536} << 20, ","), "1,5 GB");
    EXPECT_EQ(texts::readable_size(std::int64_t{820} << 20, ","), "820 MB");
}

}  // namespace
