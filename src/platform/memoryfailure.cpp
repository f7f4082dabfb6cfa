/*
 * Runs a command, or the handling of one Qt event, so that a failed allocation is reported and
 * turned into a false result.
 */
#include "platform/memoryfailure.h"

#include "platform/modal.h"

#include <new>
#include <stdexcept>

namespace platform {

bool withinmemory(const std::function<void()> &command, const QString &what, const std::function<void()> &recover)
{
    try {
        command();
        return true;
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
    // Reached only after a caught failure. Recovery comes before the message because a box runs an
    // event loop, in which windows may repaint from the data.
    if (recover)
        recover();
    showError(QStringLiteral("Not enough memory for ") + what);
    return false;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    withinmemory([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace platform
