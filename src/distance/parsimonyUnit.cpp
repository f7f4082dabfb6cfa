/*
 * Runs a parsimony analysis from a tabbed window and draws its results. Loading a table codes its
 * characters and clears the old results; a click on Compute then reads the settings and hands a
 * private copy of the coding to a background search. When that ends, the kept trees, bootstrap
 * counts and length counts are stored in the form, and the tree, consensus and histogram plots are
 * drawn from them. The plots can be redrawn from this stored state without a new search, so the
 * coding, the forest and the run's settings must belong together. Taxa and characters are numbered
 * from 1 throughout.
 */
#include "distance/parsimonyUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/textfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace parsimonyform {

using namespace parsimony;

// Colours hold alpha in the top byte, then red, green and blue.
constexpr TAlphaColor blue = 0xFF0000FFu;
constexpr TAlphaColor black = 0xFF000000u;
constexpr TAlphaColor red = 0xFFFF0000u;

// NaN is how measuretree and characterindices report an index that has no value.
QString index4(double v) { return std::isnan(v) ? QStringLiteral("NA") : numfmt::result(v, 4); }

// A whole number of at least 0 typed into edit, or false.
bool readcount(const QLineEdit *edit, int &n) { return platform::toInteger(edit->text(), n) && n >= 0; }

} // namespace parsimonyform

using namespace parsimonyform;

TparsimonyForm::TparsimonyForm(QWidget *owner) : TtestForm(owner, QStringLiteral("parsimony.html"))
{
    setObjectName(QStringLiteral("parsimonyForm"));
    setWindowTitle(QStringLiteral("Parsimony (cladistic)"));
    addtab(buildsearchtab(), QStringLiteral("Search"));
    buildtreetab();
    consensusPanel = ordplot::graphtab(this, "TabItemConsensus", "PaintBox2", "graphsetButton2");
    QGroupBox *group = radioGroup(QStringLiteral("Consensus"),
                                  {{"strictRadio", QStringLiteral("Strict")}, {"majorityRadio", QStringLiteral("Majority")}});
    strictRadio = group->findChild<QRadioButton *>(QStringLiteral("strictRadio"));
    majorityRadio = group->findChild<QRadioButton *>(QStringLiteral("majorityRadio"));
    consensusPanel->addoption(group);
    addtab(consensusPanel, QStringLiteral("Consensus"));
    lengthsPanel = ordplot::graphtab(this, "TabItemLengths", "PaintBox3", "graphsetButton3");
    addtab(lengthsPanel, QStringLiteral("Lengths"));
    // toggled also fires on the button being switched off, so testing on draws the consensus once
    // per change instead of twice. Before a search has given trees, ctreeplot returns at once.
    connect(strictRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ctreeplot();
    });
    connect(majorityRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ctreeplot();
    });
    // This list must come after both build functions and the consensus radio lookup, because they
    // set the pointers it holds.
    task.lock({computeButton, exhaustiveRadio, branchboundRadio, nniRadio, sprRadio, tbrRadio, unorderedRadio,
               orderedRadio, bootEdit, bremerEdit, reorderEdit, seedEdit, treeSpin, branchCheck, phyloCheck,
               charCombo, savenexusButton, strictRadio, majorityRadio});
    resize(640, 460);
}

