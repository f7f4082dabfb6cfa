// The benchmarks' sources. Each figure of R printed was measured in the same
// run: a counter named R_... is set through peer::report only, which sets it
// when R ran; none is written into a benchmark's source. The benchmarks that
// drive windows wait as the windows work: a window's computation runs on the
// tasks' own pool, so a wait for Qt's global pool ends before the window has
// its results, and the window a benchmark then reaches is none (such a
// benchmark ended in a segmentation fault).
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>

namespace peerfigures_test {

namespace {

// Every line of the benchmarks' sources with the place it stands at.
template <class Check> void everybenchline(Check check)
{
    QDirIterator it(QStringLiteral(VURN_SOURCE_DIR "/bench"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++files;
        for (int line = 1; !file.atEnd(); ++line)
            check(file.fileName().toStdString() + ":" + std::to_string(line) + ": ",
                  QString::fromUtf8(file.readLine()));
    }
    EXPECT_GT(files, 0) << "no benchmark sources found";
}

} // namespace

TEST(BenchmarkPeers, EveryFigureOfRComesFromTheSameRun)
{
    static const QRegularExpression written(QStringLiteral(R"(counters\s*\[\s*"R_)"));
    everybenchline([](const std::string &where, const QString &text) {
        EXPECT_FALSE(text.contains(written)) << where << "sets a figure of R itself: " << text.trimmed().toStdString();
    });
}

TEST(BenchmarkWindows, WaitForTheWindowsTasksAndReachNoWindowUnchecked)
{
    static const QRegularExpression globalPool(QStringLiteral(R"(QThreadPool::globalInstance\(\))"));
    static const QRegularExpression uncheckedFront(QStringLiteral(R"(Tform::front\(\)\s*->)"));
    everybenchline([](const std::string &where, const QString &text) {
        EXPECT_FALSE(text.contains(globalPool))
            << where << "waits on Qt's global pool, which runs no window's task (BackgroundTask::settle does)";
        EXPECT_FALSE(text.contains(uncheckedFront)) << where << "reaches the front window without checking that "
                                                                "there is one";
    });
}

} // namespace peerfigures_test
