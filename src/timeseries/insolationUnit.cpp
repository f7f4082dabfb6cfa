/*
 * Dialog for the insolation curve. The constructor builds a control page and an output grid and
 * asks for the orbital file, whose name then serves each Compute. A click reads the edits into
 * Settings, has them checked, runs insolation::compute and puts its rows into the grid. The
 * records read from the file stay with the dialog, so a further click with another latitude or
 * output over the same range does not read it again.
 */
#include "timeseries/insolationUnit.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "timeseries/captionrow.h"
#include "timeseries/spectrumparts.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace insolationform {

// A caption beside its edit as one row of a grid.
QLineEdit *insolationedit(QGridLayout *grid, const QString &caption, const char *name, const QString &text,
                          QLabel **captionLabel = nullptr)
{
    return captionrow(grid, caption, named(new QLineEdit(text), name), captionLabel);
}

// The number of an edit by the program's number format; false with message.
bool insolationnumber(const QLineEdit *edit, double &v, const char *message)
{
    if (numfmt::parse(edit->text(), v))
        return true;
    // The box is shown here, so a caller only has to stop at false, and readsettings can join its
    // calls with || and report just the first bad edit.
    platform::showError(QString::fromLatin1(message));
    return false;
}

} // namespace insolationform

using namespace insolationform;

TinsolationForm::TinsolationForm(QWidget *owner) : TtestForm(owner, QStringLiteral("insolation.html"))
{
    setObjectName(QStringLiteral("insolationForm"));
    setWindowTitle(QStringLiteral("Insolation"));
    addtab(buildcontrol(), QStringLiteral("Control"));
    addtab(resultgridpage("TabItemOutput", "TMSFMXGrid1", TMSFMXGrid1), QStringLiteral("Output"));
    resize(600, 520);

    // The file is asked for during construction, before execute shows the window. An empty name is
    // not refused here; Compute then reports that the orbital file was not found.
    platform::showInformation(QStringLiteral("Please open the orbital parameters file (see VURN manual)"));
    platform::FileRequest request;
    request.caption = QStringLiteral("Orbital parameters file");
    request.filters = {QStringLiteral("All files (*)")};
    insolationfilename = platform::ui().openFileName(request);
}

QWidget *TinsolationForm::buildcontrol()
{
    auto *page = named(new QWidget, "TabItemControl");
    auto *columns = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    auto *outputBox = named(new QGroupBox(QStringLiteral("Output")), "GroupBox1");
    auto *outputs = new QVBoxLayout(outputBox);
    const char *kinds[] = {"Daily insolation/true longitude", "Daily insolation/mean longitude",
                           "Insolation in a given month", "Mean annual insolation"};
    QRadioButton **kindRadios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4};
    for (int k = 0; k < 4; ++k) {
        *kindRadios[k] = named(new QRadioButton(QString::fromLatin1(kinds[k])),
                               QStringLiteral("RadioButton%1").arg(k + 1).toLatin1().constData());
        outputs->addWidget(*kindRadios[k]);
        // A change of output fires twice, for the button released and for the one chosen;
        // enablebykind reads the button states anew each time, so the last call leaves the right
        // inputs enabled.
        connect(*kindRadios[k], &QRadioButton::toggled, this, [this] { enablebykind(); });
    }
    left->addWidget(outputBox);

    auto *grid = new QGridLayout;
    startEdit = insolationedit(grid, QStringLiteral("Start time (myr):"), "startEdit", QStringLiteral("-2"));
    endEdit = insolationedit(grid, QStringLiteral("End time (myr):"), "endEdit", QStringLiteral("0"));
    stepEdit = insolationedit(grid, QStringLiteral("Step size (years):"), "stepEdit", QStringLiteral("1000"));
    latEdit = insolationedit(grid, QStringLiteral("Earth latitude (degrees):"), "latEdit", QStringLiteral("0"));
    longEdit = insolationedit(grid, QStringLiteral("True longitude (degrees):"), "longEdit", QStringLiteral("0"),
                              &longLabel);
    meanlongEdit = insolationedit(grid, QStringLiteral("Mean longitude (degrees):"), "meanlongEdit",
                                  QStringLiteral("0"), &meanlongLabel);
    left->addLayout(grid);
    ListBox1 = named(new QListWidget, "ListBox1");
    // One entry per 30 degrees, as a guide from mean longitude to date. readsettings takes the
    // value from meanlongEdit, not from the entry selected here.
    ListBox1->addItems({QStringLiteral("0:   21. March"), QStringLiteral("30:  21. April"), QStringLiteral("60:  21. May"),
                        QStringLiteral("90:  21. June"), QStringLiteral("120: 21. July"),
                        QStringLiteral("150: 21. August"), QStringLiteral("180: 21. September"),
                        QStringLiteral("210: 21. October"), QStringLiteral("240: 21. November"),
                        QStringLiteral("270: 21. December"), QStringLiteral("300: 21. January"),
                        QStringLiteral("330: 21. February")});
    left->addWidget(ListBox1);
    auto *bottom = new QHBoxLayout;
    computeButton = named(new QToolButton, "computeButton");
    computeButton->setText(QStringLiteral("Compute"));
    connect(computeButton, &QToolButton::clicked, this, &TinsolationForm::computeButtonClick);
    statusLabel = named(new QLabel, "statusLabel");
    bottom->addWidget(computeButton);
    bottom->addWidget(statusLabel, 1);
    left->addLayout(bottom);
    columns->addLayout(left, 1);

    // Radio buttons exclude one another within their parent, so a box of their own lets a month
    // and an output be chosen side by side.
    auto *months = named(new QGroupBox(QStringLiteral("Approximate dates")), "GroupBox2");
    monthGroup = months;
    auto *monthList = new QVBoxLayout(months);
    const char *dates[] = {"21. December - 20. January", "21. January - 20. February", "21. February - 20. March",
                           "21. March - 20. April",      "21. April - 20. May",        "21. May - 20. June",
                           "21. June - 20. July",        "21. July - 20. August",      "21. August - 20. September",
                           "21. September - 20. October", "21. October - 20. November", "21. November - 20. December"};
    for (int m = 0; m < 12; ++m) {
        // Index m is month m + 1, so 21 March, index 3, is month 4, which wmcal starts at the
        // equinox. The object names continue after the four outputs, from RadioButton5 to
        // RadioButton16.
        monthRadios[m] = named(new QRadioButton(QString::fromLatin1(dates[m])),
                               QStringLiteral("RadioButton%1").arg(m + 5).toLatin1().constData());
        monthList->addWidget(monthRadios[m]);
    }
    monthRadios[0]->setChecked(true);
    columns->addWidget(months);
    // Checked last, because toggled runs enablebykind, which uses the edits, labels, list and
    // month box; they must exist by then.
    RadioButton3->setChecked(true);
    enablebykind();
    return page;
}

