/*
 * Takes the selected table, has seriate reorder it on the window's task and shows the ordered
 * table with its criterion. Control runs from execute, which checks and stores the table, through
 * compute, which starts the task, to showresult, which keeps the answer and refreshes the grid and
 * labels. Switching the constraint enters the same path at compute with the stored table. The
 * grid, the Monte Carlo labels and the SVG text are made from result_, so it is replaced before
 * they are refreshed.
 */
#include "ordination/seriationUnit.h"

#include "numlib/random.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "platform/textfile.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace seriationform {

// Opaque black and opaque white; fillgrid picks between them by testing whether the ordered value
// is above 0, so a count of 7 looks the same as a count of 1.
constexpr TAlphaColor Presence = 0xFF000000u, Absence = 0xFFFFFFFFu;

} // namespace seriationform

using namespace seriationform;

TseriationForm::TseriationForm(QWidget *owner) : TtestForm(owner, QStringLiteral("seriation.html"), 150)
{
    setObjectName(QStringLiteral("seriationForm"));
    setWindowTitle(QStringLiteral("Seriation"));
    seriGrid = named(new platform::ResultGrid, "seriGrid");
    setview(seriGrid);

    auto *constraints = addoption(radioGroup(QStringLiteral("Constraints"),
                                             {{"constrainedRadio", QStringLiteral("Constrained")},
                                              {"unconstrainedRadio", QStringLiteral("Unconstrained")}}));
    constrainedRadio = constraints->findChild<QRadioButton *>(QStringLiteral("constrainedRadio"));
    unconstrainedRadio = constraints->findChild<QRadioButton *>(QStringLiteral("unconstrainedRadio"));
    // Changing the choice toggles both buttons, one off and one on. Testing checked lets the
    // button switched on start the computation and ignores the other, giving one request per
    // change.
    for (QRadioButton *r : {constrainedRadio, unconstrainedRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                compute();
        });

    auto *values = addoption(new QWidget);
    auto *form = new QFormLayout(values);
    form->setContentsMargins(0, 0, 0, 0);
    // Adds a captioned row and returns the label for the value; the caption stays reachable
    // through the form's labelForField, which the Monte Carlo block below relies on.
    auto value = [form](const QString &caption, const char *name) {
        auto *label = named(new QLabel, name);
        form->addRow(new QLabel(caption), label);
        return label;
    };
    critLabel = value(QStringLiteral("Criterion:"), "critLabel");
    auto *heading = new QLabel(QStringLiteral("Monte Carlo:"));
    form->addRow(heading);
    meanLabel = value(QStringLiteral("Mean:"), "meanLabel");
    stdLabel = value(QStringLiteral("StdDev:"), "stdLabel");
    zLabel = value(QStringLiteral("Z:"), "zLabel");
    pLabel = value(QStringLiteral("p(random):"), "pLabel");
    // The heading fills a row of its own, so it goes in directly, while the four statistics go in
    // with their captions. Hiding the values alone would leave the captions standing.
    montecarloblock_ = {heading};
    for (QLabel *l : {meanLabel, stdLabel, zLabel, pLabel})
        montecarloblock_.insert(montecarloblock_.end(), {form->labelForField(l), l});

    saveButton = addoption(named(new QPushButton(QStringLiteral("Save as SVG")), "saveButton"));
    connect(saveButton, &QPushButton::clicked, this, &TseriationForm::saveButtonClick);
    task.lock({constrainedRadio, unconstrainedRadio, saveButton});
    resize(560, 420);
}

// A refused selection keeps the previous one and its results.
void TseriationForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    // The checks work on the local table, so returning from here leaves data_ and the shown
    // results untouched.
    if (taken->numrows < 2 || taken->numcolumns < 2) {
        platform::showError(QStringLiteral("At least 2 rows and 2 columns required"));
        return;
    }
    if (const QString negative = negativecountsrefusal(*taken); !negative.isEmpty()) {
        platform::showError(negative);
        return;
    }
    // Missing cells count as absences. They are replaced while the table is still writable, before
    // it becomes const below; rows and columns count from 1.
    for (int i = 1; i <= taken->numrows; ++i)
        for (int j = 1; j <= taken->numcolumns; ++j)
            if (ismissing(taken->arr[i][j]))
                taken->arr[i][j] = 0;
    // The table is read-only from here on, so the task can share it without a copy. A run holding
    // the earlier pointer keeps that table alive when a new selection replaces it.
    data_ = std::shared_ptr<const Tmyarray>(std::move(taken));
    show();
    compute();
}

