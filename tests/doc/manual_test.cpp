// The manual in doc/: every help page the program names exists; every page is
// listed on the contents page and links the shared stylesheet; every link and
// picture inside the manual resolves, anchors included.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace manual_test {

namespace {

const QString contentsPage = QStringLiteral("index.html");
const QString stylesheet = QStringLiteral("style.css");

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList captures(const QString &text, const QRegularExpression &pattern)
{
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// A page's text without its comments: a link in a comment is no link.
QString pageText(const QString &path)
{
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return readText(path).remove(comment);
}

// The pages of the manual: the .html files of its folder.
QStringList pagesOf(const QDir &manual)
{
    return manual.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Page names the source hands to the help window: quoted texts such as
// "histogram.html" or "plots.html#graph", each with the file that names it.
QList<QPair<QString, QString>> pageNamesIn(const QDir &source)
{
    static const QRegularExpression quoted(QStringLiteral("\"([A-Za-z0-9_.-]+\\.html(?:#[A-Za-z0-9_.-]+)?)\""));
    QList<QPair<QString, QString>> names;
    QDirIterator it(source.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        for (const QString &name : captures(readText(file), quoted))
            names.append({name, source.relativeFilePath(file)});
    }
    return names;
}

// The anchors a page defines (id="..." or name="...").
QSet<QString> anchorsOf(const QString &page)
{
    static const QRegularExpression anchor(QStringLiteral("\\b(?:id|name)\\s*=\\s*\"([^\"]+)\""));
    const QStringList found = captures(pageText(page), anchor);
    return {found.begin(), found.end()};
}

// Why `target` ("page.html#anchor", "img/x.png", "#anchor") does not resolve
// from `page` in `manual`; empty when it does.
QString brokenTarget(const QDir &manual, const QString &page, const QString &target)
{
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    const QString path = hash < 0 ? target : target.left(hash);
    const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
    const QString file = path.isEmpty() ? page : path;
    const QString full = manual.filePath(file);
    if (!QDir::cleanPath(full).startsWith(QDir::cleanPath(manual.path()) + QLatin1Char('/')) ||
        !QFileInfo(full).isFile())
        return QStringLiteral("no file %1").arg(file);
    if (!anchor.isEmpty() && !anchorsOf(full).contains(anchor))
        return QStringLiteral("no anchor %1 in %2").arg(anchor, file);
    return {};
}

// Every link and picture of every page that does not resolve, as
// "page: target (why)". Web and mail addresses are not followed.
QStringList brokenLinks(const QDir &manual)
{
    static const QRegularExpression reference(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression outside(QStringLiteral("^(?:https?|mailto):"));
    QStringList broken;
    for (const QString &page : pagesOf(manual))
        for (const QString &target : captures(pageText(manual.filePath(page)), reference)) {
            if (outside.match(target).hasMatch())
                continue;
            const QString why = target.isEmpty() ? QStringLiteral("empty link") : brokenTarget(manual, page, target);
            if (!why.isEmpty())
                broken << QStringLiteral("%1: %2 (%3)").arg(page, target, why);
        }
    return broken;
}

// Whether a page links the shared stylesheet as the help window needs it:
// a <link> with type="text/css" (without the type it is ignored).
bool linksStylesheet(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<link\\b([^>]*)>"));
    static const QRegularExpression css(QStringLiteral("\\btype\\s*=\\s*\"text/css\""));
    const QString href = QStringLiteral("href=\"%1\"").arg(stylesheet);
    for (const QString &attributes : captures(text, tag))
        if (css.match(attributes).hasMatch() && attributes.contains(href))
            return true;
    return false;
}

// Pages that the contents page does not link, and pages without the shared
// stylesheet.
QStringList unlistedOrUnstyled(const QDir &manual)
{
    static const QRegularExpression link(QStringLiteral("\\bhref\\s*=\\s*\"([^\"#]+)(?:#[^\"]*)?\""));
    const QStringList linked = captures(pageText(manual.filePath(contentsPage)), link);
    QStringList faults;
    for (const QString &page : pagesOf(manual)) {
        if (page != contentsPage && !linked.contains(page))
            faults << QStringLiteral("%1 is not listed in %2").arg(page, contentsPage);
        if (!linksStylesheet(pageText(manual.filePath(page))))
            faults << QStringLiteral("%1 does not link %2 as text/css").arg(page, stylesheet);
    }
    return faults;
}

QStringList missingPages(const QList<QPair<QString, QString>> &names, const QDir &manual)
{
    QStringList missing;
    for (const auto &[name, file] : names) {
        const QString why = brokenTarget(manual, contentsPage, name);
        if (!why.isEmpty())
            missing << QStringLiteral("%1 names %2 (%3)").arg(file, name, why);
    }
    return missing;
}

const QDir manual(QStringLiteral(VURN_SOURCE_DIR "/doc"));
const QDir source(QStringLiteral(VURN_SOURCE_DIR "/src"));

void write(const QDir &dir, const QString &name, const QByteArray &text)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(Manual, EveryPageTheProgramNamesIsThere)
{
    const auto names = pageNamesIn(source);
    ASSERT_FALSE(names.isEmpty()) << "no page names found under " << source.path().toStdString();
    EXPECT_EQ(missingPages(names, manual).join('\n').toStdString(), "");
}

TEST(Manual, EveryLinkAndPictureResolves)
{
    ASSERT_TRUE(manual.exists(contentsPage));
    EXPECT_EQ(brokenLinks(manual).join('\n').toStdString(), "");
}

TEST(Manual, EveryPageIsOnTheContentsPageAndUsesTheStylesheet)
{
    ASSERT_TRUE(manual.exists(stylesheet));
    EXPECT_EQ(unlistedOrUnstyled(manual).join('\n').toStdString(), "");
}

// The checks above find each kind of fault in a small manual made for it.
TEST(Manual, TheChecksFindEachKindOfFault)
{
    QTemporaryDir dir;
    const QDir small(dir.path());
    write(small, "index.html",
          "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"><a href=\"a.html#usage\">A</a>"
          " <a href=\"gone.html\">B</a>"
          " <a href=\"#top\">top</a> <a href=\"https://example.org/x.html\">web</a>"
          " <!-- <a href=\"b.html\">a link in a comment</a> -->");
    write(small, "a.html", "<link rel=\"stylesheet\" href=\"style.css\"><h2 id=\"use\">Use</h2><img src=\"pic.png\">");
    write(small, "b.html", "<p>neither listed nor styled</p><a name=\"top\"></a>");
    write(small, "style.css", "body {}");

    EXPECT_EQ(brokenLinks(small), QStringList({"a.html: pic.png (no file pic.png)",
                                               "index.html: a.html#usage (no anchor usage in a.html)",
                                               "index.html: gone.html (no file gone.html)",
                                               "index.html: #top (no anchor top in index.html)"}));
    EXPECT_EQ(unlistedOrUnstyled(small),
              QStringList({"a.html does not link style.css as text/css", "b.html is not listed in index.html",
                           "b.html does not link style.css as text/css"}));
    EXPECT_EQ(missingPages({{"a.html", "x.cpp"}, {"b.html#top", "y.h"}, {"c.html", "z.cpp"}, {"a.html#use", "x.cpp"}},
                           small),
              QStringList({"z.cpp names c.html (no file c.html)"}));
}

} // namespace manual_test
