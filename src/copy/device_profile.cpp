/*
 * Holds the device profiles: whether a profile changes the tags a copy carries, its tag and
 * picture settings packed into the tags library's copy rule, and the three profiles that come
 * built in.
 */
#include "copy/device_profile.h"

namespace copy {

// True as soon as tags are rewritten or pictures are not kept, so a profile with both at AsTheyAre
// and Keep copies tags untouched.
bool changes_tags(const DeviceProfile& profile) {
    return profile.tag_form != tags::TagForm::AsTheyAre || profile.pictures != tags::PictureRule::Keep;
}

tags::CopyTags copy_tags(const DeviceProfile& profile) {
    // The picture rule and its largest side travel together as the picture part of the copy rule.
    return {profile.tag_form, {profile.pictures, profile.max_picture_side}};
}

std::vector<DeviceProfile> built_in_profiles() {
    // Keeps every DeviceProfile default but its name.
    DeviceProfile computer;
    computer.name = default_profile_name;

    DeviceProfile car;
    car.name = "Car stereo";
    car.names = NamesChoice::Device;
    car.ascii_names = true;
    car.max_name_length = 64;
    car.max_files_per_folder = 255;
    car.max_depth = 8;
    car.playlist_text = PlaylistText::Windows1252;
    car.playlist_separator = '\\';
    car.tag_form = tags::TagForm::Id3v23WithId3v1;
    car.pictures = tags::PictureRule::Baseline;
    car.max_picture_side = 500;

    // Sets no depth, separator or picture side, so those stay at their defaults; its pictures are
    // removed whatever the side.
    DeviceProfile old_player;
    old_player.name = "Old MP3 player";
    old_player.names = NamesChoice::Device;
    old_player.ascii_names = true;
    old_player.max_name_length = 32;
    old_player.max_files_per_folder = 99;
    old_player.playlist_text = PlaylistText::Windows1252;
    old_player.tag_form = tags::TagForm::Id3v23WithId3v1;
    old_player.pictures = tags::PictureRule::Remove;

    return {computer, car, old_player};
}

}  // namespace copy
