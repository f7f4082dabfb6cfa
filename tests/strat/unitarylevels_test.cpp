// Levels of a unitary associations run: sections, presence, endemic taxa,
// duplicated names and the checks of the section column.
#include "unitarytest.h"

namespace unitarylevels_test {

using namespace unitarytest;

TEST(UnitaryLevels, DeselectedSectionsKeepTheirNumbersAndMissingCellsAreAbsent)
{
    UaRun r(table({"A a1 1 0 ?", "A a2 -1 2 0", "B b1 1 1 1", "C c1 0.5 0 3", "C c2 1 1 1"}));
    r.in.selected = {true, false, true};
    r.run.setuplevels(*r.arr, r.in.selected);

    EXPECT_EQ(r.run.numsections, 2);
    EXPECT_EQ(r.run.seclist[0], 1);
    EXPECT_EQ(r.run.seclist[1], 3); // C is still the data's third section
    EXPECT_EQ(labels(r.run.BGA), (QStringList{"a1", "a2", "c1", "c2"}));
    const auto &c1 = r.run.BGA[2];
    EXPECT_EQ(c1.section, 2);
    EXPECT_EQ(c1.level, 1);
    EXPECT_EQ(c1.gridrow, 4);
    EXPECT_EQ(c1.orglevel, 2);
    EXPECT_EQ(c1.levetag, 3);
    EXPECT_EQ(r.run.BGA[3].level, 2);
    // Only a number above 0 is presence: not "?", 0 or a negative number.
    EXPECT_EQ(elements(r.run.BGA[0].taxa), (QList<int>{1}));
    EXPECT_EQ(elements(r.run.BGA[1].taxa), (QList<int>{2}));
    EXPECT_EQ(elements(c1.taxa), (QList<int>{1, 3}));
}

TEST(UnitaryLevels, NullEndemicTaxaCountsOnlySelectedSections)
{
    // t2 lives in A only; t3 in A and in the deselected C; t4 nowhere selected.
    UaRun r(table({"A a1 1 1 1 0", "A a2 1 0 0 0", "B b1 1 0 0 0", "C c1 0 0 1 1"}));
    r.in.selected = {true, true, false};
    r.run.setuplevels(*r.arr, r.in.selected);
    r.run.nullEndemicTaxa();
    EXPECT_EQ(elements(r.run.BGA[0].taxa), (QList<int>{1}));
    EXPECT_EQ(elements(r.run.BGA[1].taxa), (QList<int>{1}));
    EXPECT_EQ(elements(r.run.BGA[2].taxa), (QList<int>{1}));
}

TEST(UnitaryLevels, EveryLaterDuplicateNameIsReportedAndTheRunGoesOn)
{
    UaRun r(table({"A a1 1 1 0 0", "B b1 0 0 1 1"}, {"x", "y", "x", "x"}));
    EXPECT_EQ(r.go(), UnitaryRunEnd::Cliques);
    EXPECT_EQ(r.messages(), (QStringList{"Taxon x duplicated", "Taxon x duplicated"}));
}

TEST(UnitaryLevels, SectionColumnMustGiveOneBlockPerName)
{
    EXPECT_EQ(sectionLayoutProblem(*table({"A a1 1 1", "A a2 1 1", "B b1 1 1"})), QString());
    EXPECT_EQ(sectionLayoutProblem(*table({"A a1 1 1", "B b1 1 1", "A a2 1 1"})),
              "Rows of section A are not consecutive");
    EXPECT_EQ(sectionLayoutProblem(*table({"A a1 1 1", "? x7 1 1", "B b1 1 1"})), "Missing section name in row x7");
}

TEST(UnitaryLevels, NoSectionSelectedLeavesNoStratigraphicInformation)
{
    UaRun r(table({"A a1 1 0", "B b1 0 1"}));
    r.in.selected = {false, false};
    EXPECT_EQ(r.go(), UnitaryRunEnd::OneHorizon);
    EXPECT_EQ(r.messages(), QStringList{"Only one residual horizon - no stratigraphic information"});
}

} // namespace unitarylevels_test
