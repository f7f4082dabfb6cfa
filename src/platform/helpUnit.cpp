/*
 * Joins the help base and a page name into one address and decides how to present it: a local page
 * loads in the browser pane, while a PDF or web address goes to the desktop. Each path through
 * execute also puts text in the pane, so a missing page or a document opened elsewhere is
 * explained there. The base is worked out again at each call, so nothing about it is stored.
 */
#include "platform/helpUnit.h"

#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

ThelpForm::ThelpForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("helpForm"));
    setWindowTitle(QStringLiteral("Help"));
    // Closing the window deletes it, so a pointer kept by a caller must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 500);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
}

namespace {

// The manual's folder: "doc" beside the program, else "doc" one level up,
// where the build puts it for every program of a build tree.
QString manualFolder()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("doc"));
    const QString above = QDir::cleanPath(programDir.filePath(QStringLiteral("../doc")));
    // The folder above wins only when it exists and the one beside does not. With neither, the
    // result is still the one beside the program, and that is the place the not-found page names.
    return !QFileInfo(beside).isDir() && QFileInfo(above).isDir() ? above : beside;
}

bool isWebAddress(const QString &address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

QString ThelpForm::helpBase()
{
    QString base = qEnvironmentVariable("VURN_HELP_BASE");
    if (base.isEmpty())
        base = manualFolder();
    // execute appends the page name directly: without the slash "/opt/doc" and "a.html" would join
    // as "/opt/doca.html".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

void ThelpForm::execute(const QString &url)
{
    show();
    raise();
    const QString address = helpBase() + url;
    // Tested before any path cleaning, which would fold the "//" of a web address into a single
    // slash.
    if (isWebAddress(address)) {
        platform::openExternally(QUrl(address));
        showOpenedOutside(address);
        return;
    }
    // A base may be given as a "file:" URL, but QFileInfo needs a plain path.
    const QString path = QDir::cleanPath(address.startsWith(QLatin1String("file:")) ? QUrl(address).toLocalFile()
                                                                                     : address);
    const QFileInfo file(path);
    // A folder is not a file, so an empty page name ends here too.
    if (!file.isFile()) {
        showNotFound(url, path);
        return;
    }
    if (file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        platform::openExternally(QUrl::fromLocalFile(path));
        showOpenedOutside(path);
        return;
    }
    WebBrowser1->setSource(QUrl::fromLocalFile(path));
}

void ThelpForm::showNotFound(const QString &url, const QString &where)
{
    // Both texts are escaped because they land in HTML. The two-argument arg() fills both places
    // in one pass, so a "%2" inside the page name stays as it is.
    WebBrowser1->setHtml(QStringLiteral("<h2>Page not found</h2>"
                                        "<p>The help page <b>%1</b> is not at <tt>%2</tt>.</p>"
                                        "<p>Set the environment variable VURN_HELP_BASE to the folder or web address "
                                        "of the Vurn manual.</p>")
                             .arg(url.toHtmlEscaped(), where.toHtmlEscaped()));
}

void ThelpForm::showOpenedOutside(const QString &where)
{
    WebBrowser1->setHtml(QStringLiteral("<p>The document <tt>%1</tt> has been opened outside Vurn.</p>")
                             .arg(where.toHtmlEscaped()));
}
