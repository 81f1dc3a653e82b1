#include "playlists/playlist_dialogs.h"

#include <gtest/gtest.h>

#include "fake_seams.h"

namespace playlists {
namespace {

TEST(PlaylistDialogs, MessagesAreShownInOrderTheWayTheirKindSays) {
    testing_support::ScriptedDialogs dialogs;
    show_playlist_messages(dialogs, {{PlaylistMessage::Kind::Plain, "NOT a standard Winamp list", {}, {}},
                                     {PlaylistMessage::Kind::Box, "One or more files not exists",
                                      "Not exists", seams::MessageIcon::Error}});
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[0].text, "NOT a standard Winamp list");
    EXPECT_EQ(dialogs.shown[1].kind, "box");
    EXPECT_EQ(dialogs.shown[1].text, "One or more files not exists");
    EXPECT_EQ(dialogs.shown[1].caption, "Not exists");
    EXPECT_EQ(dialogs.shown[1].icon, seams::MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[1].buttons, seams::MessageButtons::Ok);
}

}  // namespace
}  // namespace playlists
