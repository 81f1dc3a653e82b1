#include "tracklist/audio_file_dialog.h"

namespace tracklist {

seams::FilePickRequest audio_file_request() {
    seams::FilePickRequest request;
    request.filters = {
        {"Audio file mp3 wav mid midi ogg wma", "*.mp3;*.wav;*.mid;*.midi;*.ogg;*.wma"},
        {"MP3", "*.mp3"},
        {"WAV", "*.wav"},
        {"MIDI", "*.mid;*.midi"},
        {"OGG", "*.ogg"},
        {"WMA", "*.wma"},
        {"All files", "*.*"},
    };
    request.multiple = true;
    return request;
}

}  // namespace tracklist
