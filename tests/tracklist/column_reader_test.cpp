// The background reader of the list's columns: the latest asked for first,
// a bounded wait, no entry read twice while it waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tracklist/column_reader.h"

namespace {

using tracklist::ColumnReader;
using tracklist::EntryColumns;

TEST(ColumnReader, ReadsTheLatestFirstAndDropsWhatWaitedLongest) {
    std::mutex mutex;
    std::condition_variable changed;
    bool first_may_end = false;
    std::vector<std::string> read;
    std::vector<std::string> delivered;
    {
        ColumnReader reader(
            [&](const std::string& entry, EntryColumns columns) {
                const std::lock_guard lock(mutex);
                EXPECT_EQ(columns.title, "title of " + entry);
                delivered.push_back(entry);
                changed.notify_all();
            },
            [&](const std::string& entry) {
                std::unique_lock lock(mutex);
                read.push_back(entry);
                changed.notify_all();
                // The first read holds the reader while the others are asked for.
                changed.wait(lock, [&] { return entry != "a" || first_may_end; });
                EntryColumns columns;
                columns.title = "title of " + entry;
                return columns;
            },
            3);
        reader.request("a");
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return !read.empty(); }));
        }
        for (const char* entry : {"a", "b", "c", "b", "d", "e"}) reader.request(entry);
        {
            const std::lock_guard lock(mutex);
            first_may_end = true;
        }
        changed.notify_all();
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return delivered.size() == 4; }));
    }
    // "a" was being read when it was asked for again; "b" waited longest and
    // dropped out when the fourth one came.
    EXPECT_EQ(read, (std::vector<std::string>{"a", "e", "d", "c"}));
    EXPECT_EQ(delivered, read);
}

}  // namespace
