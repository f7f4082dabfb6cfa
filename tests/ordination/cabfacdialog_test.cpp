// The CABFAC factor analysis dialog on a table: the question, the factor
// limits, the reconstruction with cross-validation and the saved file.
#include "../table/tabletest.h"
#include "analysis/graphpanel.h"
#include "graph/graphprefUnit.h"
#include "numlib/random.h"
#include "ordination/cabfacUnit.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace cabfacdialog_test {

using namespace tabletest;

namespace {

class CabfacDialog : public testing::Test {
protected:
    void SetUp() override
    {
        usegraphprefforms();
        testsupport::modal().clear();
    }
    void TearDown() override
    {
        delete form;
        setprefformmaker(nullptr);
    }
    // The fixture of the computation's tests: the environmental variable,
    // then five abundances.
    void cabtable()
    {
        const char *rows[10][6] = {{"12.1", "5", "2", "8", "1", "3"}, {"14.3", "3", "4", "6", "2", "5"},
                                   {"9.8", "8", "1", "9", "0", "2"},  {"16.2", "1", "6", "3", "4", "7"},
                                   {"11.0", "6", "2", "7", "1", "4"}, {"13.7", "2", "5", "5", "3", "6"},
                                   {"15.5", "1", "7", "2", "5", "6"}, {"10.4", "7", "1", "8", "1", "3"},
                                   {"12.9", "4", "3", "6", "2", "5"}, {"17.0", "0", "8", "1", "6", "8"}};
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 6; ++c)
                put(data, c + 1, r + 1, rows[r][c]);
    }
    TcabfacForm &run(int c1, int r1, int c2, int r2, const char *answer)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new TcabfacForm;
        testsupport::modal().pushText(answer);
        form->execute();
        return *form;
    }
    bool tabenabled(QWidget *tab) const { return form->TabControl1->isTabEnabled(form->TabControl1->indexOf(tab)); }

    TmainData data;
    QPointer<TcabfacForm> form;
};

} // namespace

// R: lm of the environmental variable on the quadratic terms of the first
// two axes (fitted values, r squared, RMSE), and the same left out row by row.
TEST_F(CabfacDialog, TransferFunctionAndCrossValidation)
{
    cabtable();
    // Four factors need 15 coefficients: too many for ten samples.
    TcabfacForm &f = run(1, 1, 6, 10, "Yes");
    EXPECT_EQ(messages(), (QStringList{"Does first column contain environmental data?",
                                       "Error in Gauss - singular matrix"}));
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(f.saveButton->isEnabled());
    EXPECT_EQ(f.r2Label->text(), "NA");
    EXPECT_EQ(f.factorsSpin->value(), 4);
    EXPECT_EQ(f.factorsSpin->maximum(), 5);
    EXPECT_EQ(f.summaryGrid->rowCount(), 6);
    EXPECT_EQ(f.summaryGrid->cell(1, 1), "8.0281");
    EXPECT_EQ(f.summaryGrid->cell(2, 1), "80.28");
    EXPECT_EQ(f.pc1Combo->count(), 4);
    EXPECT_EQ(f.scoresGrid->rowCount(), 6);

    testsupport::modal().clear();
    f.factorsSpin->setValue(2);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(f.saveButton->isEnabled());
    EXPECT_EQ(f.pc2Combo->count(), 2);
    EXPECT_EQ(f.pc2Combo->currentIndex(), 1);
    EXPECT_EQ(f.reconGrid->cell(2, 1), "11.329");
    EXPECT_EQ(f.reconGrid->cell(3, 1), "-0.77137");
    EXPECT_EQ(f.r2Label->text(), "0.94872");
    EXPECT_EQ(f.rmsepLabel->text(), "0.5342");

    // Leave-one-out repeats, from the cache too, and the generator moves on
    // by M - 2 draws per redraw.
    setrandomseed(-2);
    f.crossvalCombo->setCurrentIndex(1);
    EXPECT_EQ(f.r2Label->text(), "0.61652");
    EXPECT_EQ(f.rmsepLabel->text(), "1.664");
    f.reconlabelsCheck->setChecked(true);
    EXPECT_EQ(f.r2Label->text(), "0.61652");
    const double next = randomuniform();
    setrandomseed(-2);
    for (int i = 0; i < 16; ++i)
        randomuniform();
    EXPECT_EQ(randomuniform(), next);

    // 2 folds of 5 rows are too few for 6 coefficients: one message, NA.
    f.crossvalCombo->setCurrentIndex(4);
    EXPECT_EQ(messages(), QStringList{"Error in Gauss - singular matrix"});
    EXPECT_EQ(f.r2Label->text(), "NA");
    EXPECT_EQ(f.rmsepLabel->text(), "NA");
    testsupport::modal().clear();
    f.crossvalCombo->setCurrentIndex(0);
    EXPECT_EQ(f.r2Label->text(), "0.94872");

    // The saved file: 4 + N + M + 1 + C lines.
    QTemporaryDir dir;
    const QString name = dir.filePath("tf.txt");
    testsupport::modal().pushText(name);
    f.saveButton->click();
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 4 + 5 + 10 + 1 + 6);
    EXPECT_TRUE(bytes.startsWith("5\r\n10\r\n5\r\n2\r\n"));

    testsupport::modal().pushText(dir.filePath("missing/tf.txt"));
    f.saveButton->click();
    EXPECT_EQ(messages(), QStringList{"Could not open file"});
}

