/*
 * Checks how result markup is laid out as lines of formatted runs. Each test hands markup to a
 * view, then reads back the lines, joined to plain text or searched for one run whose position and
 * format matter.
 */
#include "platform/resulttext.h"
#include "platform/resultview.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace resultview_test {

using platform::ResultLine;
using platform::ResultRun;
using platform::ResultText;

namespace {

// Tab stops leave no character between runs, so a label and its value join up, as in "W0.9".
QString linetext(const ResultLine &line)
{
    QString t;
    for (const ResultRun &run : line.runs)
        t += run.text;
    return t;
}

// Matches a run's whole text, so a word is found only where its formatting sets it apart; null
// when no run matches.
const ResultRun *findrun(const ResultText &view, const QString &text)
{
    for (const ResultLine &line : view.lines())
        for (const ResultRun &run : line.runs)
            if (run.text == text)
                return &run;
    return nullptr;
}

} // namespace

TEST(ResultView, LinesAndTabStops)
{
    ResultText view;
    view.setmarkup("<b>Shapiro-Wilk W</b><ind x=\"200\">0.9<br>p(normal)<ind x=\"200\">0.03<p>next<hr>after");
    // Five lines: two parted by the break, the paragraph, the rule on a line of its own, and the
    // text after it.
    ASSERT_EQ(view.lines().size(), 5u);
    EXPECT_EQ(linetext(view.lines()[0]), "Shapiro-Wilk W0.9");
    EXPECT_EQ(linetext(view.lines()[2]), "next");
    EXPECT_TRUE(view.lines()[3].rule);
    EXPECT_EQ(linetext(view.lines()[4]), "after");
    const ResultRun *value = findrun(view, "0.9");
    ASSERT_TRUE(value);
    EXPECT_GE(value->x, 200);
    EXPECT_FALSE(value->bold);
    EXPECT_TRUE(findrun(view, "Shapiro-Wilk W")->bold);
    EXPECT_GE(findrun(view, "0.03")->x, 200);
    // Copy reads the markup as it was given.
    EXPECT_EQ(view.markup(), view.property("markup").toString());
    // Paragraph and rule tags start lines in the view but add nothing to the copied text, so
    // "0.03", "next" and "after" run together.
    EXPECT_EQ(htmltotext(view.markup()), "Shapiro-Wilk W\t0.9\r\np(normal)\t0.03nextafter");
}

TEST(ResultView, FormatsAndForgivesBadTags)
{
    ResultText view;
    view.setmarkup("a</br>b<x-unknown>c<b>bold<font color=\"claBrown\">brown</font><i>it</i> "
                   "x<sup>2</sup> &lt;5<p align=\"center\">mid");
    ASSERT_EQ(view.lines().size(), 2u);
    EXPECT_EQ(linetext(view.lines()[0]), "abcboldbrownit x2 <5");
    EXPECT_EQ(findrun(view, "brown")->colour, QColor(0xA5, 0x2A, 0x2A));
    EXPECT_TRUE(findrun(view, "brown")->bold) << "an unclosed <b> holds to the end";
    EXPECT_TRUE(findrun(view, "it")->italic);
    EXPECT_EQ(findrun(view, "2")->shift, 1);
    EXPECT_EQ(view.lines()[1].align, Qt::Alignment(Qt::AlignHCenter));

    view.setmarkup("only");
    ASSERT_EQ(view.lines().size(), 1u) << "setmarkup replaces the whole text";
    // A tag cut off at the end may vanish or show as typed; either passes.
    view.setmarkup("<b");
    EXPECT_TRUE(view.lines().empty() || linetext(view.lines()[0]) == "<b");
}

} // namespace resultview_test
