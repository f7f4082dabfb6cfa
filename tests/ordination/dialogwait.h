#pragma once
// Waits for an analysis dialog's background task: events are processed until
// its busy indicator hides (at most a minute, or the given milliseconds),
// then a few more rounds so that the hand-back has drawn. False on timeout.

#include "analysis/testframe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>

inline bool waitfortask(const TtestForm *form, int milliseconds = 60000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!form->AniIndicator1->isHidden() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return !deadline.hasExpired();
}
