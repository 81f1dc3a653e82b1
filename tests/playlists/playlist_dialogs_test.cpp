/*
 * Tests that show_playlist_messages shows only the messages of the requested kind, in their order.
 * Plain ones appear as simple messages; box ones carry their caption, icon and an Ok button.
 */
#include "playlists/playlist_dialogs.h"

#include <gtest/gtest.h>

#include "fake_seams.h"

namespace playlists {
namespace {

using Kind = PlaylistMessage::Kind;

TEST(PlaylistDialogs, EachKindIsShownInOrderTheWayItSays) {
    const std::vector<PlaylistMessage> messages{
        {Kind::Plain, "NOT a standard Winamp list", {}, {}},
        {Kind::Box, "One or more files not exists", "Not exists", seams::MessageIcon::Error},
        {Kind::Plain, "HTML.INI not found", {}, {}},
    };
    testing_support::ScriptedDialogs dialogs;
    // The box message in the middle is skipped here, so the two plain ones become shown[0] and
    // shown[1].
    show_playlist_messages(dialogs, messages, Kind::Plain);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[0].text, "NOT a standard Winamp list");
    EXPECT_EQ(dialogs.shown[1].text, "HTML.INI not found");

    // The same list shown again for boxes adds just the one box after the earlier two.
    show_playlist_messages(dialogs, messages, Kind::Box);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].kind, "box");
    EXPECT_EQ(dialogs.shown[2].text, "One or more files not exists");
    EXPECT_EQ(dialogs.shown[2].caption, "Not exists");
    EXPECT_EQ(dialogs.shown[2].icon, seams::MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[2].buttons, seams::MessageButtons::Ok);
}

}  // namespace
}  // namespace playlists
