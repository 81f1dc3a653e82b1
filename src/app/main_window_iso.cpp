// A disc image of the remembered target folder. The image is written on a
// worker thread: the window stays painted, the progress bar moves, and a click
// on the break label cancels it. Copies and the image take turns.
#include <QLabel>
#include <QProgressBar>

#include "app/main_window.h"
#include "app/qt_clickable_label.h"
#include "disc/iso_image.h"
#include "disc/qt_iso_image_job.h"
#include "texts/language_catalogue.h"

void TForm1::MakeISOfromTarget1Click() {
    // The remembered folder is used as it is, even when it has gone since.
    if (target_folder_.empty() || copy_running_) return;
    const auto pick = environment_.dialogs.save_file(disc::iso_save_request());
    if (!pick || pick->paths.empty()) return;

    copy_running_ = true;
    auto* create_iso =
        new disc::IsoImageJob(target_folder_, disc::iso_image_file_name(pick->paths.front()), this);
    connect(create_iso, &disc::IsoImageJob::progressed, ProgressBar1, &QProgressBar::setValue);
    connect(static_cast<ClickableLabel*>(Label1), &ClickableLabel::clicked, create_iso,
            &disc::IsoImageJob::cancel);
    connect(create_iso, &disc::IsoImageJob::written, this, [this, create_iso] {
        create_iso->deleteLater();
        guarded([this] { create_isoWriteDone(); });
    });
    connect(create_iso, &disc::IsoImageJob::cancelled, this, [this, create_iso] {
        create_iso->deleteLater();
        settle_copy_controls();
        environment_.dialogs.show_message(texts::language_text(environment_.app_dir(), texts::misc::COPY_BREAK1));
    });
    connect(create_iso, &disc::IsoImageJob::failed, this, [this, create_iso](const QString& error) {
        create_iso->deleteLater();
        settle_copy_controls();
        environment_.dialogs.show_error(error.toStdString());
    });

    show_break_caption();
    Label18->setText(QStringLiteral("Create ISO, please wait"));
    Label18->adjustSize();
    ProgressBar1->setRange(0, disc::IsoImageJob::progress_steps);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    create_iso->start();
}

void TForm1::create_isoWriteDone() {
    settle_copy_controls();
    environment_.dialogs.show_message("Finish");
}
