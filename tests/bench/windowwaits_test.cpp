// The benchmarks that drive windows wait as the windows work: a window's
// computation runs on the tasks' own pool, so a wait for Qt's global pool
// ends before the window has its results, and the window a benchmark then
// reaches is none. Such a benchmark ended in a segmentation fault.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace windowwaits_test {

TEST(BenchmarkWindows, WaitForTheWindowsTasksAndReachNoWindowUnchecked)
{
    static const QRegularExpression globalPool(QStringLiteral(R"(QThreadPool::globalInstance\(\))"));
    static const QRegularExpression uncheckedFront(QStringLiteral(R"(Tform::front\(\)\s*->)"));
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
            const std::string where = file.fileName().toStdString() + ":" + std::to_string(line) + ": ";
            EXPECT_FALSE(text.contains(globalPool))
                << where << "waits on Qt's global pool, which runs no window's task (BackgroundTask::settle does)";
            EXPECT_FALSE(text.contains(uncheckedFront)) << where << "reaches the front window without checking that "
                                                                    "there is one";
        }
    }
    EXPECT_GT(files, 0) << "no benchmark sources found";
}

} // namespace windowwaits_test
