#pragma once
// Documents handed to the desktop: a PDF manual opens in the user's PDF
// viewer, a web address in the user's browser. Tests install a handler that
// records the address instead.

#include <QUrl>
#include <functional>

namespace platform {

void openExternally(const QUrl &url);
void setExternalOpener(std::function<void(const QUrl &)> opener);

} // namespace platform
