#pragma once
// The windows of a run. Start-up makes the main window and then, owned by
// the application and not shown, the long-lived windows that menu commands
// show; only then is the file named on the command line opened, so that a
// data file can restore the stratigraphic chart. The end of the run destroys
// them in reverse order.

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TmainForm;

class VurnWindows {
public:
    // `arguments` without the program name: the first names a file to open.
    explicit VurnWindows(const QStringList &arguments = {});
    ~VurnWindows();
    VurnWindows(const VurnWindows &) = delete;
    VurnWindows &operator=(const VurnWindows &) = delete;

    TmainForm &main() const { return *main_; }

private:
    std::unique_ptr<TmainForm> main_;
    std::vector<std::function<void()>> destroyers_; // in creation order
};
