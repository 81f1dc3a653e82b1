#pragma once
// Long passes on the GUI thread (a folder search, the totals of a long list,
// measuring its entries' width) keep the window painted: between items, every
// 40 ms at most, they let the window handle what is waiting, and once a pass
// has run that long it shows its progress in the copy counter (Label18) and
// the progress bar. Both show what they showed before when the pass ends, so a
// pass that runs inside another one, or inside a copy, leaves the outer
// display as it was.
//
// While the window handles events, the user may change the list or start
// another command; a pass therefore reads a copy of what it works on and
// asks the list afterwards whether its result still holds.

#include <QString>

#include <chrono>

#include "app/main_window.h"

class TForm1::WorkProgress {
public:
    // `stoppable`: a click on the song count (the copy's break flag) stops the work.
    WorkProgress(TForm1& form, bool stoppable);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Called between items: `counter` for Label18 and `percent` for the bar
    // (none when negative). False when the work is to stop: the user asked to,
    // or the window is closing.
    bool step(const QString& counter, int percent);

private:
    using Clock = std::chrono::steady_clock;
    void show(const QString& counter, int percent);

    TForm1& form_;
    bool stoppable_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_pump_{};
    bool pumped_ = false;
    bool showing_ = false;
    QString saved_counter_;
    bool saved_bar_hidden_ = true;
    int saved_bar_value_ = 0;
};
