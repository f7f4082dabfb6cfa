#pragma once
// Long computations on the main thread call processPendingMessages() between
// steps so the window stays responsive. Compute code knows nothing of the
// event loop: the program installs the handler, tests leave it empty.

#include <functional>

namespace platform {

void processPendingMessages();
void setPendingMessageHandler(std::function<void()> handler);

// The operating system's beeper (frequency in Hz, duration in ms).
void beep(int frequency, int durationMs);
void setBeepHandler(std::function<void(int frequency, int durationMs)> handler);

} // namespace platform
