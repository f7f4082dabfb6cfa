#include "platform/speedbutton.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QToolButton>

namespace platform {

namespace {

// The desktop theme's picture, else the style's own.
QIcon buttonicon(ButtonImage image)
{
    struct Choice {
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    static const Choice choices[] = {
        {"window-close", QStyle::SP_DialogCloseButton}, {"edit-copy", QStyle::SP_FileDialogContentsView},
        {"document-print", QStyle::SP_DesktopIcon},      {"help-contents", QStyle::SP_DialogHelpButton},
        {"preferences-system", QStyle::SP_FileDialogDetailedView}, {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton},  {"media-playback-start", QStyle::SP_MediaPlay},
        {"process-stop", QStyle::SP_MediaStop},          {"edit-paste", QStyle::SP_DialogApplyButton},
        {"edit-undo", QStyle::SP_ArrowBack},             {"edit-redo", QStyle::SP_ArrowForward},
    };
    const Choice &c = choices[static_cast<int>(image)];
    return QIcon::fromTheme(QLatin1String(c.theme), QApplication::style()->standardIcon(c.fallback));
}

} // namespace

QToolButton *speedbutton(QWidget *parent, const char *name, const QString &caption, ButtonImage image)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(buttonicon(image));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace platform
