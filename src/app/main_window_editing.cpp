// Editing the track list: the "P&laylist Options" menu (also the list's
// context menu) and the keys pressed in the list.
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "app/main_window.h"
#include "texts/language_catalogue.h"

namespace {

// The toolbar button whose menu an Alt key opens from the list.
const char* menu_button_for(int key) {
    switch (key) {
        case Qt::Key_A:
            return "Button1";
        case Qt::Key_E:
            return "JvxSpeedButton2";
        case Qt::Key_L:
            return "JVButton2";
        case Qt::Key_T:
            return "JvxSpeedButton1";
        case Qt::Key_V:
            return "JvxSpeedButton3";
        default:
            return nullptr;
    }
}

bool opens_toolbar_menu(const QKeyEvent& key) {
    return key.modifiers().testFlag(Qt::AltModifier) && menu_button_for(key.key()) != nullptr;
}

}  // namespace

void TForm1::show_description_box(const texts::CatalogueText& text, seams::MessageIcon icon) {
    environment_.dialogs.message_box(texts::language_text(environment_.app_dir(), text), "Description", icon,
                                     seams::MessageButtons::Ok);
}

bool TForm1::ask_description_question(const texts::CatalogueText& text) {
    return environment_.dialogs.message_box(texts::language_text(environment_.app_dir(), text), "Description",
                                            seams::MessageIcon::Information,
                                            seams::MessageButtons::YesNo) == seams::MessageAnswer::Yes;
}

void TForm1::Button2Click() {
    if (playback_runs()) return show_description_box(texts::misc::PRESS_STOP, seams::MessageIcon::Error);
    if (!ask_description_question(texts::misc::SURE_DEL)) return;
    // The totals line is left blank: no count of zero is shown.
    size_total_ = 0;
    Label15->clear();
    track_list_.clear();
    clear_panel_of_removed_entry();
    Label1->clear();
    song_count_ = 0;
    Label20->clear();
}

void TForm1::Button3Click() {
    if (song_count_ == 0) return;
    delete_selected(texts::misc::SURE_STOP);
}

void TForm1::delete_selected(const texts::CatalogueText& refusal) {
    if (playback_runs()) return show_description_box(refusal, seams::MessageIcon::Error);
    if (!ask_description_question(texts::misc::SURE_SEL_DEL)) return;
    track_list_.remove_selected();
    clear_panel_of_removed_entry();
    update_totals();
    update_song_count();
}

// Moving and sorting keep every figure of the list: nothing is recomputed.
void TForm1::Onepositionhigher1Click() {
    if (song_count_ != 0) track_list_.move_selected_up();
}

void TForm1::Onepositiondown1Click() {
    if (song_count_ != 0) track_list_.move_selected_down();
}

void TForm1::Onetimesort1Click() {
    track_list_.sort_once();
}

bool TForm1::ListBox1KeyDown(int key, Qt::KeyboardModifiers shift) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            ListBox1Click();
            return false;  // the list moves its selection as usual
        case Qt::Key_Delete:
            delete_selected(texts::misc::PRESS_STOP);
            return false;
        default:
            break;
    }
    if (shift.testFlag(Qt::ControlModifier) && key == Qt::Key_A) {
        track_list_.select_all();
        return true;
    }
    if (shift.testFlag(Qt::AltModifier)) {
        if (const char* name = menu_button_for(key)) {
            auto* button = Panel2->findChild<QToolButton*>(QString::fromUtf8(name));
            // Where a click on the button would open it: under the button.
            button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
            return true;
        }
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            if (!opens_toolbar_menu(*key)) return false;
            // The list, not the buttons' mnemonics, takes these keys while it has the focus.
            event->accept();
            return true;
        }
        bool used = false;
        guarded([&] { used = ListBox1KeyDown(key->key(), key->modifiers()); });
        return used;
    }
    if (watched == ListBox1->viewport() && handle_drop_event(event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
