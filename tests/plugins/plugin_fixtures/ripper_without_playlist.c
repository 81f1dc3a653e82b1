/* A library that loads but has no "playlist" export. */
void rip(void) {}
