/*
 * Prints the usage text to standard output and ends the program.
 */
#include "usage.h"

#include <cstdio>
#include <cstdlib>

void print_usage() {
    std::fputs(
        "Listwright Commandline version 0.01 (c) Zumaro\n"
        "Visist: https://www.zumaro.example for newer version\n"
        "Playlist folder *.mp3 /r [playlist]\n"
        "*.mp3 All MP3 or *.* for all\n"
        "/r -> Recursive\n"
        "[playlist] at this time winamp only\n"
        "Sample: playlist *.mp3 /r winamp\n",
        stdout);
    // Ends with code 0 even though no playlist is written, so callers never go on past this call.
    std::exit(0);
}
