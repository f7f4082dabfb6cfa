#pragma once
// Multivariate > Clustering > "Parsimony (cladistic)": the most parsimonious
// trees of a table of discrete characters (rows taxa, taxon 1 the outgroup),
// searched exhaustively, by branch and bound or heuristically, with the
// bootstrap over characters. Tabs "Search", "Trees" (cladogram or phylogram
// with branch lengths, bootstrap values and the states of one character),
// "Consensus" (strict or majority) and "Lengths" (the lengths of all trees of
// an exhaustive search). A computation runs in the window's background task
// with Compute, Close and the option controls locked.

#include "analysis/testframe.h"
#include "distance/parsimony.h"
#include "numlib/random.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TgraphPanel;

class TparsimonyForm : public TtestForm {
    Q_OBJECT
public:
    explicit TparsimonyForm(QWidget *owner = nullptr);

    void execute();
    void computeButtonClick();
    void updatealgo();
    void treeplot();
    void ctreeplot();
    void plotlengths();
    void savenexusButtonClick();

    QRadioButton *exhaustiveRadio = nullptr, *branchboundRadio = nullptr, *nniRadio = nullptr,
                 *sprRadio = nullptr, *tbrRadio = nullptr, *unorderedRadio = nullptr, *orderedRadio = nullptr,
                 *strictRadio = nullptr, *majorityRadio = nullptr;
    QLineEdit *bootEdit = nullptr, *bremerEdit = nullptr, *reorderEdit = nullptr, *seedEdit = nullptr;
    QPushButton *computeButton = nullptr, *savenexusButton = nullptr;
    QLabel *evaLabel = nullptr, *sLabel = nullptr, *nsLabel = nullptr, *bootLabel = nullptr, *nmptLabel = nullptr,
           *lengthLabel = nullptr, *ensembleCILabel = nullptr, *ensembleRILabel = nullptr, *ciLabel = nullptr,
           *riLabel = nullptr;
    QSpinBox *treeSpin = nullptr;
    QCheckBox *branchCheck = nullptr, *phyloCheck = nullptr;
    QComboBox *charCombo = nullptr;
    TgraphPanel *treePanel = nullptr, *consensusPanel = nullptr, *lengthsPanel = nullptr;

private:
    struct Outcome {
        parsimony::Searchresult result;
        parsimony::Bootcounts boot;
        TarrayI order;
        QString refusal;
    };
    QWidget *buildsearchtab();
    void buildtreetab();
    bool readsettings(parsimony::Searchsettings &s, uint32_t &seed);
    void finish(Outcome outcome, const parsimony::Searchsettings &s);
    parsimony::Searchhooks hooks();
    void plotcladogram(const parsimony::Ptree &t, const parsimony::Treemeasures &m);
    void plotphylo(const parsimony::Ptree &t, const parsimony::Treemeasures &m, int k, double ypos);
    void plotchars(const parsimony::Ptree &t, const parsimony::Treemeasures &m, int i);
    QString rowname(int taxon) const;
    TAlphaColor rowcolor(int taxon) const;

    TmyarrayP orgarr;
    parsimony::Coding coding;
    std::vector<parsimony::Ptree> forest;
    parsimony::Bootcounts bootcounts;
    std::vector<double> lengthcounts;
    std::vector<double> xpos, ypos; // of the shown tree's nodes
    int numbootrep = 0;
    bool ordered = false, searched = false, havehisto = false;
    int clevel = 1;
};
