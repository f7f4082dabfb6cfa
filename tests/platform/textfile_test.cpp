#include "platform/textfile.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace textfile_test {

TEST(TextFile, DecodeToUtf8)
{
    const struct {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBFmark\xC3\xA4", "mark\xC3\xA4"},
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},           // Windows-1252
        {QByteArray("\xFF\xFEx\0\xE4\0", 6), "x\xC3\xA4"},      // UTF-16 LE
        {QByteArray("\xFE\xFF\0x\0\xE4", 6), "x\xC3\xA4"},      // UTF-16 BE
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::decodeToUtf8(c.in), c.out) << c.in.toHex().toStdString();
}

// A text of many megabytes is checked in pieces on several threads: the
// pieces are cut between characters of two, three and four bytes, and a
// fault anywhere (a lone continuation byte, a cut-off last character, an
// encoded surrogate) is found whichever piece holds it.
TEST(TextFile, LargeTextCheckedAcrossPieces)
{
    QByteArray text;
    while (text.size() < (qsizetype(1) << 24))
        text += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // a, e acute, euro sign, a four-byte emoji
    EXPECT_TRUE(platform::isValidUtf8(text));
    const struct {
        qsizetype at;
        QByteArray bytes;
    } faults[] = {
        {1, "\x80"},                              // a continuation byte with no first byte
        {text.size() / 2 + 3, "\xED\xA0\x80"},  // a surrogate
        {text.size() * 3 / 4, "\xC3"},            // a first byte without its continuation
        {text.size(), "\xE2\x82"},               // cut off at the end
    };
    for (const auto &f : faults) {
        QByteArray faulty = text;
        faulty.insert(f.at, f.bytes);
        EXPECT_FALSE(platform::isValidUtf8(faulty)) << f.at;
    }
}

// A file of many megabytes is read in pieces side by side: every byte lands
// where it stands in the file, with nothing lost or doubled at the cuts.
TEST(TextFile, LargeFileReadWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    QByteArray written(qsizetype(20) * 1000 * 1000 + 7, Qt::Uninitialized);
    for (qsizetype k = 0; k < written.size(); ++k)
        written[k] = char((k * 131 + k / 4093) % 251);
    ASSERT_TRUE(platform::writeFileBytes(path, written));
    QByteArray read;
    ASSERT_TRUE(platform::readFileBytes(path, read));
    EXPECT_TRUE(read == written);
}

TEST(TextFile, ForEachLine)
{
    const struct {
        const char *text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
        {"\n\n", {"", ""}},
        {"a\r", {"a"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> lines;
        platform::forEachLine(c.text, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextFile, FirstCharacter)
{
    QTemporaryDir dir;
    const struct {
        QByteArray bytes;
        QChar first;
    } cases[] = {
        {":abc", QLatin1Char(':')},
        {"\xEF\xBB\xBF.x", QLatin1Char('.')},
        {QByteArray("\xFF\xFE:\0", 4), QLatin1Char(':')},
        {"", QChar()},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("f"));
        ASSERT_TRUE(platform::writeFileBytes(path, c.bytes));
        EXPECT_EQ(platform::firstCharacter(path), c.first);
    }
    EXPECT_EQ(platform::firstCharacter(dir.filePath(QStringLiteral("missing"))), QChar());
}

} // namespace textfile_test
