// The transform dialogs reached through their menu commands, and the
// expression window made at start-up.
#include "../table/tabletest.h"
#include "app/boxcoxUnit.h"
#include "app/compositionalUnit.h"
#include "app/expressionUnit.h"
#include "app/remsizedistUnit.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "platform/helpUnit.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace transformdialogs_test {

namespace {

class TransformDialogs : public testing::Test {
protected:
    TmainForm &form() { return windows.main(); }
    // Data rows from cell A1, then the block selected.
    void table(std::initializer_list<std::initializer_list<const char *>> rows)
    {
        tabletest::putRows(form(), 1, rows);
        tabletest::selectCells(form(), 1, 1, static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    }
    QString cell(int c, int r) { return tabletest::at(form(), c, r); }
    void run(const char *path) { form().menuAction(QString::fromUtf8(path))->trigger(); }
    template <class T> T *front() { return dynamic_cast<T *>(Tform::front()); }

    VurnWindows windows;
};

template <class T> int windowsOf()
{
    int n = 0;
    for (Tform *f : Tform::screenForms())
        n += dynamic_cast<T *>(f) != nullptr;
    return n;
}

} // namespace

TEST_F(TransformDialogs, EvaluateExpressionUsesTheWindowMadeAtStartUp)
{
    ASSERT_NE(expressionForm, nullptr);
    EXPECT_FALSE(expressionForm->isVisible());
    table({{"1"}, {"2"}});
    run("Transform > Evaluate expression");
    EXPECT_EQ(front<TexpressionForm>(), expressionForm);
    expressionForm->findChild<QLineEdit *>("Edit1")->setText(QStringLiteral("x*x+1"));
    expressionForm->findChild<QPushButton *>("computeButton")->click();
    EXPECT_EQ(cell(1, 1), "2");
    EXPECT_EQ(cell(1, 2), "5");
    expressionForm->close();
    run("Transform > Evaluate expression");
    EXPECT_TRUE(expressionForm->isVisible());
    EXPECT_EQ(windowsOf<TexpressionForm>(), 1);
    EXPECT_TRUE(tabletest::messages().isEmpty());
}

TEST_F(TransformDialogs, BoxCoxCompositionalAndRemoveSizeFromTheMenu)
{
    table({{"1", "2", "4"}, {"2", "2", "4"}});
    run("Transform > Box-Cox");
    auto *boxcox = front<TboxcoxForm>();
    ASSERT_NE(boxcox, nullptr);
    tabletest::typeInto(boxcox->findChild<QLineEdit *>("lambdaEdit"), "1");
    boxcox->findChild<QPushButton *>("computeButton")->click();
    EXPECT_EQ(cell(1, 1), "0");
    EXPECT_EQ(cell(3, 2), "3");

    table({{"1", "2", "4"}});
    run("Transform > Compositional data transforms");
    auto *compositional = front<TcompositionalForm>();
    ASSERT_NE(compositional, nullptr);
    compositional->findChild<QPushButton *>("computeButton")->click();
    EXPECT_EQ(cell(1, 1), "-1.38629"); // ln(1/4)

    table({{"1", "1"}, {"2", "4"}, {"3", "9"}});
    run("Transform > Remove size from distances");
    auto *remsize = front<TremsizedistForm>();
    ASSERT_NE(remsize, nullptr);
    remsize->findChild<QRadioButton *>("RadioAlloStandard")->setChecked(true);
    remsize->findChild<QPushButton *>("computeButton")->click();
    EXPECT_EQ(cell(2, 1), "4"); // the square of the standard becomes s^2 = 2^2
    EXPECT_EQ(cell(2, 3), "4");
    EXPECT_TRUE(form().dirtyflag);
    EXPECT_TRUE(tabletest::messages().isEmpty());
}

// Closing the program with a dialog whose option edit has the focus: the
// edit's last "editing finished" must not reach the half-destroyed dialog.
TEST_F(TransformDialogs, DialogDestroyedWhileItsEditHasTheFocus)
{
    table({{"1", "2"}, {"3", "5"}, {"4", "4"}});
    for (const auto &[path, edit] : {std::pair{"Transform > Box-Cox", "lambdaEdit"},
                                     std::pair{"Transform > Compositional data transforms", "zeroEdit"}}) {
        SCOPED_TRACE(path);
        run(path);
        Tform *dialog = Tform::front();
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        auto *line = dialog->findChild<QLineEdit *>(QString::fromLatin1(edit));
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(line->hasFocus());
        delete dialog;
    }
    EXPECT_TRUE(tabletest::messages().isEmpty());
}

// The dialogs write back the cells they read when they opened. When rows or
// columns were removed meanwhile, the dialog says so and writes nothing.
TEST_F(TransformDialogs, CellsRemovedWhileTheDialogIsOpen)
{
    for (const char *path : {"Transform > Box-Cox", "Transform > Compositional data transforms",
                             "Transform > Remove size from distances"}) {
        SCOPED_TRACE(path);
        testsupport::modal().clear();
        table({{"1", "2"}, {"2", "5"}, {"4", "4"}});
        run(path);
        Tform *dialog = Tform::front();
        ASSERT_NE(dialog, nullptr);
        form().MainGrid.setRowCount(tabletest::row(3)); // data row 3 is gone
        form().dirtyflag = false;
        dialog->findChild<QPushButton *>("computeButton")->click();
        EXPECT_EQ(tabletest::messages(),
                  QStringList{"The cells read were changed (an edit, a rearrangement or an undo) before their "
                              "result was written: nothing was written"});
        EXPECT_EQ(cell(1, 1), "1");
        EXPECT_EQ(cell(2, 2), "5");
        EXPECT_FALSE(form().dirtyflag);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form().MainGrid.setRowCount(102);
    }
}

// With no help address set, Help finds the manual that the build puts beside
// the programs: Help > Open Help shows its contents, a dialog's Help button
// its own page.
TEST_F(TransformDialogs, HelpShowsTheManualOfTheBuild)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("VURN_HELP_BASE"));
    auto browser = [](QWidget *owner) {
        const QList<ThelpForm *> helps = owner->findChildren<ThelpForm *>();
        return helps.isEmpty() ? nullptr : helps.last()->WebBrowser1;
    };
    run("Help > Open Help");
    ASSERT_NE(browser(&form()), nullptr);
    EXPECT_EQ(browser(&form())->documentTitle(), QStringLiteral("Vurn manual – Contents"))
        << browser(&form())->toPlainText().left(300).toStdString();

    table({{"2.1"}, {"3.4"}, {"4.0"}, {"5.6"}, {"7.2"}, {"9.8"}, {"13.5"}, {"21.0"}});
    run("Transform > Box-Cox");
    auto *boxcox = front<TboxcoxForm>();
    ASSERT_NE(boxcox, nullptr);
    boxcox->findChild<QPushButton *>("helpButton")->click();
    ASSERT_NE(browser(boxcox), nullptr);
    EXPECT_EQ(browser(boxcox)->documentTitle(), QStringLiteral("Box-Cox transformation – Vurn manual"));
    // The page's worked example quotes what the window shows for these values.
    EXPECT_EQ(boxcox->findChild<QLabel *>("loglikeLabel")->text(), "-12.7754");
    EXPECT_TRUE(browser(boxcox)->toPlainText().contains("-12.7754"));
    boxcox->close();
    EXPECT_TRUE(tabletest::messages().isEmpty());
}

} // namespace transformdialogs_test
