/*
 * Owns the shared modal and forwards settling to BackgroundTask.
 */
#include "testsupport.h"

#include "platform/backgroundtask.h"

#include <gtest/gtest.h>

namespace testsupport {

platform::ScriptedModal &modal()
{
    // Built on first call; outlives main's Application.
    static platform::ScriptedModal m;
    return m;
}

void settletasks() { platform::BackgroundTask::settle(); }

} // namespace testsupport
