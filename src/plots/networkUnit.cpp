#include "plots/networkUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/networklayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

TnetworkForm::TnetworkForm(QWidget *owner) : TplotForm(owner, 424, 450, QStringLiteral("network.html"))
{
    setObjectName(QStringLiteral("networkForm"));
    setWindowTitle(QStringLiteral("Network plot"));
    Panel2->setFixedWidth(216);
    Label19 = addlabel("Label19", QStringLiteral("Similarity index"));
    corrCombo = addoption(new QComboBox);
    corrCombo->setObjectName(QStringLiteral("corrCombo"));
    fillsimindexcombo(*corrCombo, simindexlist::master);
    Label1 = addlabel("Label1", QStringLiteral("Algorithm"));
    algoCombo = addoption(new QComboBox);
    algoCombo->setObjectName(QStringLiteral("algoCombo"));
    algoCombo->addItems({QStringLiteral("Circular"), QStringLiteral("Fruchterman-Reingold")});
    Label2 = addlabel("Label2", QStringLiteral("Edge cutoff (%):"));
    cutoffEdit = addoption(new QLineEdit(QStringLiteral("50")));
    cutoffEdit->setObjectName(QStringLiteral("cutoffEdit"));
    cutofftext = cutoffEdit->text();
    redrawButton = addoption(new QPushButton(QStringLiteral("Redraw")));
    redrawButton->setObjectName(QStringLiteral("redrawButton"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Row labels"));
    scalenodesCheck = addcheck("scalenodesCheck", QStringLiteral("Scale nodes by no. edges"), true);
    edgelengthCheck = addcheck("edgelengthCheck", QStringLiteral("Scale edges by similarity"), true);
    resize(640, 490);

    connect(corrCombo, &QComboBox::currentIndexChanged, this, &TnetworkForm::recomputeandplot);
    connect(algoCombo, &QComboBox::currentIndexChanged, this, &TnetworkForm::recomputeandplot);
    connect(redrawButton, &QPushButton::clicked, this, &TnetworkForm::recomputeandplot);
    // Enter or leaving the edit takes a changed cutoff.
    connect(cutoffEdit, &QLineEdit::editingFinished, this, [this] {
        if (cutoffEdit->text() != cutofftext)
            cutoffEditChange();
    });
}

void TnetworkForm::execute()
{
    // A window run again keeps its graph and what was set for it; refused
    // data take the graph with them, so that nothing re-plots without data.
    if (!takearray(false)) {
        restart();
        return;
    }
    cutoff = 50;
    cutoffEdit->setText(QStringLiteral("50"));
    cutofftext = cutoffEdit->text();
    processing = false;
    if (arr->numrows < 2 || arr->numcolumns < 2) {
        platform::showError(QStringLiteral("At least 2 rows and 2 columns required"));
        restart();
        return;
    }
    recompute();
    showplot();
}

void TnetworkForm::cutoffEditChange()
{
    cutofftext = cutoffEdit->text();
    double value;
    if (!numfmt::parse(cutofftext, value)) {
        platform::showError(QStringLiteral("Invalid value for cutoff"));
        return;
    }
    cutoff = value;
    recomputeandplot();
}

void TnetworkForm::recomputeandplot()
{
    if (!arr)
        return;
    recompute();
    replot();
}

bool TnetworkForm::circular() const { return algoCombo->currentIndex() == 0; }

void TnetworkForm::recompute()
{
    if (processing)
        return;
    processing = true;
    M = arr->numrows;
    N = arr->numcolumns;
    const simindex index = simindexat(simindexlist::master, corrCombo->currentIndex());
    // A failed index has shown its message; the network then has no edges.
    haveedges = networksimilarities(index, arr->arr, M, N, arr->datatypes, carr);
    if (haveedges)
        countedges(carr, M, cutoff, cardinality, maxcard);
    else {
        cardinality.assign(M + 1, 0);
        maxcard = 1;
    }
    if (circular())
        circularlayout(M, Vposx, Vposy);
    else {
        // A new random start at every layout.
        QRandomGenerator *random = QRandomGenerator::global();
        Vposx.assign(M + 1, 0);
        Vposy.assign(M + 1, 0);
        for (int i = 1; i <= M; ++i) {
            Vposx[i] = random->generateDouble() - 0.5;
            Vposy[i] = random->generateDouble() - 0.5;
        }
        forcelayout(haveedges ? networkedges(carr, M, cutoff) : std::vector<std::pair<int, int>>(), M, Vposx, Vposy);
    }
    processing = false;
}

void TnetworkForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = false;
        grc->filledpoly = true;
    }
    grsetscale(grc);
    const bool scaled = scalenodesCheck->isChecked();
    for (int i = 1; i <= M; ++i)
        addbubble(grc, Vposx[i], Vposy[i], noderadius(circular(), scaled, cardinality[i], maxcard, M),
                  arr->rowcolors[i], 0, false, 0);
    if (labelsCheck->isChecked())
        for (int i = 1; i <= M; ++i)
            addtext(grc, Vposx[i] + 0.05, Vposy[i], 2, arr->rowcolors[i], arr->rownames.value(i - 1), true);
    if (haveedges)
        for (const auto &[i, j] : networkedges(carr, M, cutoff))
            addline(grc, Vposx[i], Vposy[i], Vposx[j], Vposy[j], 0, colors::Black, TStrokeDash::Solid,
                    edgewidth(carr[i][j], cutoff, edgelengthCheck->isChecked()));
    grsetviewport(grc, -1.1, 1.1, -1.1, 1.1);
    endplot();
}
