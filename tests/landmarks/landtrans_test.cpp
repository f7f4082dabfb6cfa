#include "../table/tabletest.h"
#include "landmarks/landtrans.h"
#include "landmarks/landtransUnit.h"

#include "platform/numberformat.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

namespace landtrans_test {

using namespace tabletest;

namespace {

struct Choice {
    const char *rotation;
    const char *flip;
    std::vector<const char *> angleTexts; // typed into the angle, one after the other
};
const Choice unchanged{"rot0Radio", "flipnoneRadio", {}};

// Runs the window on the selected block with these choices.
void transform(const Choice &choice)
{
    QPointer<TlandtransForm> form = findorcreateform<TlandtransForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    form->findChild<QRadioButton *>(choice.rotation)->setChecked(true);
    form->findChild<QRadioButton *>(choice.flip)->setChecked(true);
    for (const char *text : choice.angleTexts)
        typeInto(form->findChild<QLineEdit *>("rotEdit"), text);
    form->findChild<QPushButton *>("computeButton")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

const std::initializer_list<std::initializer_list<const char *>> specimens = {
    {"1.5", "2", "4", "3.25", "2.5", "7"}, {"0.3", "-1", "5", "5.5", "2", "2.75"}};

// The values written for the specimens (selected as 2 rows of 6 columns).
std::vector<double> transformed(const Choice &choice, int runs = 1)
{
    TmainData d;
    load(d, specimens);
    for (int run = 0; run < runs; ++run) {
        selectCells(d, 1, 1, 6, 2);
        transform(choice);
    }
    std::vector<double> out;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 6; ++c) {
            double v = 0;
            EXPECT_TRUE(numfmt::parse(at(d, c, r), v));
            out.push_back(v);
        }
    return out;
}

void expectSame(const std::vector<double> &a, const std::vector<double> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-6) << "value " << i;
}

} // namespace

// By hand: the common centroid of (0, 0), (2, 0), (0, 2), (2, 2) is (1, 1).
TEST(LandmarkTransform, CentresTurnsAndMirrors)
{
    const struct {
        Choice choice;
        QStringList row1, row2;
    } cases[] = {
        {unchanged, {"-1", "-1", "1", "-1"}, {"-1", "1", "1", "1"}},
        {{"rotm90Radio", "flipnoneRadio", {}}, {"1", "-1", "1", "1"}, {"-1", "-1", "-1", "1"}},
        {{"rot90Radio", "flipnoneRadio", {}}, {"-1", "1", "-1", "-1"}, {"1", "1", "1", "-1"}},
        {{"rot0Radio", "fliptopRadio", {}}, {"-1", "1", "1", "1"}, {"-1", "-1", "1", "-1"}},
        {{"rot0Radio", "flipleftRadio", {}}, {"1", "-1", "-1", "-1"}, {"1", "1", "-1", "1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice.rotation);
        TmainData d;
        load(d, {{"0", "0", "2", "0"}, {"0", "2", "2", "2"}});
        selectCells(d, 1, 1, 4, 2);
        UndoCheck undo(d);
        transform(c.choice);
        EXPECT_EQ(dataRow(d, 1, 1, 4), c.row1);
        EXPECT_EQ(dataRow(d, 2, 1, 4), c.row2);
        undo.verify();
    }
}

TEST(LandmarkTransform, TurnsThatAgree)
{
    expectSame(transformed({"rotm90Radio", "flipnoneRadio", {}}, 2), transformed({"rot180Radio", "flipnoneRadio", {}}));
    expectSame(transformed({"rotarbRadio", "flipnoneRadio", {"90"}}), transformed({"rotm90Radio", "flipnoneRadio", {}}));
    expectSame(transformed({"rotarbRadio", "flipnoneRadio", {"-90"}}), transformed({"rot90Radio", "flipnoneRadio", {}}));
    expectSame(transformed({"rot180Radio", "fliptopRadio", {}}), transformed({"rot0Radio", "flipleftRadio", {}}));
    // "-" alone is 0; a text that is no number keeps the angle typed before.
    expectSame(transformed({"rotarbRadio", "flipnoneRadio", {"-"}}), transformed(unchanged));
    EXPECT_TRUE(messages().isEmpty());
    expectSame(transformed({"rotarbRadio", "flipnoneRadio", {"90", "abc"}}), transformed({"rotm90Radio", "flipnoneRadio", {}}));
    EXPECT_EQ(messages(), QStringList{"Invalid numerical value"});
}

// With five columns the fifth is neither read nor written; a missing cell is
// written back as its column's mean (here 0), moved with the others.
TEST(LandmarkTransform, OddColumnAndMissingCell)
{
    TmainData d;
    load(d, {{"0", "0", "2", "0", "?"}, {"0", "?", "2", "2", "5"}});
    selectCells(d, 1, 1, 5, 2);
    transform(unchanged);
    EXPECT_EQ(dataRow(d, 1, 1, 5), (QStringList{"-1", "-0.5", "1", "-0.5", "?"}));
    EXPECT_EQ(dataRow(d, 2, 1, 5), (QStringList{"-1", "-0.5", "1", "1.5", "5"}));
}

// The centroid of values near 1e308 is found without overflow: by hand, the
// centroid of x = 1e308, 1.2e308 is 1.1e308. Values of both signs whose
// distance from the centroid overflows are refused and the table is kept.
TEST(LandmarkTransform, HugeCoordinates)
{
    TmainData d;
    load(d, {{"1e308", "0", "1.2e308", "2"}});
    selectCells(d, 1, 1, 4, 1);
    transform(unchanged);
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"-1E307", "-1", "1E307", "1"}));
    EXPECT_TRUE(messages().isEmpty());

    // x centroid 0.567e308: the first landmark lies 2.27e308 from it.
    load(d, {{"-1.7e308", "0", "1.7e308", "2", "1.7e308", "1"}});
    selectCells(d, 1, 1, 6, 1);
    transform(unchanged);
    EXPECT_EQ(messages(), QStringList{"Coordinates too large to transform"});
    EXPECT_EQ(dataRow(d, 1, 1, 6), (QStringList{"-1.7e308", "0", "1.7e308", "2", "1.7e308", "1"}));
}

