#include "platform/speedbutton.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace platform {

namespace {

// A magnifying glass with a plus or a minus, for styles without zoom pictures.
QIcon magnifier(bool plus)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(4, 6), QPointF(8, 6));
    if (plus)
        p.drawLine(QPointF(6, 4), QPointF(6, 8));
    return QIcon(picture);
}

// The desktop theme's picture, else the style's own (or a drawn one).
QIcon themedicon(ButtonImage image)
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
        {"edit-delete", QStyle::SP_TrashIcon},           {"go-previous", QStyle::SP_ArrowLeft},
        {"go-next", QStyle::SP_ArrowRight},              {"zoom-in", QStyle::SP_CustomBase},
        {"zoom-out", QStyle::SP_CustomBase},
    };
    const Choice &c = choices[static_cast<int>(image)];
    const QIcon fallback = c.fallback == QStyle::SP_CustomBase ? magnifier(image == ButtonImage::ZoomIn)
                                                               : QApplication::style()->standardIcon(c.fallback);
    return QIcon::fromTheme(QLatin1String(c.theme), fallback);
}

// Each picture is made once: every dialog's button row asks for its pictures,
// and the style reads or draws each one afresh. The pictures go with the
// application object, which no picture may outlive.
using Icons = std::array<QIcon, static_cast<size_t>(ButtonImage::ZoomOut) + 1>;

Icons *&iconcache()
{
    static Icons *icons = nullptr;
    return icons;
}

void dropicons()
{
    delete iconcache();
    iconcache() = nullptr;
}

QIcon buttonicon(ButtonImage image)
{
    Icons *&icons = iconcache();
    if (!icons) {
        icons = new Icons;
        qAddPostRoutine(dropicons);
    }
    QIcon &icon = (*icons)[static_cast<size_t>(image)];
    if (icon.isNull())
        icon = themedicon(image);
    return icon;
}

} // namespace

QToolButton *speedbutton(QWidget *parent, const char *name, const QString &caption, ButtonImage image)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(buttonicon(image));
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace platform
