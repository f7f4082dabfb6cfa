/*
 * Fills eight result tabs from two samples and six resampling counts. execute checks the selection
 * and the counts, stores the samples, shows the window, writes the Mood result directly and hands
 * the other seven tests to one task. Each Recompute click rereads the counts of its own tab and,
 * through recompute, runs one routine on a copy of the stored samples. Both background paths
 * return plain markup text, which a second callback puts into the views.
 */
#include "univariate/twosampleUnit.h"

#include "numlib/descriptive.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Stands in each view until its first result arrives; a recompute does not put it back, so the old
// result stays readable meanwhile.
const QString computing = QStringLiteral("Computing ...");

// A count typed into an entry: a whole number, at least 1 for a bootstrap
// and at least 0 for a permutation test.
bool readcount(const QLineEdit *edit, bool bootstrap, int &n)
{
    if (!platform::readinteger(edit, n))
        return false;
    // Comes before the storage check, so that one sees only positive counts. There n + 1.0 is a
    // double, so the largest int cannot overflow; the extra element is the unused slot 0 of the
    // replicate array. The default 9999 asks for 10000 doubles, or 80000 bytes.
    if (bootstrap && n < 1) {
        platform::showError(QStringLiteral("The bootstrap N must be at least 1"));
        return false;
    }
    // A bootstrap keeps its replicates for their percentiles.
    if (bootstrap && !platform::storeallowed((n + 1.0) * sizeof(double), QStringLiteral("%1 bootstrap replicates").arg(n)))
        return false;
    if (!bootstrap && n < 0) {
        platform::showError(QStringLiteral("The permutation N must not be negative"));
        return false;
    }
    return true;
}

} // namespace

TtwosampleForm::TtwosampleForm(QWidget *owner) : TtestForm(owner, QStringLiteral("twosample.html"))
{
    setObjectName(QStringLiteral("twosampleForm"));
    setWindowTitle(QStringLiteral("Two-sample tests"));

    // A tab: its result view above a row of options, when it has any.
    auto tab = [this](const char *item, const char *viewName, const QString &caption) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(item));
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *view = new platform::ResultText;
        view->setObjectName(QLatin1String(viewName));
        view->setmarkup(computing);
        // The stretch of 1 gives the view all the height that the fixed options row leaves.
        column->addWidget(view, 1);
        addtab(page, caption);
        return view;
    };
    // Adds the options row below a view made by tab. The cast is unchecked: it relies on the
    // view's parent being the page, whose layout is a QVBoxLayout.
    auto options = [](platform::ResultText *view) {
        auto *panel = new QWidget;
        panel->setFixedHeight(40);
        auto *row = new QHBoxLayout(panel);
        static_cast<QVBoxLayout *>(view->parentWidget()->layout())->addWidget(panel);
        return row;
    };
    auto entry = [](QHBoxLayout *row, const char *labelName, const QString &label, const char *editName,
                    const QString &value) {
        auto *caption = new QLabel(label);
        caption->setObjectName(QLatin1String(labelName));
        row->addWidget(caption);
        auto *edit = new QLineEdit(value);
        edit->setObjectName(QLatin1String(editName));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(80);
        row->addWidget(edit);
        return edit;
    };
    // Must be the last call for a row, because the stretch it adds after the button keeps the
    // controls packed to the left.
    auto button = [](QHBoxLayout *row, const char *name) {
        auto *b = new QPushButton(QStringLiteral("Recompute"));
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        row->addStretch(1);
        return b;
    };
    const QString permN = QStringLiteral("Permutation N:"), bootN = QStringLiteral("Bootstrap N:");

    t_HTMLText = tab("tTabItem", "t_HTMLText", QStringLiteral("t test"));
    QHBoxLayout *row = options(t_HTMLText);
    bootEdit = entry(row, "Label2", bootN, "bootEdit", QStringLiteral("9999"));
    permEdit = entry(row, "Label1", permN, "permEdit", QStringLiteral("9999"));
    computeButton = button(row, "computeButton");

    F_HTMLText = tab("FTabItem", "F_HTMLText", QStringLiteral("F test"));
    row = options(F_HTMLText);
    F_permEdit = entry(row, "Label3", permN, "F_permEdit", QStringLiteral("9999"));
    F_computeButton = button(row, "F_computeButton");

    mann_HTMLText = tab("MWTabItem", "mann_HTMLText", QStringLiteral("Mann-Whitney"));
    row = options(mann_HTMLText);
    mann_permEdit = entry(row, "Label4", permN, "mann_permEdit", QStringLiteral("9999"));
    mann_computeButton = button(row, "mann_computeButton");

    // Takes no resampling count, so it has no options row, and execute writes its text without the
    // task.
    mood_HTMLText = tab("moodTabItem", "mood_HTMLText", QStringLiteral("Mood median"));

    ks_HTMLText = tab("KSTabItem", "ks_HTMLText", QStringLiteral("Kolm-Smirnov"));
    row = options(ks_HTMLText);
    ks_permEdit = entry(row, "Label5", permN, "ks_permEdit", QStringLiteral("999"));
    ks_computeButton = button(row, "ks_computeButton");

    // This test and the next are called with the samples alone, so there is no count to change and
    // no Recompute.
    ad_HTMLText = tab("andersonTabItem", "ad_HTMLText", QStringLiteral("Anderson"));
    es_HTMLText = tab("eppsTabItem", "es_HTMLText", QStringLiteral("Epps-Singleton"));

    cvar_HTMLText = tab("cvarTabItem", "cvar_HTMLText", QStringLiteral("Coeff of variation"));
    row = options(cvar_HTMLText);
    CV_bootEdit = entry(row, "Label6", bootN, "CV_bootEdit", QStringLiteral("999"));
    cvar_computeButton = button(row, "cvar_computeButton");

    // The five buttons share one task, so all are locked together; a new Recompute button has to
    // join this list.
    task.lock({computeButton, F_computeButton, mann_computeButton, ks_computeButton, cvar_computeButton});
    connect(computeButton, &QPushButton::clicked, this, &TtwosampleForm::computeButtonClick);
    connect(F_computeButton, &QPushButton::clicked, this, &TtwosampleForm::F_computeButtonClick);
    connect(mann_computeButton, &QPushButton::clicked, this, &TtwosampleForm::mann_computeButtonClick);
    connect(ks_computeButton, &QPushButton::clicked, this, &TtwosampleForm::ks_computeButtonClick);
    connect(cvar_computeButton, &QPushButton::clicked, this, &TtwosampleForm::cvar_computeButtonClick);
    resize(753, 395);
}