QWidget *TparsimonyForm::buildsearchtab()
{
    auto *page = named(new QWidget, "TabItemSearch");
    auto *row = new QHBoxLayout(page);
    QGroupBox *algorithm = radioGroup(QStringLiteral("Algorithm"), {{"exhaustiveRadio", QStringLiteral("Exhaustive")},
                                                                    {"branchboundRadio", QStringLiteral("Branch and bound")},
                                                                    {"nniRadio", QStringLiteral("Heuristic, NNI")},
                                                                    {"sprRadio", QStringLiteral("Heuristic, SPR")},
                                                                    {"tbrRadio", QStringLiteral("Heuristic, TBR")}});
    // findChild returns null when no child has the name, so the strings used here must match those
    // given to radioGroup exactly.
    const auto radio = [](QGroupBox *g, const char *name) { return g->findChild<QRadioButton *>(QLatin1String(name)); };
    exhaustiveRadio = radio(algorithm, "exhaustiveRadio");
    branchboundRadio = radio(algorithm, "branchboundRadio");
    nniRadio = radio(algorithm, "nniRadio");
    sprRadio = radio(algorithm, "sprRadio");
    tbrRadio = radio(algorithm, "tbrRadio");
    branchboundRadio->setChecked(true);
    QGroupBox *characters = radioGroup(QStringLiteral("Characters"), {{"unorderedRadio", QStringLiteral("Unordered")},
                                                                      {"orderedRadio", QStringLiteral("Ordered")}});
    unorderedRadio = radio(characters, "unorderedRadio");
    orderedRadio = radio(characters, "orderedRadio");
    auto *left = new QVBoxLayout;
    left->addWidget(algorithm);
    left->addWidget(characters);
    left->addStretch();
    row->addLayout(left);

    auto *middle = new QVBoxLayout;
    const auto edit = [middle](const QString &caption, const char *name, const QString &text) {
        auto *label = new QLabel(caption);
        middle->addWidget(label);
        auto *e = named(new QLineEdit(text), name);
        middle->addWidget(e);
        return std::pair(label, e);
    };
    bootEdit = edit(QStringLiteral("Bootstrap replicates:"), "bootEdit", QStringLiteral("0")).second;
    bremerEdit = edit(QStringLiteral("Longest tree kept:"), "bremerEdit", QStringLiteral("0")).second;
    auto [reorderLabel, reorder] = edit(QStringLiteral("No. of reorderings:"), "reorderEdit", QStringLiteral("9"));
    auto [seedLabel, seed] = edit(QStringLiteral("Random seed:"), "seedEdit", QStringLiteral("0"));
    reorderEdit = reorder;
    seedEdit = seed;
    // Each edit carries its label as a property, which lets updatealgo grey out the caption
    // together with the field without a separate member for it.
    reorderEdit->setProperty("caption", QVariant::fromValue<QObject *>(reorderLabel));
    seedEdit->setProperty("caption", QVariant::fromValue<QObject *>(seedLabel));
    computeButton = named(new QPushButton(QStringLiteral("Compute")), "computeButton");
    middle->addWidget(computeButton);
    middle->addStretch();
    row->addLayout(middle);

    auto *output = new QGroupBox(QStringLiteral("Output"));
    auto *column = new QVBoxLayout(output);
    const auto out = [column](const QString &caption, const char *name) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(caption));
        auto *label = named(new QLabel(QStringLiteral("0")), name);
        line->addWidget(label);
        column->addLayout(line);
        return label;
    };
    evaLabel = out(QStringLiteral("Trees evaluated:"), "evaLabel");
    sLabel = out(QStringLiteral("Shortest tree:"), "sLabel");
    nsLabel = out(QStringLiteral("# trees stored:"), "nsLabel");
    bootLabel = out(QStringLiteral("Bootstrap replicates:"), "bootLabel");
    column->addStretch();
    row->addWidget(output);

    // Connected only after the edits exist: updatealgo uses reorderEdit and seedEdit, which were
    // still unset when branchboundRadio was checked above.
    for (QRadioButton *r : {exhaustiveRadio, branchboundRadio, nniRadio, sprRadio, tbrRadio})
        connect(r, &QRadioButton::toggled, this, &TparsimonyForm::updatealgo);
    connect(computeButton, &QPushButton::clicked, this, &TparsimonyForm::computeButtonClick);
    return page;
}