TEST_F(CabfacDialog, WithoutEnvironmentalColumn)
{
    cabtable();
    TcabfacForm &f = run(2, 1, 6, 10, "No");
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(f.saveButton->isEnabled());
    EXPECT_FALSE(tabenabled(f.reconplotTab));
    EXPECT_FALSE(tabenabled(f.reconTab));
    EXPECT_FALSE(f.helpButton->isVisibleTo(&f));
    EXPECT_EQ(f.factorsGrid->colCount(), 5);
    EXPECT_FALSE(f.scorePanel->graph()->grobjects.empty());
}

// Three variables start at 3 factors of at most 3; twelve at 4 of at most 10.
TEST_F(CabfacDialog, FactorLimits)
{
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 12; ++c)
            put(data, c, r, QByteArray::number((r * r + 3 * c * r + c) % 11 + 1).constData());
    TcabfacForm &f = run(1, 1, 3, 14, "No");
    EXPECT_EQ(f.factorsSpin->value(), 3);
    EXPECT_EQ(f.factorsSpin->maximum(), 3);
    run(1, 1, 12, 14, "No");
    EXPECT_EQ(f.factorsSpin->value(), 4);
    EXPECT_EQ(f.factorsSpin->maximum(), 10);
    EXPECT_EQ(f.summaryGrid->rowCount(), 11);
}

// Refusals keep the previous window; a transfer function that cannot be
// fitted leaves no reconstruction and no file to save.
TEST_F(CabfacDialog, RefusalsAndFailures)
{
    cabtable();
    TcabfacForm &f = run(1, 1, 6, 10, "Yes");
    f.factorsSpin->setValue(2);
    const QString eigen = f.summaryGrid->cell(1, 1);
    for (int c = 2; c <= 6; ++c)
        put(data, c, 11, "0");
    put(data, 1, 11, "3");
    put(data, 7, 0, "b"); // a column of missing values, named as the principal components name it
    for (int r = 1; r <= 10; ++r)
        put(data, 7, r, "?");
    struct Case {
        int c1, r1, c2, r2;
        const char *answer, *message;
    };
    for (const Case &c : {Case{1, 1, 6, 11, "Yes", "Row has only zeros: "},
                          Case{1, 1, 2, 9, "Yes", "Too few non-zero eigenvalues for factor analysis"},
                          Case{1, 1, 7, 10, "No", "No values for variable b"},
                          Case{1, 1, 6, 10, "Cancel", nullptr}}) {
        testsupport::modal().clear();
        run(c.c1, c.r1, c.c2, c.r2, c.answer);
        const QStringList said = messages().mid(1); // after the question
        if (c.message)
            EXPECT_TRUE(said.size() == 1 && said[0].startsWith(c.message)) << said.join("; ").toStdString();
        else
            EXPECT_TRUE(said.isEmpty());
        EXPECT_EQ(f.summaryGrid->cell(1, 1), eigen);
    }

    // Four samples for fifteen coefficients.
    testsupport::modal().clear();
    run(1, 1, 6, 4, "Yes");
    EXPECT_EQ(f.factorsSpin->value(), 4);
    EXPECT_EQ(messages().mid(1), QStringList{"Error in Gauss - singular matrix"});
    EXPECT_FALSE(f.saveButton->isEnabled());
    EXPECT_EQ(f.reconGrid->cell(2, 1), "");
    EXPECT_EQ(f.r2Label->text(), "NA");
}

} // namespace cabfacdialog_test
