// The benchmarks' figures of R: each one printed was measured in the same
// run. A counter named R_... is set through peer::report only, which sets it
// when R ran; none is written into a benchmark's source.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace peerfigures_test {

TEST(BenchmarkPeers, EveryFigureOfRComesFromTheSameRun)
{
    static const QRegularExpression written(QStringLiteral(R"(counters\s*\[\s*"R_)"));
    QDirIterator it(QStringLiteral(VURN_SOURCE_DIR "/bench"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++files;
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const QString text = QString::fromUtf8(file.readLine());
            EXPECT_FALSE(text.contains(written)) << file.fileName().toStdString() << ":" << line
                                                 << " sets a figure of R itself: " << text.trimmed().toStdString();
        }
    }
    EXPECT_GT(files, 0) << "no benchmark sources found";
}

} // namespace peerfigures_test
