// The tag window, opened from the track list's context menu.
#include "app/main_window.h"
#include "tags/tag_window.h"
#include "tracklist/qt_track_list_model.h"

void TForm1::ViewMP3Infos1Click() {
    // One window after the other, in list order, for the entries selected now.
    std::vector<std::string> files;
    for (const std::size_t index : track_list_.selected_indices()) files.push_back(track_list_.entry(index));
    for (const std::string& file : files) {
        Tmp3form1 mp3form1(environment_.app_dir(), environment_.dialogs, this);
        mp3form1.tag_window_file = file;
        mp3form1.FormActivate();
        environment_.dialogs.show_window("mp3form1", [&mp3form1] { mp3form1.exec(); });
    }
    model_->read_again(files);
}
