/* A ripper plug-in whose "playlist" export leaves a marker in the current directory. */
#include <stdio.h>

void playlist(void) {
    FILE* marker = fopen("ripper_ran", "w");
    if (marker) {
        fputs("ran", marker);
        fclose(marker);
    }
}