// The && chain stops at the first entry that fails, so the user is not sent through several
// messages at once. The fields after it then keep their old values, and c is usable only when the
// result is true.
bool TtwosampleForm::readcounts(Counts &c) const
{
    return readcount(bootEdit, true, c.boot) && readcount(permEdit, false, c.perm) &&
           readcount(F_permEdit, false, c.Fperm) && readcount(mann_permEdit, false, c.mannperm) &&
           readcount(ks_permEdit, false, c.ksperm) && readcount(CV_bootEdit, true, c.cvboot);
}

// All checks come before samples is assigned and the window shown, so a refused selection or count
// leaves the earlier samples and results as they were.
void TtwosampleForm::execute()
{
    TcolumnsP taken;
    if (!takecolumnsorgroups(taken))
        return;
    if (taken->numcolumns != 2) {
        platform::showError(QStringLiteral("Two columns or groups must be selected"));
        return;
    }
    // References into taken, which therefore has to live until the samples have been built from
    // them.
    const Tcolumn &col1 = taken->columnlist[0], &col2 = taken->columnlist[1];
    if (col1.n < 3 || col2.n < 3) {
        platform::showError(QStringLiteral("At least 3 values required for each sample"));
        return;
    }
    Counts counts;
    if (!readcounts(counts))
        return;
    samples = {col1.name, col2.name, presentvalues(col1.vec), presentvalues(col2.vec)};
    show();
    mood_HTMLText->setmarkup(moodtests(samples));
    // The task works on its own copy, so the sorting in kstests leaves the member samples in their
    // original order. A braced list is evaluated from left to right, which fixes the order in
    // which the tests run.
    task.start(
        [s = samples, counts]() mutable {
            // kstests sorts the samples; the tests after it see them so.
            return std::array<QString, 7>{ttests(s, counts.boot, counts.perm), Ftests(s, counts.Fperm),
                                          manntests(s, counts.mannperm), kstests(s, counts.ksperm),
                                          adtest(s),                     eppstest(s),
                                          cvartests(s, counts.cvboot)};
        },
        [this](const std::array<QString, 7> &texts) {
            // Matches the texts by position: texts[3] comes from kstests and goes to ks_HTMLText.
            // Any change of order must be made in both lists. Widgets are touched here and not in
            // the work function, since Qt allows them only on the GUI thread.
            platform::ResultText *views[] = {t_HTMLText, F_HTMLText, mann_HTMLText, ks_HTMLText,
                                             ad_HTMLText, es_HTMLText, cvar_HTMLText};
            for (size_t i = 0; i < texts.size(); ++i)
                views[i]->setmarkup(texts[i]);
        });
}

template <class Routine> void TtwosampleForm::recompute(platform::ResultText *view, Routine routine)
{
    // Values start at index 1, so a size of 0 or 1 means there is no data yet, while a single
    // value gives size 2.
    if (samples.x1.size() < 2)
        return;
    // The samples and the routine are captured by value because the work outlives the click
    // handler that started it.
    task.start([s = samples, routine]() mutable { return routine(s); },
               [view](const QString &text) { view->setmarkup(text); });
}

void TtwosampleForm::computeButtonClick()
{
    // Left unset, since they are read only after both readcount calls have returned true.
    int boot, perm;
    if (readcount(bootEdit, true, boot) && readcount(permEdit, false, perm))
        recompute(t_HTMLText, [boot, perm](TwoSamples &s) { return ttests(s, boot, perm); });
}

void TtwosampleForm::F_computeButtonClick()
{
    int perm;
    if (readcount(F_permEdit, false, perm))
        recompute(F_HTMLText, [perm](TwoSamples &s) { return Ftests(s, perm); });
}

void TtwosampleForm::mann_computeButtonClick()
{
    int perm;
    if (readcount(mann_permEdit, false, perm))
        recompute(mann_HTMLText, [perm](TwoSamples &s) { return manntests(s, perm); });
}

// kstests sorts the samples it is given, which is why routines receive a modifiable copy rather
// than the member.
void TtwosampleForm::ks_computeButtonClick()
{
    int perm;
    if (readcount(ks_permEdit, false, perm))
        recompute(ks_HTMLText, [perm](TwoSamples &s) { return kstests(s, perm); });
}

// Passes true for the bootstrap rule, so 0 is refused here, whereas the permutation entries accept
// it.
void TtwosampleForm::cvar_computeButtonClick()
{
    int boot;
    if (readcount(CV_bootEdit, true, boot))
        recompute(cvar_HTMLText, [boot](TwoSamples &s) { return cvartests(s, boot); });
}