void TparsimonyForm::buildtreetab()
{
    treePanel = ordplot::graphtab(this, "TabItemTrees", "PaintBox1", "graphsetButton");
    TgraphPanel &p = *treePanel;
    // Adds a caption and an empty value label, and returns the value label so that the plot code
    // can fill it later.
    const auto pair = [&p](const QString &caption, const char *name) {
        p.addoption(new QLabel(caption));
        return p.addoption(named(new QLabel, name));
    };
    nmptLabel = pair(QStringLiteral("Number of trees:"), "nmptLabel");
    p.addoption(new QLabel(QStringLiteral("View tree no.:")));
    treeSpin = p.addoption(named(new QSpinBox, "treeSpin"));
    // The range stays at the single value 1 until finish widens it to the number of kept trees.
    treeSpin->setRange(1, 1);
    lengthLabel = pair(QStringLiteral("Tree length:"), "lengthLabel");
    ensembleCILabel = pair(QStringLiteral("Ensemble CI:"), "ensembleCILabel");
    ensembleRILabel = pair(QStringLiteral("Ensemble RI:"), "ensembleRILabel");
    branchCheck = p.addoption(named(new QCheckBox(QStringLiteral("Branch lengths")), "branchCheck"));
    phyloCheck = p.addoption(named(new QCheckBox(QStringLiteral("Phylogram")), "phyloCheck"));
    p.addoption(new QLabel(QStringLiteral("Character:")));
    charCombo = p.addoption(named(new QComboBox, "charCombo"));
    charCombo->addItem(QStringLiteral("None"));
    ciLabel = pair(QStringLiteral("Consistency index:"), "ciLabel");
    riLabel = pair(QStringLiteral("Retention index:"), "riLabel");
    savenexusButton = p.addoption(named(new QPushButton(QStringLiteral("Save as Nexus file")), "savenexusButton"));
    addtab(treePanel, QStringLiteral("Trees"));
    connect(treeSpin, &QSpinBox::valueChanged, this, &TparsimonyForm::treeplot);
    connect(branchCheck, &QCheckBox::toggled, this, &TparsimonyForm::treeplot);
    connect(phyloCheck, &QCheckBox::toggled, this, &TparsimonyForm::treeplot);
    // With only "None" in the list there is no character to show, so a change of index then needs
    // no redraw.
    connect(charCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (charCombo->count() > 1)
            treeplot();
    });
    connect(savenexusButton, &QPushButton::clicked, this, &TparsimonyForm::savenexusButtonClick);
}

// A repeated execute whose checks fail keeps the previous selection and results.
void TparsimonyForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    const int M = taken->numrows;
    QString error;
    if (M < 4)
        error = QStringLiteral("At least four rows (taxa) required");
    else if (M > maxtaxa)
        error = QStringLiteral("Too many taxa (max 250)");
    // The new coding stays in a local until the checks have passed, which is what leaves the
    // previous table usable after a failure. The result of codecharacters is not tested; a
    // non-empty error decides.
    Coding coded;
    if (error.isEmpty())
        codecharacters(taken->arr, M, taken->numcolumns, coded, error);
    if (!error.isEmpty()) {
        platform::showError(error);
        return;
    }
    orgarr = std::move(taken);
    coding = std::move(coded);
    // The old trees refer to the old table's taxa and must go with it. An empty forest also makes
    // treeplot and ctreeplot return early until the next search.
    forest.clear();
    bootcounts.clear();
    searched = havehisto = false;
    for (QLabel *l : {evaLabel, nsLabel, sLabel, nmptLabel, bootLabel})
        l->setText(QStringLiteral("0"));
    // Signals are blocked so that emptying and refilling the list does not call treeplot for
    // passing selections. "None" takes index 0, so the index of every other entry equals its
    // character number: the second column is entry 2.
    charCombo->blockSignals(true);
    charCombo->clear();
    charCombo->addItem(QStringLiteral("None"));
    charCombo->addItems(orgarr->colnames.mid(0, orgarr->numcolumns));
    charCombo->setCurrentIndex(0);
    charCombo->blockSignals(false);
    // The suggested algorithm gets cheaper as the taxa grow: 10 taxa give the exhaustive search,
    // 13 branch and bound, 40 SPR and 41 NNI. The user can still pick another one, which
    // readsettings checks against the number of taxa.
    QRadioButton *choice = M <= 10 ? exhaustiveRadio : M <= 13 ? branchboundRadio : M <= 40 ? sprRadio : nniRadio;
    choice->setChecked(true);
    // Called directly because setChecked emits nothing when the chosen button was already on.
    updatealgo();
    show();
}

// Reorderings and the random seed are open for editing only with the three heuristic algorithms.
// This affects the fields alone: a disabled field keeps its text, and readsettings still reads the
// seed from it.
void TparsimonyForm::updatealgo()
{
    const bool heuristic = nniRadio->isChecked() || sprRadio->isChecked() || tbrRadio->isChecked();
    for (QLineEdit *e : {reorderEdit, seedEdit}) {
        e->setEnabled(heuristic);
        if (auto *caption = qobject_cast<QWidget *>(e->property("caption").value<QObject *>()))
            caption->setEnabled(heuristic);
    }
}

