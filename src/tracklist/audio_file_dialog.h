#pragma once
// "Add A&udio file": the file dialog for audio files, several at once.

#include "seams/dialogs.h"

namespace tracklist {

seams::FilePickRequest audio_file_request();

}  // namespace tracklist
