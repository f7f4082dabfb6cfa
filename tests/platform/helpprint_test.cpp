/*
 * Checks where a picture lands on the page, what printing does with the user's answer, and how the
 * help window deals with pages, documents and web addresses. Files live in temporary folders, and
 * dialogs are answered from a queue filled before the call that asks. The shared printer, the
 * environment variable and the external opener are process-wide, so what one test sets there can
 * reach the next.
 */
#include "platform/desktop.h"
#include "platform/helpUnit.h"
#include "platform/printing.h"
#include "testsupport.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace helpprint_test {

namespace {

// Sets VURN_HELP_BASE for the lifetime of the guard.
class HelpBase {
public:
    explicit HelpBase(const QString &base) { qputenv("VURN_HELP_BASE", base.toUtf8()); }
    // Unsets the variable instead of restoring an earlier value, so two guards must not overlap.
    ~HelpBase() { qunsetenv("VURN_HELP_BASE"); }
};

} // namespace

TEST(Printing, PictureGoesSixTenthsOfThePageWideAtAFifthInAndDown)
{
    // A picture twice as wide as high on a page of 1000 by 1400 pixels.
    const QRectF r = platform::printPlacement(1000, 1400, 400, 200);
    // A fifth of 1000 and of 1400 give 200 and 280; the width is 600, and the height keeps the
    // picture's shape: 600 * 200 / 400 = 300.
    EXPECT_DOUBLE_EQ(r.left(), 200);
    EXPECT_DOUBLE_EQ(r.top(), 280);
    EXPECT_DOUBLE_EQ(r.width(), 600);
    EXPECT_DOUBLE_EQ(r.height(), 300);
}

TEST(Printing, PrintsToThePrinterChosenAndNothingWhenCancelled)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    QPrinter &printer = platform::sharedPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QLabel content("Result");
    content.resize(200, 100);

    // Cancel goes first: after an accepted print the file would exist and its absence could not be
    // checked.
    testsupport::modal().push(platform::Button::Cancel);
    printform(&content);
    EXPECT_FALSE(QFile::exists(pdf));

    testsupport::modal().push(platform::Button::OK);
    printform(&content);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(printer.resolution(), 1200);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(Help, ShowsThePageFromTheHelpBase)
{
    QTemporaryDir dir;
    QFile page(dir.filePath("normality.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Normality tests</h1></body></html>");
    page.close();
    HelpBase base(dir.path());
    EXPECT_EQ(ThelpForm::helpBase(), dir.path() + "/");

    auto *help = new ThelpForm;
    help->execute("normality.html");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Help");
    EXPECT_TRUE(help->WebBrowser1->toPlainText().contains("Normality tests"));

    help->execute("missing.html");
    EXPECT_TRUE(help->WebBrowser1->toPlainText().contains("Page not found"));
    EXPECT_TRUE(help->WebBrowser1->toPlainText().contains("missing.html"));
    delete help;
}

TEST(Help, DocumentsAndWebPagesOpenOnTheDesktop)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("manual/downloads");
    QFile pdf(dir.filePath("manual/downloads/vurn4manual.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // An empty file will do, as the opener below only records the address.
    pdf.close();
    std::vector<QUrl> opened;
    platform::setExternalOpener([&](const QUrl &url) { opened.push_back(url); });
    {
        HelpBase base(dir.filePath("manual/pages"));
        ThelpForm help;
        // The folder manual/pages is never made, so the ".." must be resolved in the path's text.
        help.execute("../downloads/vurn4manual.pdf");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath("manual/downloads/vurn4manual.pdf")));
    }
    {
        HelpBase base("https://example.org/manual");
        ThelpForm help;
        help.execute("normality.html");
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[1], QUrl("https://example.org/manual/normality.html"));
    }
    // The opener refers to the local vector and must not outlive it.
    platform::setExternalOpener(nullptr);
}

} // namespace helpprint_test