// Fills s and seed from the controls. An unreadable number is reported and replaced by 0, and the
// run goes on: "abc" as replicates shows a message and then searches without a bootstrap. False,
// which stops the run, comes only from an exhaustive search with replicates or from a refusal for
// the number of taxa.
bool TparsimonyForm::readsettings(Searchsettings &s, uint32_t &seed)
{
    s.algorithm = exhaustiveRadio->isChecked()    ? Algorithm::exhaustive
                  : branchboundRadio->isChecked() ? Algorithm::branchbound
                  : nniRadio->isChecked()         ? Algorithm::nni
                  : sprRadio->isChecked()         ? Algorithm::spr
                                                  : Algorithm::tbr;
    s.ordered = orderedRadio->isChecked();
    if (!readcount(bootEdit, s.bootreps)) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        s.bootreps = 0;
    }
    if (s.algorithm == Algorithm::exhaustive && s.bootreps > 0) {
        platform::showError(QStringLiteral("Exhaustive bootstrap is a bad idea."));
        return false;
    }
    int value = 0;
    // Read for every algorithm, since the generator it seeds also resamples the characters in a
    // bootstrap, whatever search is used.
    if (!readcount(seedEdit, value)) {
        platform::showError(QStringLiteral("Invalid random seed"));
        value = 0;
    }
    seed = uint32_t(value);
    if (!readcount(bremerEdit, s.bremer)) {
        platform::showError(QStringLiteral("Invalid longest tree value"));
        s.bremer = 0;
    }
    // The exact algorithms leave reorderings at its default without reading the field, so a bad
    // entry there raises no message for them. A value of 0 still means one addition sequence.
    if (s.algorithm == Algorithm::nni || s.algorithm == Algorithm::spr || s.algorithm == Algorithm::tbr) {
        if (!readcount(reorderEdit, s.reorderings)) {
            platform::showError(QStringLiteral("Invalid numerical value"));
            s.reorderings = 0;
        }
    }
    // The limit is tested against the taxa of the coded table, so execute must have stored the
    // coding before this runs.
    const QString refusal = searchrefusal(s.algorithm, coding.M);
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return false;
    }
    return true;
}

// Label updates from the running search, queued to the GUI thread. Each
// hook holds its label by a guarded pointer, never the window, so a search
// that outlives its window writes nowhere.
Searchhooks TparsimonyForm::hooks()
{
    // The text is composed on the calling thread, and only the label is touched in the queued
    // call. The pointer is tested there too, on the thread that destroys widgets, so the label
    // cannot vanish between the test and setText.
    const auto poster = [](QLabel *label, const char *trail) {
        return [label = QPointer<QLabel>(label), trail](int64_t n) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [label, text = QString::number(n) + QLatin1String(trail)] {
                    if (label)
                        label->setText(text);
                },
                Qt::QueuedConnection);
        };
    };
    Searchhooks h;
    h.evaluated = poster(evaLabel, "  ");
    h.shortest = poster(sLabel, "  ");
    h.stored = poster(nsLabel, "   ");
    h.replicate = poster(bootLabel, "  ");
    h.cancelled = &platform::BackgroundTask::cancelled;
    return h;
}

void TparsimonyForm::computeButtonClick()
{
    // Nothing to search before a table has been taken, and a second run must not start while one
    // is going.
    if (!orgarr || task.busy())
        return;
    Searchsettings s;
    uint32_t seed = 0;
    // Cleared before the settings are read, so a refused run leaves the flag false although the
    // earlier forest and plots remain.
    searched = false;
    if (!readsettings(s, seed))
        return;
    // The search's own generator belongs to the run, not to the window.
    auto random = std::make_shared<RuntimeRandom>();
    // Seeding at every click makes a run repeatable: the same table, settings and seed start from
    // the same generator state and the same addition order.
    random->seed(seed);
    runtimegenerator().seed(seed);
    searched = true;
    // Index 0 is unused. Starting from the identity gives order[1] = 1, the outgroup in first
    // place, as search requires.
    TarrayI order(coding.M + 1);
    for (int i = 0; i <= coding.M; ++i)
        order[i] = i;
    // The run gets its own copy because bootstrap takes the coding by non-const reference and
    // works on resampled characters, while the window's coding is still needed for redrawing.
    auto shared = std::make_shared<Coding>(coding);
    const Searchhooks h = hooks();
    // The work captures no pointer to the window; it returns all it produced in an Outcome, and
    // the form's members are changed only in finish.
    task.start(
        [shared, s, order, h, random]() mutable {
            Outcome o;
            // The bootstrap comes before the main search and shares its order and generator by
            // reference, so swapping the two calls could change the trees found for a given seed.
            if (s.bootreps > 0)
                o.boot = bootstrap(*shared, s, order, *random, h);
            o.result = search(*shared, s, order, *random, h);
            o.order = order;
            return o;
        },
        [this, s](Outcome o) { finish(std::move(o), s); });
}

