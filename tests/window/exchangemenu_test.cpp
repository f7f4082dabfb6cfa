// The exchange formats in the program's File menu: Open reads them into the
// grid the user sees, Save as offers and writes them, and a BG datum file
// finds its dictionary however it is opened.
#include "app/window/maingrid.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace exchangemenu_test {

using platform::ScriptedModal;

namespace {

// A helper that returns a value cannot use ASSERT_TRUE, so a failed open is only recorded. The
// file is closed, and its bytes written out, when the function returns, so callers can open the
// path at once.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// A missing file reads as empty bytes, which then fails the comparison in the caller.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One section, A, with levels 1 to 2 and a single taxon code, t1, which the dictionary in the test
// gives a full name.
const QByteArray kDatum = "DATUM SECTION A levels 1 to 2 t1 1 1\n";

} // namespace

TEST(ExchangeMenu, OpenAndSaveAsOfferTheExchangeFormats)
{
    QTemporaryDir dir;
    const QString nexus =
        writeFile(dir, QStringLiteral("taxa.nex"),
                  "#NEXUS begin data; dimensions ntax=2 nchar=2; matrix\n'Homo sapiens' AC\nPan GT\n;end;");
    VurnWindows windows;
    TmainForm &form = windows.main();
    form.show();

    // The answer has to be queued before the command is triggered, because the file dialog is
    // asked and answered inside trigger().
    testsupport::modal().push(nexus);
    form.menuAction(QStringLiteral("File > Open ..."))->trigger();
    const QStringList openFilters = testsupport::modal().prompts().back().file.filters;
    for (const char *filter : {"Nexus files (*.nex *.nxs)", "TPS files (*.tps)", "NTSYS files (*.nts)",
                               "PHYLIP files (*.phy)", "FASTA files (*.fas *.fasta *.fa)", "Arlequin files (*.arp)"})
        EXPECT_TRUE(openFilters.contains(QString::fromLatin1(filter))) << filter;
    EXPECT_EQ(testsupport::shownTitle(form), QStringLiteral("taxa.nex"));
    // Grid positions are column, then row, with heading cells before the data: column 3 holds the
    // row labels and row 3 is the first data row. So (5, 4) is the second character of the second
    // taxon, the T of Pan's GT.
    EXPECT_EQ(form.gridView->indexOf(3, 3).data().toString(), QStringLiteral("Homo sapiens"));
    EXPECT_EQ(form.gridView->indexOf(5, 4).data().toString(), QStringLiteral("T"));

    // Filter positions count from one, and the seventh is FASTA. The chosen filter decides over
    // the typed ending, so copy.nex is written as copy.fas.
    testsupport::modal().push(ScriptedModal::FileChoice{dir.filePath(QStringLiteral("copy.nex")), 7});
    form.menuAction(QStringLiteral("File > Save as ..."))->trigger();
    const QStringList saveFilters = testsupport::modal().prompts().back().file.filters;
    EXPECT_EQ(saveFilters.mid(3, 4), (QStringList{"Nexus (*.nex)", "TPS (*.tps)", "NTSYS (*.nts)", "FASTA (*.fas)"}));
    EXPECT_EQ(saveFilters.back(), QStringLiteral("RASC (*.dic)"));
    EXPECT_EQ(testsupport::shownTitle(form), QStringLiteral("copy.fas"));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("copy.fas"))), QByteArray(">Homo sapiens\r\nAC\r\n>Pan\r\nGT\r\n"));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// The dictionary is the datum file's own name with ".dct", whether the file
// comes from the command line or is dropped on the grid.
TEST(ExchangeMenu, DatumDictionaryFromCommandLineAndDrop)
{
    QTemporaryDir dir;
    const QString datum = writeFile(dir, QStringLiteral("strat.txt"), kDatum);
    writeFile(dir, QStringLiteral("strat.dct"), "t1 Globigerina bulloides\n");
    {
        // The inner block destroys this set of windows before the second one is made, so the drop
        // below starts from a program without a dictionary.
        VurnWindows windows({datum});
        EXPECT_EQ(windows.main().dictionarynum, 1);
        EXPECT_EQ(windows.main().dictionaryname, QStringList{"Globigerina bulloides"});
        EXPECT_EQ(testsupport::modal().messages(), QStringList{"Dictionary file found and included"});
    }
    // The scripted modal is shared by both halves, so the message of the first opening is cleared
    // here.
    testsupport::modal().clear();
    VurnWindows windows;
    TmainForm &form = windows.main();
    form.show();
    // The events keep only a plain pointer to the mime data, so it has to live until both have
    // been sent.
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(datum)});
    const QPoint at = form.gridView->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Qt hands a drop to the widget that accepted the drag enter before it, so the enter event
    // must go first; a drop alone would not reach the grid.
    QApplication::sendEvent(form.gridView->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.gridView->viewport(), &drop);
    EXPECT_EQ(testsupport::shownTitle(form), QStringLiteral("strat.txt"));
    EXPECT_EQ(form.dictionarycode, QStringList{"t1"});
    // The first data row is labelled with the section and a level, which shows that the file was
    // read as datum data and not as plain text.
    EXPECT_EQ(form.gridView->indexOf(3, 3).data().toString(), QStringLiteral("A-2"));
}

} // namespace exchangemenu_test
