/*
 * Passes an address to the installed opener if there is one, otherwise to the desktop, and shows
 * an error only when the desktop refuses it.
 */
#include "platform/desktop.h"

#include "platform/modal.h"

#include <QDesktopServices>

namespace platform {

namespace {
std::function<void(const QUrl &)> g_opener;
} // namespace

void openExternally(const QUrl &url)
{
    if (g_opener)
        g_opener(url);
    else if (!QDesktopServices::openUrl(url))
        showError(QStringLiteral("Could not open %1").arg(url.toDisplayString()));
}

void setExternalOpener(std::function<void(const QUrl &)> opener) { g_opener = std::move(opener); }

} // namespace platform
