// The mixed-data distance and its options dialog, answered by the tests.
#include "distfixtures.h"
#include "numlib/distmixed.h"
#include "numlib/distpresence.h"
#include "numlib/distquant.h"
#include "numlib/mixeddistUnit.h"
#include "testsupport.h"

#include <QComboBox>

namespace distmixed_test {

namespace {

QStringList messages() { return testsupport::modal().messages(); }

QComboBox *comboof(QDialog &dialog, const char *name) { return dialog.findChild<QComboBox *>(name); }

// Queues an answer that picks list positions in the options dialog (-1
// leaves a list alone) and records which lists were enabled.
void answerdialog(int cont, int ord, int nom, int bin, QStringList *enabled = nullptr)
{
    testsupport::modal().push(platform::ScriptedModal::DialogAction([=](QDialog &dialog) {
        const char *names[] = {"contCombo", "ordinalCombo", "nominalCombo", "binaryCombo"};
        const int picks[] = {cont, ord, nom, bin};
        for (int t = 0; t < 4; ++t) {
            QComboBox *combo = comboof(dialog, names[t]);
            if (enabled && combo->isEnabled())
                *enabled << names[t];
            if (picks[t] >= 0)
                combo->setCurrentIndex(picks[t]);
        }
        dialog.close();
        return int(QDialog::Rejected);
    }));
}

// Two continuous columns and one binary column.
TarrayDD mixeddata() { return rowsof({{1.0, 10, 1}, {2.0, 30, 0}, {4.0, 20, 1}, {3.0, 15, 1}}); }
const QStringList mixedtypes3 = {"-", "-", "Binary"};

struct choices {
    int cont = 7, ord = 7, nom = 7, bin = 7;
};

} // namespace

TEST(MixedDistance, DialogListsAndDefaults)
{
    TmixeddistForm form;
    EXPECT_EQ(mixedmeasureitems(mixedtype::ordinal), QStringList({"Gower", "Correlation", "Rho", "Hamming", "Chord"}));
    EXPECT_EQ(form.nominalCombo->count(), 4);
    EXPECT_EQ(form.binaryCombo->itemText(5), "Raup-Crick");
    EXPECT_EQ(form.contCombo->count(), 18);
    EXPECT_EQ(form.contCombo->itemText(17), "Tajima-Nei");
    form.counttypes({"-", "Binary", "String", "Binary", "Group"});
    EXPECT_EQ(form.numcont, 1);
    EXPECT_EQ(form.numbin, 2);
    EXPECT_EQ(form.numord + form.numnom, 0);
    EXPECT_FALSE(form.ordinalCombo->isEnabled());
    EXPECT_TRUE(form.binaryCombo->isEnabled());
}

// Gower on the two continuous columns and Jaccard on the binary one (the
// first entries): d = (2 Gower + 1 Jaccard) / 3 for every pair.
TEST(MixedDistance, TypesWeightedByTheirColumns)
{
    const TarrayDD x = mixeddata();
    QStringList enabled;
    answerdialog(-1, -1, -1, -1, &enabled);
    TarrayDD d;
    int err = 0;
    choices c;
    distmixed(x, d, 4, 3, mixedtypes3, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(enabled, QStringList({"contCombo", "binaryCombo"}));
    EXPECT_EQ(c.cont, 0);
    EXPECT_EQ(c.bin, 0);
    EXPECT_EQ(c.ord, 0); // reset, and not read from a disabled list
    EXPECT_EQ(c.nom, 0);

    TarrayDD gower, jaccard;
    int e2 = 0;
    distgower(rowsof({{1.0, 10}, {2.0, 30}, {4.0, 20}, {3.0, 15}}), gower, 4, 2, e2, false);
    distjaccard(rowsof({{1}, {0}, {1}, {1}}), jaccard, 4, 1, e2, false);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(d[i][j], (2 * gower[i][j] + jaccard[i][j]) / 3, 1e-15);
    // By hand for rows 1 and 2: Gower (1/3 + 20/20) / 2 = 2/3, Jaccard 1.
    EXPECT_NEAR(d[1][2], (2 * 2.0 / 3 + 1) / 3, 1e-15);
    EXPECT_TRUE(messages().isEmpty());
}

// The choices made in the dialog are written back; with reuse they are used
// without asking.
TEST(MixedDistance, ChoicesWrittenBackAndReused)
{
    const TarrayDD x = mixeddata();
    answerdialog(2, -1, -1, 1); // Bray-Curtis and Dice
    TarrayDD d;
    int err = 0;
    choices c;
    distmixed(x, d, 4, 3, mixedtypes3, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(c.cont, 2);
    EXPECT_EQ(c.bin, 1);
    EXPECT_EQ(testsupport::modal().prompts().size(), 1u);

    TarrayDD again;
    distmixed(x, again, 4, 3, mixedtypes3, err, true, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(testsupport::modal().prompts().size(), 1u);
    EXPECT_EQ(again, d);

    TarrayDD bray, dice;
    distbraycurtis(rowsof({{1.0, 10}, {2.0, 30}, {4.0, 20}, {3.0, 15}}), bray, 4, 2, err, false);
    distdice(rowsof({{1}, {0}, {1}, {1}}), dice, 4, 1, err, false);
    EXPECT_NEAR(d[1][3], (2 * bray[1][3] + dice[1][3]) / 3, 1e-15);
    EXPECT_EQ(err, 0);

    // The similarity form asks every time and gives 1 - d.
    answerdialog(2, -1, -1, 1);
    TarrayDD s;
    simmixed(x, s, 4, 3, mixedtypes3, err, true, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(testsupport::modal().prompts().size(), 2u);
    EXPECT_NEAR(s[1][3], 1 - d[1][3], 1e-15);
}

// A type whose measure fails drops out silently; with nothing left, the
// mixed distance fails with its own message.
TEST(MixedDistance, FailingTypesDropOut)
{
    // Jukes-Cantor on the nominal columns: p = 1 fails without a message.
    const TarrayDD x = rowsof({{1, 2, 5.0}, {3, 4, 7.0}});
    TarrayDD d;
    int err = 0;
    choices c;
    answerdialog(-1, -1, 1, -1);
    distmixed(x, d, 2, 3, {"Nominal", "Nominal", "-"}, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(d[1][2], 1); // Gower on the one continuous column alone
    EXPECT_TRUE(messages().isEmpty());

    answerdialog(-1, -1, 1, -1);
    distmixed(x, d, 2, 2, {"Nominal", "Nominal"}, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{"Matrix contains too many unknowns"});

    // No column of the four types: every list disabled, the same failure.
    testsupport::modal().clear();
    QStringList enabled;
    answerdialog(-1, -1, -1, -1, &enabled);
    err = 0;
    distmixed(x, d, 2, 2, {"String", "Group"}, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_TRUE(enabled.isEmpty());
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{"Matrix contains too many unknowns"});
}

// Bray-Curtis chosen for the continuous columns refuses their negative
// value with its own message and fails the whole matrix, rather than
// leaving those columns out unseen; Gower takes the same data.
TEST(MixedDistance, CountsMeasureRefusesNegativeValues)
{
    const TarrayDD x = rowsof({{1.0, 10, 1}, {2.0, -30, 0}, {4.0, 20, 1}, {3.0, 15, 1}});
    TarrayDD d;
    int err = 0;
    choices c;
    answerdialog(2, -1, -1, 0); // Bray-Curtis and Jaccard
    distmixed(x, d, 4, 3, mixedtypes3, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{"Negative counts are not allowed (the index compares counts, abundances or presences)"});
    testsupport::modal().clear();
    err = 0;
    answerdialog(0, -1, -1, 0); // Gower and Jaccard
    distmixed(x, d, 4, 3, mixedtypes3, err, false, c.cont, c.ord, c.nom, c.bin, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(messages().isEmpty());
}

// Through the catalogue's entry point: the request carries the types and
// the choices; a silent call or a reuse request does not ask.
TEST(MixedDistance, ThroughTheCatalogue)
{
    const TarrayDD x = mixeddata();
    Tmixeddistrequest request;
    request.datatypes = mixedtypes3;
    answerdialog(2, -1, -1, 1);
    TarrayDD d, s;
    int err = 0;
    distancematrix(simindex::mixed, x, d, 4, 3, err, false, &request);
    EXPECT_EQ(request.choices.cont, 2);
    EXPECT_EQ(request.choices.bin, 1);
    EXPECT_EQ(testsupport::modal().prompts().size(), 1u);

    similaritymatrix(simindex::mixed, x, s, 4, 3, err, true, &request);
    request.reuse = true;
    TarrayDD again;
    distancematrix(simindex::mixed, x, again, 4, 3, err, false, &request);
    EXPECT_EQ(testsupport::modal().prompts().size(), 1u);
    EXPECT_EQ(again, d);
    EXPECT_NEAR(s[2][3], 1 - d[2][3], 1e-15);
    EXPECT_EQ(err, 0);
}

} // namespace distmixed_test
