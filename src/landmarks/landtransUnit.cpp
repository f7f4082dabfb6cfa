/*
 * Gathers a turn, an angle and a flip from the window's controls and passes them with the
 * selection to landmarktransform. execute has to succeed first, since it loads the arr that the OK
 * handler dereferences. The angle travels through rotval, which rotEditChange updates when editing
 * ends, so the edit's text is never read at OK.
 */
#include "landmarks/landtransUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"
#include "table/selection.h"
#include "table/typednumber.h"
#include "landmarks/landtrans.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The longest angle text the edit takes.
constexpr int angleTextLength = 79;

} // namespace

TlandtransForm::TlandtransForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("landtransForm"));
    setWindowTitle(QStringLiteral("Transform landmarks"));
    // Closing also destroys the window, so no caller may keep using it after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(300, 290);

    QGroupBox *rotation = radioGroup(QStringLiteral("Rotation (degrees)"), {{"rot0Radio", QStringLiteral("0")},
                                                                          {"rotm90Radio", QStringLiteral("-90")},
                                                                          {"rot90Radio", QStringLiteral("90")},
                                                                          {"rot180Radio", QStringLiteral("180")},
                                                                          {"rotarbRadio", QStringLiteral("Arbitrary")}});
    // The buttons are looked up by the object names given to radioGroup, so a name changed in one
    // place must change in the other. The "0" button needs no pointer: computeButtonClick treats
    // it as the case where none of the other four is checked.
    rotm90Radio = rotation->findChild<QRadioButton *>(QStringLiteral("rotm90Radio"));
    rot90Radio = rotation->findChild<QRadioButton *>(QStringLiteral("rot90Radio"));
    rot180Radio = rotation->findChild<QRadioButton *>(QStringLiteral("rot180Radio"));
    rotarbRadio = rotation->findChild<QRadioButton *>(QStringLiteral("rotarbRadio"));
    rotEdit = new QLineEdit(QStringLiteral("0"));
    rotEdit->setObjectName(QStringLiteral("rotEdit"));
    rotEdit->setMaxLength(angleTextLength);
    rotEdit->setEnabled(false);
    rotation->layout()->addWidget(rotEdit);

    QGroupBox *flip = radioGroup(QStringLiteral("Flip"), {{"flipnoneRadio", QStringLiteral("None")},
                                                          {"fliptopRadio", QStringLiteral("Top-bottom")},
                                                          {"flipleftRadio", QStringLiteral("Left-right")}});
    // As with the rotation, "None" is what remains when neither of these two is checked.
    fliptopRadio = flip->findChild<QRadioButton *>(QStringLiteral("fliptopRadio"));
    flipleftRadio = flip->findChild<QRadioButton *>(QStringLiteral("flipleftRadio"));

    auto *groups = new QHBoxLayout;
    groups->addWidget(rotation);
    groups->addWidget(flip, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addStretch();
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")},
                                         {"helpButton", QStringLiteral("Help")},
                                         {"computeButton", QStringLiteral("OK")}},
                                  QStringLiteral("landtrans.html")));

    // The edit starts disabled and follows the "Arbitrary" button in both directions. Disabling it
    // keeps its text and rotval, so returning to "Arbitrary" finds the earlier angle again.
    connect(rotarbRadio, &QRadioButton::toggled, rotEdit, &QLineEdit::setEnabled);
    // This signal comes on Enter or when the focus leaves, not on each keystroke, so a half-typed
    // number does not replace the angle.
    connect(rotEdit, &QLineEdit::editingFinished, this, &TlandtransForm::rotEditChange);
    connect(findChild<QPushButton *>(QStringLiteral("computeButton")), &QPushButton::clicked, this,
            &TlandtransForm::computeButtonClick);
}

// The edit loses its focus while the window's widgets are destroyed, after
// this part of the window is gone: its "editing finished" must not come here.
TlandtransForm::~TlandtransForm() { rotEdit->disconnect(this); }

void TlandtransForm::execute()
{
    if (getfilledarray(arr))
        show();
    else
        close(); // a window already open keeps no selection to work on
}

// An empty text or "-" alone counts as 0; a text that is no number keeps the
// angle in use.
void TlandtransForm::rotEditChange()
{
    // v is used only in the Number case. With 30 in use, typing "abc" leaves rotval at 30 although
    // the edit goes on showing the text.
    double v = 0;
    switch (readtypednumber(rotEdit->text(), v)) {
    case TypedNumber::Empty: rotval = 0; break;
    case TypedNumber::Invalid: break;
    case TypedNumber::Number: rotval = v; break;
    }
}

void TlandtransForm::computeButtonClick()
{
    LandmarkTransform t;
    // Each chain tests the buttons in turn and ends in None.
    t.turn = rotm90Radio->isChecked()   ? LandmarkTurn::Minus90
             : rot90Radio->isChecked()  ? LandmarkTurn::Plus90
             : rot180Radio->isChecked() ? LandmarkTurn::Half
             : rotarbRadio->isChecked() ? LandmarkTurn::Arbitrary
                                        : LandmarkTurn::None;
    // Passed along for every turn, but it affects the result only for Arbitrary.
    t.angle = rotval;
    t.flip = fliptopRadio->isChecked()    ? LandmarkFlip::TopBottom
             : flipleftRadio->isChecked() ? LandmarkFlip::LeftRight
                                          : LandmarkFlip::None;
    landmarktransform(*mainForm, *arr, t);
    // The window closes whether or not the table was changed; landmarktransform has by then shown
    // its own message if coordinates overflowed.
    close();
}
