#pragma once
// Shared test helpers: every test runs with a scripted modal interface, so no
// test can block on a dialog. An unexpected prompt fails the running test.

#include "platform/scriptedmodal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <ostream>

namespace testsupport {

// The scripted modal installed for the whole test run.
platform::ScriptedModal &modal();

// A window's title as the desktop shows it: the unsaved-changes marker as
// "*" while the window is modified, nothing otherwise.
inline QString shownTitle(const QWidget &window)
{
    QString title = window.windowTitle();
    return title.replace(QLatin1String("[*]"), window.isWindowModified() ? QLatin1String("*") : QLatin1String(""));
}

// Lets background work end and every hand-back it posted (which may start
// the next run) be delivered: a few rounds of events with no work running.
void settletasks();

// Processes events until ready() holds, at most a minute (a bound for a
// stuck run, far above what any load makes of a working one).
template <class F> bool waitfor(F ready)
{
    const QDeadlineTimer deadline(60000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace testsupport

// Readable QString output in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", " : "") << '"' << l[i].toStdString() << '"';
    *os << ']';
}