// Takes over the results of a run. s is the copy of the settings the run was started with, not the
// present state of the controls.
void TparsimonyForm::finish(Outcome o, const Searchsettings &s)
{
    // Set before the test below, so a cancelled run also shows how many trees it had evaluated.
    evaLabel->setText(QString::number(o.result.numtrees));
    if (o.result.forest.empty() || o.result.cancelled) {
        forest.clear(); // the plots keep showing the previous results
        bootcounts.clear();
        return;
    }
    forest = std::move(o.result.forest);
    bootcounts = std::move(o.boot);
    // The replicate count is stored with the counts because bootval turns them into percentages of
    // it; ordered is kept so that later redraws measure the trees by the criterion they were
    // searched with.
    numbootrep = s.bootreps;
    ordered = s.ordered;
    havehisto = s.algorithm == Algorithm::exhaustive;
    lengthcounts = std::move(o.result.lengthcounts);
    sLabel->setText(QString::number(o.result.shortest) + QStringLiteral("  "));
    nsLabel->setText(QString::number(forest.size()) + QStringLiteral("   "));
    nmptLabel->setText(QString::number(forest.size()));
    // Blocked so that changing the maximum and the value does not draw the tree; the one treeplot
    // call below does it after all results are in place.
    treeSpin->blockSignals(true);
    treeSpin->setMaximum(int(forest.size()));
    treeSpin->setValue(1);
    treeSpin->blockSignals(false);
    // Only the exhaustive search fills lengthcounts, so there is no histogram to draw for the
    // others.
    if (havehisto)
        plotlengths();
    ctreeplot();
    treeplot();
    TabControl1->setCurrentWidget(treePanel);
}

// Taxa count from 1 and the names from 0. An index outside the list, such as that of taxon 0,
// gives an empty string.
QString TparsimonyForm::rowname(int taxon) const { return orgarr->rownames.value(taxon - 1); }
TAlphaColor TparsimonyForm::rowcolor(int taxon) const
{
    // rowcolors is indexed by the taxon number itself, unlike the names, and may be shorter than
    // the table; the remaining rows are black.
    return taxon < int(orgarr->rowcolors.size()) ? orgarr->rowcolors[taxon] : black;
}

namespace parsimonyform {

// Diagonal cladogram layout: leaves at y = 0 numbered from 1, each inner
// node where the line of slope -1 through its first child meets the line of
// slope +1 through its last.
template <class Children>
void diagonallayout(int k, const Children &children, std::vector<double> &x, std::vector<double> &y, int &level)
{
    // Children are placed before their parent, whose position derives from theirs. level is shared
    // by the whole recursion and numbers the leaves in the order they are met; the caller sets it
    // to 1.
    const std::vector<int> kids = children(k);
    if (kids.empty()) {
        x[k] = level++;
        y[k] = 0;
        return;
    }
    for (const int c : kids)
        diagonallayout(c, children, x, y, level);
    // Only the outer children fix the position; any between them are just joined to it. For
    // (1,(2,3)) the inner node lies at x = (2 + 3) / 2 = 2.5, y = (2 - 3) / 2 = -0.5, and the root
    // at x = (1 + 3) / 2 = 2, y = (1 - 3) / 2 = -1. Thus x + y is a node's first leaf position, x
    // - y its last, and inner nodes lie below the leaves.
    const int l = kids.front(), r = kids.back();
    x[k] = ((x[l] + y[l]) + (x[r] - y[r])) / 2;
    y[k] = ((x[l] + y[l]) - (x[r] - y[r])) / 2;
}

std::vector<int> ptreechildren(const Ptree &t, int k)
{
    // The list is empty exactly for a leaf, which is what diagonallayout tests. An inner node is
    // taken to have both children.
    return t.node[k].isleaf() ? std::vector<int>{} : std::vector<int>{t.node[k].left, t.node[k].right};
}

// The root has parent -1 and counts as neither side; the test must precede the lookup of the
// parent.
bool isrightchild(const Ptree &t, int k) { return t.node[k].parent >= 0 && t.node[t.node[k].parent].right == k; }

} // namespace parsimonyform

