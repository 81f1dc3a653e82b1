/*
 * Builds the request for the audio file picker: a combined filter of every listed type first, then
 * one filter per type and a catch-all, with several files selectable at once.
 */
#include "tracklist/audio_file_dialog.h"

namespace tracklist {

seams::FilePickRequest audio_file_request() {
    seams::FilePickRequest request;
    request.filters = {
        {"Audio file mp3 wav mid midi ogg wma flac opus m4a",
         "*.mp3;*.wav;*.mid;*.midi;*.ogg;*.wma;*.flac;*.opus;*.m4a"},
        {"MP3", "*.mp3"},
        {"WAV", "*.wav"},
        {"MIDI", "*.mid;*.midi"},
        {"OGG", "*.ogg"},
        {"WMA", "*.wma"},
        {"FLAC", "*.flac"},
        {"OPUS", "*.opus"},
        {"M4A", "*.m4a"},
        {"All files", "*.*"},
    };
    request.multiple = true;
    return request;
}

}  // namespace tracklist
