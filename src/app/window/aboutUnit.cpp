/*
 * Builds the About box and shows it with a fading logo. The constructor lays out an empty text
 * label, the logo and the button; execute() then fills the label from the static aboutText(),
 * restarts the fade and shows the window. The layout follows the size of its contents, so the
 * window gets its final size only when the text is set.
 */
#include "app/window/aboutUnit.h"

#include "app/window/symbolmarker.h"
#include "platform/helpUnit.h"

#include <QDate>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QUrl>

#ifndef VURN_VERSION_TEXT
// Used when the build defines no version. It must be a string literal, because aboutText() passes
// it to QStringLiteral.
#define VURN_VERSION_TEXT "0"
#endif

namespace {

// The build's month and year, from the compiler's date ("Mmm dd yyyy").
QString buildMonth()
{
    // The compiler pads a day below 10 with a second space, as in "Mar  5". simplified() reduces
    // this to one space, which the format expects.
    const QDate date = QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // The English locale keeps the month's name the same on every system. A date that cannot be
    // read gives an empty text.
    return date.isValid() ? QLocale(QLocale::English).toString(date, QStringLiteral("MMMM yyyy")) : QString();
}

// The program's icon: a red disc with a white V.
QPixmap programIcon() { return letterBadge(QStringLiteral("V"), 64, QColor(0xc0, 0x20, 0x20), 32); }

} // namespace

TaboutForm::TaboutForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("aboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);

    HTMLText = new QLabel(this);
    HTMLText->setObjectName(QStringLiteral("HTMLText"));
    HTMLText->setTextFormat(Qt::RichText);
    HTMLText->setWordWrap(true);
    HTMLText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HTMLText->setOpenExternalLinks(true);
    // With the width fixed and word wrap on, only the height of the label depends on the text.
    HTMLText->setFixedWidth(320);

    // The logo stands beside the text, never over it.
    auto *circle = new QLabel(this);
    circle->setObjectName(QStringLiteral("Circle1"));
    circle->setFixedSize(97, 97);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(programIcon());
    auto *opacity = new QGraphicsOpacityEffect(circle);
    // The logo starts fully transparent and appears only as the animation raises this value.
    opacity->setOpacity(0);
    circle->setGraphicsEffect(opacity);
    Circle1 = circle;
    // The property is found by its name, so the string must be that of the effect's own property.
    // The rise is linear over 10000 ms, giving 0.5 after 5 seconds.
    FloatAnimation1 = new QPropertyAnimation(opacity, "opacity", this);
    FloatAnimation1->setStartValue(0.0);
    FloatAnimation1->setEndValue(1.0);
    FloatAnimation1->setDuration(10000);

    closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setText(QStringLiteral("Close"));
    closeButton->setFixedSize(93, 24);

    auto *row = new QHBoxLayout;
    row->addWidget(HTMLText, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addWidget(circle, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    // The window takes the size of its text, so none of it is cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(closeButton, &QToolButton::clicked, this, &TaboutForm::closeButtonClick);
}

QString TaboutForm::aboutText()
{
    const QString version = QStringLiteral(VURN_VERSION_TEXT);
    // One call of arg with three values replaces the markers in a single pass, so a %20 within the
    // manual's address is not taken for a marker. %1 stands twice and gets the version in both
    // places.
    return QStringLiteral("<span style=\"font-size:18pt\"><b>Vurn %1</b></span><br>"
                          "<a href=\"%2\">The Vurn manual</a><br><br>"
                          "The Vurn developers, %3<br>"
                          "Vurn comes with no warranty of any kind; see its licence for the terms of use.<br><br>"
                          "<i>Please reference as follows:</i><br>"
                          "Vurn %1: statistical and graphical analysis of scientific data tables.")
        .arg(version, QUrl::fromUserInput(ThelpForm::helpBase() + QStringLiteral("index.html")).toString(),
             buildMonth());
}

void TaboutForm::execute()
{
    HTMLText->setText(aboutText());
    // Starting a running animation does nothing, so it is stopped first to let the fade begin
    // again at 0.
    FloatAnimation1->stop();
    FloatAnimation1->start();
    show();
}

// Closing also deletes the window, as WA_DeleteOnClose is set, so a pointer to it must not be used
// afterwards.
void TaboutForm::closeButtonClick() { close(); }