// Redraws the selected kept tree with its measures. The steps depend on their order: the positions
// are computed first, the tree is drawn from them, and plotchars comes last because it reads the
// xpos and ypos that the chosen layout left behind.
void TparsimonyForm::treeplot()
{
    if (forest.empty())
        return;
    if (treePanel->beginplot([this] { treeplot(); })) {
        grcontextP grc = treePanel->graph();
        grc->axes = false;
        grc->frame = false;
        grc->fixedlabels = true;
        grc->vertfontrotation = 45;
    }
    grcontextP grc = treePanel->graph();
    grsetscale(grc);
    // The spin box counts from 1 and the forest from 0, so value 3 shows forest[2]. The clamp
    // keeps the index inside the forest, which the test above has shown not to be empty.
    const Ptree &t = forest[std::clamp(treeSpin->value(), 1, int(forest.size())) - 1];
    const Treemeasures m = measuretree(coding, t, ordered);
    lengthLabel->setText(QString::number(m.length));
    xpos.assign(t.node.size(), 0);
    ypos.assign(t.node.size(), 0);
    int level = 1;
    // Computed for both styles, but in a phylogram plotphylo overwrites the position of every
    // node.
    diagonallayout(0, [&t](int k) { return ptreechildren(t, k); }, xpos, ypos, level);
    // plotphylo numbers its leaves with this counter, so it must restart at 1 for each drawing.
    clevel = 1;
    if (phyloCheck->isChecked())
        plotphylo(t, m, 0, 0);
    else
        plotcladogram(t, m);
    grautoscale(grc, true, false);
    // Leaves sit at x = 1 to M, so a fixed range of 0 to M + 1 leaves one unit free on either
    // side, whatever the automatic scaling chose.
    grc->xscalestart = 0;
    grc->xscaleend = coding.M + 1;
    grsetscale(grc);
    // Inverts the layout, from leaf position to taxon, so that names can be written from left to
    // right. Leaf positions are whole numbers held as doubles, hence the rounding. The phylogram
    // needs none of this, as plotphylo writes each name at its leaf.
    if (!phyloCheck->isChecked()) {
        std::vector<int> leaves(coding.M + 1, 0);
        for (size_t k = 0; k < t.node.size(); ++k)
            if (t.node[k].isleaf())
                leaves[int(std::lround(xpos[k]))] = t.node[k].taxon;
        for (int label = 1; label <= coding.M; ++label)
            addtoplabel(grc, label, coding.M, 10, rowcolor(leaves[label]), rowname(leaves[label]));
    }
    ensembleCILabel->setText(index4(m.ensembleCI));
    ensembleRILabel->setText(index4(m.ensembleRI));
    // Index 0 is "None"; any other index is the number of the input character.
    const int i = charCombo->currentIndex();
    if (i > 0) {
        plotchars(t, m, i);
        double ci = NaN, ri = NaN;
        characterindices(coding, m, ordered, i, ci, ri);
        ciLabel->setText(index4(ci));
        riLabel->setText(index4(ri));
    } else {
        ciLabel->clear();
        riLabel->clear();
    }
    treePanel->endplot();
}

void TparsimonyForm::plotcladogram(const Ptree &t, const Treemeasures &m)
{
    grcontextP grc = treePanel->graph();
    const std::vector<Taxaset> sets = taxasets(t);
    for (size_t k = 0; k < t.node.size(); ++k) {
        const bool right = isrightchild(t, int(k));
        // The branch from a right child to its parent runs down to the left, so its length is
        // written on the left; a left child is the mirror case. The bootstrap value goes on the
        // other side of the node to keep the two apart. Node 0 has no branch above it and gets
        // neither.
        if (k > 0 && branchCheck->isChecked())
            addtext(grc, xpos[k] + (right ? -0.4 : 0.3), ypos[k] - 0.1, 2, blue, QString::number(m.branchlength[k]),
                    true);
        if (t.node[k].isleaf())
            continue;
        for (const int c : ptreechildren(t, int(k)))
            addline(grc, xpos[k], ypos[k], xpos[c], ypos[c], 1, blue, TStrokeDash::Solid, -1);
        // bootval gives a percentage of numbootrep, so values are written only after a run with
        // replicates.
        if (k > 0 && numbootrep > 0)
            addtext(grc, xpos[k] + (right ? 0.1 : -0.4), ypos[k], 2, black,
                    QString::number(bootval(bootcounts, sets[k], numbootrep)), true);
    }
}

