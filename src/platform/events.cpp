/*
 * Routes calls to replaceable process-wide handlers: with none installed, pending messages are
 * left alone, and a beep is the application's own, ignoring frequency and duration.
 */
#include "platform/events.h"

#include <QApplication>

namespace platform {

namespace {
std::function<void()> g_pending;
std::function<void(int, int)> g_beep;
} // namespace

void processPendingMessages()
{
    if (g_pending)
        g_pending();
}

void setPendingMessageHandler(std::function<void()> handler) { g_pending = std::move(handler); }

void beep(int frequency, int durationMs)
{
    if (g_beep)
        g_beep(frequency, durationMs);
    else
        QApplication::beep();
}

void setBeepHandler(std::function<void(int, int)> handler) { g_beep = std::move(handler); }

} // namespace platform
