/*
 * Defines the profiles built into the program, each a DeviceProfile with only the fields that
 * differ from the struct's defaults set, and the test of whether a profile rewrites its copies'
 * tags.
 */
#include "devices/device_profile.h"

namespace devices {

bool changes_tags(const DeviceProfile& profile) {
    // True for any tag form but AsTheyAre or any picture rule but Keep, so both device profiles
    // below count as changing tags.
    return profile.tags.form != tags::TagForm::AsTheyAre ||
           profile.tags.render.pictures != tags::PictureRule::Keep;
}

std::vector<DeviceProfile> built_in_profiles() {
    // Left at the struct's defaults except its name; read_profile starts every user profile from
    // this one, so its values are what a user's unset keys get.
    DeviceProfile computer;
    computer.name = default_profile_name;

    DeviceProfile car;
    car.name = "Car stereo";
    car.names = NamesChoice::Device;
    car.ascii_names = true;
    car.max_name_length = 64;
    car.limits.files_per_folder = 255;
    car.limits.depth = 8;
    car.playlist.text = PlaylistText::Windows1252;
    car.playlist.separator = '\\';
    car.playlist.songs_only = true;
    car.tags = {tags::TagForm::Id3v23WithId3v1, {tags::PictureRule::Baseline, 500}};
    car.plays = PlayedFormats().add(AudioFormat::Mp3).add(AudioFormat::Wma);
    car.convert_to_mp3 = true;
    car.quality = {true, 2, 0};
    car.loudness.mode = LoudnessMode::Track;

    DeviceProfile old_player;
    old_player.name = "Old MP3 player";
    old_player.names = NamesChoice::Device;
    old_player.ascii_names = true;
    old_player.max_name_length = 32;
    old_player.limits.files_per_folder = 99;
    old_player.playlist.text = PlaylistText::Windows1252;
    old_player.playlist.songs_only = true;
    old_player.tags = {tags::TagForm::Id3v23WithId3v1, {tags::PictureRule::Remove}};
    old_player.plays = PlayedFormats().add(AudioFormat::Mp3);
    old_player.convert_to_mp3 = true;
    old_player.quality = {false, 0, 192};
    old_player.loudness.mode = LoudnessMode::Track;

    return {computer, car, old_player};
}

}  // namespace devices