// The phylogram of the subtree of k at height y: heights grow from the root
// (0) by the branch lengths; leaves are numbered from the left by clevel.
void TparsimonyForm::plotphylo(const Ptree &t, const Treemeasures &m, int k, double y)
{
    grcontextP grc = treePanel->graph();
    const Pnode &p = t.node[k];
    // A child's height is its parent's plus its own branch length: a branch of 3 on a parent at
    // height 2 puts the child at 5.
    ypos[k] = y;
    const bool lengths = branchCheck->isChecked();
    if (p.isleaf()) {
        xpos[k] = clevel++;
        // A leaf branch of length 0 has no height to carry a number and stays unlabelled; inner
        // branches show their length even when it is 0.
        if (lengths && m.branchlength[k] > 0)
            addtext(grc, xpos[k] + 0.2, y - m.branchlength[k] / 2.0, 2, blue, QString::number(m.branchlength[k]), true);
        addtextrot(grc, xpos[k], y, 1, 0, rowcolor(p.taxon), rowname(p.taxon));
        return;
    }
    // Both subtrees come before xpos[k], which is the midpoint of their positions, and left comes
    // before right so that clevel counts leaves from left to right.
    plotphylo(t, m, p.left, y + m.branchlength[p.left]);
    plotphylo(t, m, p.right, y + m.branchlength[p.right]);
    xpos[k] = (xpos[p.left] + xpos[p.right]) / 2;
    if (k > 0 && lengths)
        addtext(grc, xpos[k] + 0.2, y - m.branchlength[k] / 2.0, 2, blue, QString::number(m.branchlength[k]), true);
    // A bar at the node's own height spans the two children, and from it a vertical rises above
    // each child's position by that child's branch length, ending at the height the recursion gave
    // the child.
    addline(grc, xpos[p.left], y, xpos[p.right], y, 1, blue, TStrokeDash::Solid, -1);
    for (const int c : {int(p.left), int(p.right)})
        addline(grc, xpos[c], y, xpos[c], y + m.branchlength[c], 1, blue, TStrokeDash::Solid, -1);
    if (k > 0 && numbootrep > 0)
        addtext(grc, xpos[k] - 0.4, y - m.branchlength[k] / 2.0, 2, black,
                QString::number(bootval(bootcounts, taxasets(t)[k], numbootrep)), true);
}

// Writes the states of input character i beside the nodes: at every leaf, but at an inner node
// only where the state differs from its parent's, so those numbers mark changes.
void TparsimonyForm::plotchars(const Ptree &t, const Treemeasures &m, int i)
{
    grcontextP grc = treePanel->graph();
    const int ch = coding.fulltored[i];
    const double leftshift = phyloCheck->isChecked() ? 0.2 : 0.3;
    for (size_t k = 1; k < t.node.size(); ++k) {
        const Pnode &p = t.node[k];
        QString text;
        // An excluded character has no column in redarr and no assigned states, so the leaves show
        // the input cell itself, cut to a whole number, and inner nodes show nothing.
        if (ch < 0) {
            if (!p.isleaf())
                continue;
            const double v = orgarr->arr[p.taxon][i];
            text = ismissing(v) ? QStringLiteral("?") : QString::number(int(std::trunc(v)));
        } else if (!p.isleaf()) {
            // Starting the loop at node 1 makes this lookup valid, since the root has no parent.
            if (m.state[k][ch] == m.state[p.parent][ch])
                continue;
            text = QString::number(m.state[k][ch]);
        } else {
            // A leaf shows its coded state rather than the one assigned to it. Missing must be
            // tested first, because redarr holds nostate there and would print as a huge number.
            text = m.missing[k][ch] ? QStringLiteral("?") : QString::number(coding.redarr[p.taxon][ch]);
        }
        addtext(grc, xpos[k] + (isrightchild(t, int(k)) ? -0.4 : leftshift), ypos[k], 2, red, text, true);
    }
}

