/*
 * Runs the Qt events already waiting in the calling thread's queue, then returns.
 */
#pragma once
#include <QCoreApplication>

#include "seams/event_pump.h"

class QtEventPump : public seams::EventPump {
public:
    void process_pending() override { QCoreApplication::processEvents(); }
};