void TinsolationForm::enablebykind()
{
    const bool truelong = RadioButton1->isChecked(), meanlong = RadioButton2->isChecked();
    longEdit->setEnabled(truelong);
    longLabel->setEnabled(truelong);
    meanlongEdit->setEnabled(meanlong);
    meanlongLabel->setEnabled(meanlong);
    ListBox1->setEnabled(meanlong);
    monthGroup->setEnabled(RadioButton3->isChecked());
}

void TinsolationForm::execute()
{
    // Only the start time is put back to its default here; the other inputs keep what they hold.
    startEdit->setText(QStringLiteral("-2"));
    show();
}

bool TinsolationForm::readsettings(insolation::Settings &s) const
{
    using insolation::Output;
    // The order decides which message appears when several edits are bad. On false, s may be
    // partly filled and is not to be used.
    if (!insolationnumber(stepEdit, s.step, "Invalid numerical value for step size") ||
        !insolationnumber(startEdit, s.start, "Invalid numerical value for start time") ||
        !insolationnumber(endEdit, s.end, "Invalid numerical value for end time"))
        return false;
    const QRadioButton *kinds[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    // The buttons stand in the order of Output, whose values begin at 1: the third button, k = 2,
    // gives 3, Month.
    for (int k = 0; k < 4; ++k)
        if (kinds[k]->isChecked())
            s.kind = Output(k + 1);
    // The global annual mean depends on eccentricity alone, so a latitude edit without a valid
    // number does not stop it.
    if (s.kind == Output::Annual)
        return true;
    if (!insolationnumber(latEdit, s.latitude, "Invalid numerical value for latitude"))
        return false;
    if (s.kind == Output::TrueLongitude || s.kind == Output::MeanLongitude)
        return insolationnumber(s.kind == Output::TrueLongitude ? longEdit : meanlongEdit, s.longitude,
                                "Invalid numerical value for longitude");
    for (int m = 0; m < 12; ++m)
        if (monthRadios[m]->isChecked())
            s.month = m + 1;
    return true;
}

void TinsolationForm::computeButtonClick()
{
    if (computing)
        return;
    insolation::Settings s;
    if (!readsettings(s))
        return;
    const QString refused = insolation::refusal(s);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return;
    }
    // Set before processEvents, which can deliver another click on the button; that click then
    // returns at the test above.
    computing = true;
    statusLabel->setText(QStringLiteral("Reading file"));
    QApplication::processEvents();
    const insolation::Result r = insolation::compute(s, insolationfilename, records_);
    if (!r.message.isEmpty()) {
        platform::showError(r.message);
    } else {
        // The rows are complete even when a month mean did not converge, so the table is still
        // filled after the message.
        if (r.toomanysteps)
            platform::showError(QStringLiteral("Too many steps"));
        fillgrid(r);
    }
    statusLabel->setText(QStringLiteral("Done"));
    computing = false;
}

void TinsolationForm::fillgrid(const insolation::Result &r)
{
    // Index 0 of kyr and w is unused, so n is the size less 1, and row 0 of the grid is the
    // heading. The default range, -2 to 0 myr at 1000 years, gives n = 2001 and 2002 grid rows.
    const int n = int(r.kyr.size()) - 1;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(2, n + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("kyr"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("W/m2"));
    for (int i = 1; i <= n; ++i) {
        TMSFMXGrid1->setcell(0, i, numfmt::floattostr(r.kyr[i]));
        TMSFMXGrid1->setcell(1, i, numfmt::gen(r.w[i], 6));
    }
    TMSFMXGrid1->endupdate();
}