void TparsimonyForm::ctreeplot()
{
    if (forest.empty())
        return;
    if (consensusPanel->beginplot([this] { ctreeplot(); })) {
        grcontextP grc = consensusPanel->graph();
        grc->axes = false;
        grc->frame = false;
        grc->fixedlabels = true;
        grc->vertfontrotation = 45;
    }
    grcontextP grc = consensusPanel->graph();
    grsetscale(grc);
    // Recomputed from the whole forest on each redraw, so the plot follows the radio button
    // without a stored consensus.
    const std::vector<Cnode> c = consensus(forest, majorityRadio->isChecked());
    std::vector<double> x(c.size(), 0), y(c.size(), 0);
    int level = 1;
    // A consensus node may have more than two children; the layout places it by the first and
    // last, and the loop below draws a straight line to each.
    diagonallayout(0, [&c](int k) { return c[k].children; }, x, y, level);
    std::vector<int> leaves(coding.M + 1, 0);
    for (size_t k = 0; k < c.size(); ++k) {
        for (const int child : c[k].children)
            addline(grc, x[k], y[k], x[child], y[child], 1, blue, TStrokeDash::Solid, -1);
        // A consensus node without children is a leaf, and its position from 1 to M is the slot
        // for its label.
        if (c[k].children.empty())
            leaves[int(std::lround(x[k]))] = c[k].taxon;
    }
    grautoscale(grc, true, false);
    grc->xscalestart = 0;
    grc->xscaleend = coding.M + 1;
    grsetscale(grc);
    for (int label = 1; label <= coding.M; ++label)
        addtoplabel(grc, label, coding.M, 10, rowcolor(leaves[label]), rowname(leaves[label]));
    consensusPanel->endplot();
}

void TparsimonyForm::plotlengths()
{
    // Trims the empty lengths at both ends. Starting at 1 drops no bar beside longer ones: if one
    // tree needs no change at all, no character varies and every tree has length 0.
    int first = 1;
    while (first < int(lengthcounts.size()) && lengthcounts[first] == 0)
        ++first;
    int last = int(lengthcounts.size()) - 1;
    while (last > 0 && lengthcounts[last] == 0)
        --last;
    if (first > last) // every tree has length 0: the one bar at 0
        first = last = 0;
    if (lengthsPanel->beginplot([this] { plotlengths(); })) {
        grcontextP grc = lengthsPanel->graph();
        grc->axes = true;
        grc->frame = true;
        grc->xlabeltext = QStringLiteral("Tree length");
        grc->ylabeltext = QStringLiteral("Number of trees");
    }
    grcontextP grc = lengthsPanel->graph();
    grsetscale(grc);
    // The values are 1-based with index 0 unused. Lengths 12 to 20 give an array of 10, with v[1]
    // holding the count for 12 and v[9] that for 20.
    TarrayD v(last - first + 2, 0.0);
    for (int k = 1; k <= last - first + 1; ++k)
        v[k] = lengthcounts[first + k - 1];
    plotseriesbars(grc, v, first, 1, 1, TarrayCol(v.size(), blue), false);
    grautoscale(grc, true, false);
    lengthsPanel->endplot();
}

void TparsimonyForm::savenexusButtonClick()
{
    if (!orgarr)
        return;
    platform::FileRequest request;
    request.caption = QStringLiteral("Save as Nexus file");
    const QString name = platform::ui().saveFileName(request);
    if (name.isEmpty())
        return;
    // Writes the input cells as they were taken, not the coded characters, so excluded columns are
    // in the file too.
    const QString text = nexusfile(orgarr->arr, orgarr->numrows, orgarr->numcolumns, orgarr->rownames, searched, forest);
    QString error;
    bool opened = false;
    // opened tells a file that could not be opened, which gets a fixed message, from a failure
    // after opening, where the text in error is shown.
    if (!platform::writeTextFile(name, text, platform::TextEncoding::Utf8, &error, &opened))
        platform::showError(opened ? error : QStringLiteral("Could not open file"));
}
