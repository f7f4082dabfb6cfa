#pragma once
// The messages of the program recorded while one lives, answered without
// waiting (a question is cancelled), for benchmarks that drive windows.
#include "platform/modal.h"
#include "platform/scriptedmodal.h"

class RecordedMessages : public platform::ScriptedModal {
public:
    RecordedMessages() : previous_(platform::setUi(this)) {}
    ~RecordedMessages() override { platform::setUi(previous_); }
    RecordedMessages(const RecordedMessages &) = delete;
    RecordedMessages &operator=(const RecordedMessages &) = delete;

private:
    platform::Modal *previous_;
};
