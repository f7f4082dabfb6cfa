/*
 * Builds the map window and redraws it from the table selection. The constructor lays out the
 * option controls and wires them: a change of data type or point colour goes to replot, while the
 * zoom controls change the view without reading the table again. replot takes a fresh copy of the
 * selection, turns it into map content with the help of mode and pointcolour, and hands that to
 * the map. The track bar holds the zoom position: the wheel and the two buttons move it, and its
 * positionChanged signal passes the level on.
 */
#include "spatial/fncmapsUnit.h"

#include "platform/formparts.h"
#include "platform/trackbar.h"
#include "spatial/mapview.h"
#include "table/selection.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

namespace fncmapsform {

QToolButton *smallbutton(const char *name, const QString &caption)
{
    auto *button = named(new QToolButton, name);
    button->setText(caption);
    button->setMinimumWidth(40);
    return button;
}

} // namespace fncmapsform

TfncmapsForm::TfncmapsForm(QWidget *owner) : TviewForm(owner, 180)
{
    using fncmapsform::smallbutton;
    setObjectName(QStringLiteral("fncmapsForm"));
    setWindowTitle(QStringLiteral("Map"));
    TMSFNCMaps1 = new TmapView;
    setview(TMSFNCMaps1);

    QGroupBox *columns = addoption(radioGroup(QStringLiteral("Data columns"), {{"pointsRadio", "Points/symbols"},
                                                                               {"polygonRadio", "Polygons"},
                                                                               {"lineRadio", "Lines"}}));
    QGroupBox *colours = addoption(radioGroup(
        QStringLiteral("Point color"),
        {{"RadioBlack", "Black"}, {"RadioRed", "Red"}, {"RadioBlue", "Blue"}, {"RadioGreen", "Green"}}));
    // findChild returns null for a name it does not find, so these strings must match the names
    // given to radioGroup above; mode and pointcolour dereference the pointers unchecked.
    pointsRadio = columns->findChild<QRadioButton *>("pointsRadio");
    polygonRadio = columns->findChild<QRadioButton *>("polygonRadio");
    lineRadio = columns->findChild<QRadioButton *>("lineRadio");
    RadioBlack = colours->findChild<QRadioButton *>("RadioBlack");
    RadioRed = colours->findChild<QRadioButton *>("RadioRed");
    RadioBlue = colours->findChild<QRadioButton *>("RadioBlue");
    RadioGreen = colours->findChild<QRadioButton *>("RadioGreen");
    for (QRadioButton *radio : {pointsRadio, polygonRadio, lineRadio, RadioBlack, RadioRed, RadioBlue, RadioGreen})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // Choosing another button toggles two of them, the old one off and the new one on; the
            // test makes that one redraw.
            if (on)
                replot();
        });

    addoption(new QLabel(QStringLiteral("Zoom level")));
    TMSFMXTrackBar1 = addoption(named(new platform::TrackBar(0, 18, 0, 1), "TMSFMXTrackBar1"));
    // The position is a double and the map takes whole levels: 7.9 gives level 7.
    connect(TMSFMXTrackBar1, &platform::TrackBar::positionChanged, this,
            [this](double v) { TMSFNCMaps1->setzoom(int(std::trunc(v))); });
    auto *zoombuttons = new QWidget;
    auto *row = new QHBoxLayout(zoombuttons);
    row->setContentsMargins(0, 0, 0, 0);
    minusButton = smallbutton("minusButton", QStringLiteral("-"));
    plusButton = smallbutton("plusButton", QStringLiteral("+"));
    row->addWidget(minusButton);
    row->addWidget(plusButton);
    row->addStretch();
    addoption(zoombuttons);
    connect(minusButton, &QToolButton::clicked, this, &TfncmapsForm::minusButtonClick);
    connect(plusButton, &QToolButton::clicked, this, &TfncmapsForm::plusButtonClick);
    connect(TMSFNCMaps1, &TmapView::wheelzoom, this,
            [this](int steps) { TMSFMXTrackBar1->setPosition(TMSFMXTrackBar1->position() + steps); });

    // Help has no action on the map.
    helpButton = addbutton("helpButton", QStringLiteral("Help"), platform::ButtonImage::Help);
    resize(980, 640);
}

void TfncmapsForm::execute()
{
    show();
    replot();
}

Mapmode TfncmapsForm::mode() const
{
    if (polygonRadio->isChecked())
        return Mapmode::polygons;
    return lineRadio->isChecked() ? Mapmode::lines : Mapmode::points;
}

TAlphaColor TfncmapsForm::pointcolour() const
{
    // Alpha is FF in all four colours; black remains when none of the others is checked.
    if (RadioRed->isChecked())
        return 0xFFFF0000u;
    if (RadioBlue->isChecked())
        return 0xFF0000FFu;
    return RadioGreen->isChecked() ? 0xFF008000u : 0xFF000000u;
}

void TfncmapsForm::replot()
{
    // The previous copy goes before a new one is taken.
    arr.reset();
    // arr has just been emptied, so the order of the tests matters: it is dereferenced only after
    // getarray succeeds. A failure or a single column empties the map rather than leaving the
    // earlier drawing.
    if (!getarray(arr, false) || arr->numcolumns < 2) {
        TMSFNCMaps1->setcontent({});
        return;
    }
    TMSFNCMaps1->setcontent(mapcontent(*arr, mode(), pointcolour()));
}

void TfncmapsForm::minusButtonClick()
{
    // The position can be fractional: 1.5 passes the test and goes to 0.5, which is level 0, while
    // 1 stays where it is.
    if (TMSFMXTrackBar1->position() > 1)
        TMSFMXTrackBar1->setPosition(TMSFMXTrackBar1->position() - 1);
}

void TfncmapsForm::plusButtonClick()
{
    if (TMSFMXTrackBar1->position() < 18)
        TMSFMXTrackBar1->setPosition(TMSFMXTrackBar1->position() + 1);
}
