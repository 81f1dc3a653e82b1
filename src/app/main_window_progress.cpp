/*
 * Gives long passes on the GUI thread a WorkProgress object. Through step, it lets the window
 * handle waiting events at most every 40 ms, and once the pass is 40 ms old it shows the counter
 * and the bar. The first show saves Label18's text and the bar's state, and the destructor puts
 * them back.
 */
#include "app/main_window_progress.h"

#include <QLabel>
#include <QProgressBar>

namespace {

constexpr std::chrono::milliseconds pump_interval{40};

}  // namespace

TForm1::WorkProgress::WorkProgress(TForm1& form, bool stoppable) : form_(form), stoppable_(stoppable) {}

TForm1::WorkProgress::~WorkProgress() {
    if (!showing_) return;
    form_.Label18->setText(saved_counter_);
    form_.Label18->adjustSize();
    form_.ProgressBar1->setValue(saved_bar_value_);
    form_.ProgressBar1->setHidden(saved_bar_hidden_);
}

bool TForm1::WorkProgress::step(const QString& counter, int percent) {
    const Clock::time_point now = Clock::now();
    // The first step already lets the window breathe; later ones every interval.
    if (!pumped_ || now - last_pump_ >= pump_interval) {
        // started_ is set at construction: a step at 30 ms pumps but shows nothing, and one at 45
        // ms shows.
        if (now - started_ >= pump_interval) show(counter, percent);
        pumped_ = true;
        last_pump_ = now;
        form_.environment_.event_pump.process_pending();
    }
    return !form_.closing_ && !(stoppable_ && form_.break_flag_);
}

void TForm1::WorkProgress::show(const QString& counter, int percent) {
    if (!showing_) {
        showing_ = true;
        saved_counter_ = form_.Label18->text();
        saved_bar_hidden_ = form_.ProgressBar1->isHidden();
        saved_bar_value_ = form_.ProgressBar1->value();
    }
    form_.Label18->setText(counter);
    form_.Label18->adjustSize();
    form_.ProgressBar1->setHidden(percent < 0);
    if (percent >= 0) form_.ProgressBar1->setValue(percent);
}
