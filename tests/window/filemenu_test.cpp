// The File menu in the program: Open, Save and Save as reach the readers and
// writers, start-up makes the import settings window and opens the file on
// the command line, and an edit in progress is kept before a file replaces it.
#include "files/importsettingsUnit.h"
#include "app/window/maingrid.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace filemenu_test {

using platform::Button;
using platform::ScriptedModal;

namespace {

const QByteArray kNative = ":\t\t\t-\t\r\n\t\t\tlength\t\r\nBlack\tDot\tfirst\t12.5\t\r\n";

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(FileMenu, StartUpOpensTheCommandLineFileAfterTheLongLivedWindows)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("start.dat"), kNative);
    VurnWindows windows({path});
    ASSERT_NE(importsettingsForm, nullptr);
    EXPECT_EQ(importsettingsForm->windowTitle(), QStringLiteral("Form1"));
    EXPECT_FALSE(importsettingsForm->isVisible());
    EXPECT_EQ(testsupport::shownTitle(windows.main()), QStringLiteral("start.dat"));
    EXPECT_EQ(windows.main().MainGrid.cell(4, 3), QStringLiteral("12.5"));
    EXPECT_FALSE(windows.main().dirtyflag);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(FileMenu, OpenSaveAndSaveAsFromTheMenu)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("a.dat"), kNative);
    VurnWindows windows;
    TmainForm &form = windows.main();
    for (const char *item : {"File > Open ...", "File > Save", "File > Save as ..."})
        EXPECT_TRUE(form.menuAction(QString::fromLatin1(item))->isEnabled()) << item;

    testsupport::modal().push(path);
    form.menuAction(QStringLiteral("File > Open ..."))->trigger();
    EXPECT_EQ(testsupport::shownTitle(form), QStringLiteral("a.dat"));
    EXPECT_EQ(form.gridView->indexOf(4, 3).data().toString(), QStringLiteral("12.5"));

    form.MainGrid.setCell(4, 3, QStringLiteral("13"));
    form.menuAction(QStringLiteral("File > Save"))->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\t13\t"));

    testsupport::modal().push(ScriptedModal::FileChoice{dir.filePath(QStringLiteral("copy")), 2});
    form.menuAction(QStringLiteral("File > Save as ..."))->trigger();
    EXPECT_EQ(testsupport::shownTitle(form), QStringLiteral("copy.txt"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("copy.txt"))));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// A cell being typed into when a file is opened is kept first: it makes the
// table unsaved, so the question comes, and No keeps the typed text.
TEST(FileMenu, EditInProgressIsKeptBeforeOpening)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("a.dat"), kNative);
    VurnWindows windows;
    TmainForm &form = windows.main();
    form.show();
    MainGridView &view = *form.gridView;
    view.setCurrentIndex(view.indexOf(5, 4));
    view.edit(view.indexOf(5, 4));
    auto *editor = qobject_cast<QLineEdit *>(view.indexWidget(view.indexOf(5, 4)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));
    testsupport::modal().push(Button::Cancel);
    form.openfile(path);
    EXPECT_EQ(form.MainGrid.cell(5, 4), QStringLiteral("typed"));
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"The table \"Untitled\" has unsaved changes. Save them before opening another file?"});
    EXPECT_EQ(testsupport::shownTitle(form), QStringLiteral("Untitled*")) << "the typed text is an unsaved change";
}

} // namespace filemenu_test
