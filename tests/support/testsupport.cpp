#include "testsupport.h"

#include "platform/backgroundtask.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace testsupport {

platform::ScriptedModal &modal()
{
    static platform::ScriptedModal m;
    return m;
}

void settletasks()
{
    for (int quiet = 0; quiet < 3;) {
        QCoreApplication::processEvents();
        if (platform::BackgroundTask::running() == 0) {
            ++quiet;
        } else {
            quiet = 0;
            QThread::msleep(1);
        }
    }
}

} // namespace testsupport