// A thousand rows take seconds: the ordering and its random tables run on
// the window's task, which draws from the run-time generator.
void TseriationForm::compute()
{
    // With no table yet, as when a radio button is switched before the first selection, there is
    // nothing to order.
    if (!data_ || task.busy())
        return;
    // The constraint is read from the button here, before the task starts, and captured by value
    // with the table's pointer. The worker therefore touches no widgets; showresult receives its
    // return value.
    task.start(
        [data = data_, constrained = constrainedRadio->isChecked()] {
            return seriate(data->arr, data->numrows, data->numcolumns, data->rownames, data->colnames, constrained,
                           runtimegenerator());
        },
        [this](Seriationresult r) { showresult(std::move(r)); });
}

void TseriationForm::showresult(Seriationresult r)
{
    // Stored first because fillgrid and showmontecarlo read result_ and take no argument.
    result_ = std::move(r);
    fillgrid();
    critLabel->setText(numfmt::result(result_.crit, 6));
    showmontecarlo();
}

void TseriationForm::fillgrid()
{
    const Seriationresult &r = result_;
    platform::ResultGrid &g = *seriGrid;
    g.beginupdate();
    // Grid cells are addressed column first and serdata row first, so serdata[2][3] lands in cell
    // (3, 2). Row 0 and column 0 hold the names, hence the extra one in both sizes.
    g.setsize(r.N + 1, r.M + 1);
    g.setcell(0, 0, QString());
    g.setcolwidth(0, 64);
    for (int j = 1; j <= r.N; ++j) {
        g.setcolwidth(j, 20);
        // The name lists count from 0 and the table from 1; value gives an empty header where a
        // name is absent.
        g.setcell(j, 0, r.colnames.value(j - 1));
    }
    for (int i = 1; i <= r.M; ++i) {
        g.setcell(0, i, r.rownames.value(i - 1));
        for (int j = 1; j <= r.N; ++j) {
            g.setcell(j, i, QString::number(r.serdata[i][j]));
            g.setswatch(j, i, r.serdata[i][j] > 0 ? Presence : Absence);
        }
    }
    g.endupdate();
    g.setturnedheader(64);
}

void TseriationForm::showmontecarlo()
{
    const Seriationresult &r = result_;
    // Visibility follows the result shown and not the radio buttons, so the block matches the
    // table on screen even after the choice has changed.
    for (QWidget *w : montecarloblock_)
        w->setVisible(r.montecarlo);
    if (!r.montecarlo)
        return;
    meanLabel->setText(numfmt::result(r.mean, 6));
    stdLabel->setText(numfmt::result(r.sd, 6));
    zLabel->setText(numfmt::result(r.z, 6));
    pLabel->setText(numfmt::result(r.p, 6));
}

void TseriationForm::saveButtonClick()
{
    if (!data_)
        return;
    platform::FileRequest request;
    request.caption = QStringLiteral("Save as SVG");
    request.filters = {QStringLiteral("SVG (*.svg)")};
    request.defaultSuffix = QStringLiteral("svg");
    const QString name = platform::ui().saveFileName(request);
    // An empty name means that the file dialog was cancelled, which is no error.
    if (name.isEmpty())
        return;
    QString error;
    // Tells a file that could not be opened, reported with a fixed text, from a failure after
    // opening, reported with the writer's own text.
    bool opened = false;
    if (!platform::writeTextFile(name, seriationsvg(result_), platform::TextEncoding::Utf8, &error, &opened))
        platform::showError(opened ? error : QStringLiteral("Could not open file"));
}
