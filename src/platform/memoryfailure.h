#pragma once
// A failed allocation ends the command that made it, never the program.
// Where a command starts (a menu command, a file opened or saved, a
// window's background computation and its hand-back, the handling of any
// event: a button of a dialog, a key) an allocation that fails in it,
// std::bad_alloc or std::length_error from a size no container can hold, is
// caught and said in words, "Not enough memory for ...", and the program
// goes on; what owns the data the command changed puts it back.

#include <QApplication>
#include <QString>

#include <functional>

namespace platform {

// Runs command; when an allocation in it fails, runs recover (which puts
// back what the command changed) and then shows "Not enough memory for " +
// what, and returns false. Other exceptions pass on.
bool withinmemory(const std::function<void()> &command, const QString &what = QStringLiteral("this command"),
                  const std::function<void()> &recover = {});

// The program's application object: an allocation that fails while an
// event is handled shows "Not enough memory for this command" in place of
// ending the program.
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace platform
