// Help and the companion windows of the "H&elp/About" menu. The windows are
// made once at start and kept, so each shows the state it was left in.
#include "app/about_window.h"
#include "app/donation_window.h"
#include "app/feedback_window.h"
#include "app/help_file.h"
#include "app/main_window.h"
#include "tracklist/file_filter_window.h"

void TForm1::create_companion_windows() {
    Form2 = new TForm2(environment_.shell, this);
    AboutBox = new TAboutBox(environment_.shell, this);
    Form4 = new TForm4(environment_.shell, this);
    Form6 = new TForm6(this);
}

void TForm1::Hilfe1Click() {
    const std::filesystem::path help = app::help_file(environment_.app_dir());
    std::error_code ec;
    if (std::filesystem::is_regular_file(help, ec)) {
        environment_.shell.open(std::filesystem::absolute(help).string());
        return;
    }
    environment_.dialogs.message_box(app::missing_help_text(), "Description", seams::MessageIcon::Error,
                                     seams::MessageButtons::Ok);
}

void TForm1::Feedback1Click() {
    environment_.dialogs.show_window("Form2", [this] { Form2->exec(); });
}

void TForm1::About1Click() {
    AboutBox->fill_in_version();
    environment_.dialogs.show_window("AboutBox", [this] { AboutBox->exec(); });
}

void TForm1::SpendenDonation1Click() {
    environment_.dialogs.show_window("Form4", [this] { Form4->exec(); });
}
