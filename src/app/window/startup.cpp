#include "app/window/startup.h"

#include "app/expressionUnit.h"
#include "files/chartlines.h"
#include "files/importsettingsUnit.h"
#include "app/window/mainUnit.h"
#include "graph/basketUnit.h"
#include "graph/graphprefUnit.h"
#include "script/scriptUnit.h"
#include "strat/stratchartUnit.h"

namespace {

// Makes the window a global form variable points to; returns how to destroy it.
template <class T> std::function<void()> create(T *&global)
{
    global = new T(nullptr);
    return [&global] {
        delete global;
        global = nullptr;
    };
}

} // namespace

VurnWindows::VurnWindows(const QStringList &arguments) : main_(std::make_unique<TmainForm>())
{
    usegraphprefforms();
    destroyers_.push_back(create(expressionForm));
    destroyers_.push_back(create(basketForm));
    destroyers_.push_back(create(importsettingsForm));
    destroyers_.push_back(create(stratchartForm));
    // The chart travels in the native data file from the first file opened.
    setChartFileLines(stratchartForm);
    destroyers_.push_back([] { setChartFileLines(nullptr); });
    destroyers_.push_back(create(scriptForm));
    destroyers_.push_back(create(scriptoutputForm));
    // Scripts run menu commands by name through the main window.
    setscriptmenurunner([main = main_.get()](const QString &name) { main->runScriptCommand(name); });
    destroyers_.push_back([] { setscriptmenurunner(nullptr); });
    if (!arguments.isEmpty())
        main_->openfile(arguments.first());
}

VurnWindows::~VurnWindows()
{
    for (auto it = destroyers_.rbegin(); it != destroyers_.rend(); ++it)
        (*it)();
    main_.reset();
}