// Three specimens of three landmarks in 64ths, and the same with 2^40 added
// to every coordinate (held exactly), turned by 37.5 degrees about their
// centroid: both give numpy's turn of the coordinates about their mean
// (the mean taken of the small values). Summing x / count at 2^40 left
// errors of 1.4e-4.
TEST(LandmarkTransform, FarFromZeroKeepsTheDigitsOfTheSpread)
{
    const double base[3][6] = {{-3.890625, -1.921875, 5.421875, 2.5625, -3.78125, 0.625},
                               {1.234375, -2.921875, 4.546875, -3.515625, 0.09375, 1.71875},
                               {0.59375, 2.625, 4.59375, 7.4375, -1.3125, 3.4375}};
    const double numpy[3][6] = {
        {-1.8982325315402604, -5.286125336531928, 2.759955916710887, 3.9406593564802908, -3.3618987744524915,
         -3.1989702666798587},
        {2.7764647664610402, -2.9595763531534707, 5.765899804649685, -1.4141076653600044, -0.9534873938022435,
         0.027710486672471668},
        {-1.1085007686957788, 1.0510676658157638, -0.8647517846353052, 7.304126332002216, -3.1154492346955314,
         0.5352157807545188}};
    for (const double offset : {0.0, std::ldexp(1.0, 40)}) {
        TarrayDD x(4, 7, 0.0);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 6; ++j)
                x[i][j] = base[i - 1][j - 1] + offset;
        const TarrayDD out = transformlandmarks(x, 3, 6, {LandmarkTurn::Arbitrary, 37.5, LandmarkFlip::None});
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 6; ++j)
                EXPECT_NEAR(out[i][j], numpy[i - 1][j - 1], 1e-12) << "offset " << offset << ", " << i << " " << j;
    }
}

TEST(LandmarkTransform, ColumnWithoutValuesIsRefused)
{
    TmainData d;
    load(d, {{"1", "?"}, {"2", "?"}});
    put(d, 2, 0, "y1");
    selectCells(d, 1, 1, 2, 2);
    auto *form = findorcreateform<TlandtransForm>(nullptr);
    form->execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages(), QStringList{"No valid data in column y1"});
    delete form;
}

} // namespace landtrans_test
