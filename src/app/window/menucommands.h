#pragma once
// The main menu as one table: every command's caption path, component name,
// shortcut, script name and launcher. The menu bar is built from it, and
// scripts run commands through it by their script names.
//
// A command whose dialog is not part of the program yet has a null launcher:
// its item is shown disabled. To make it available, include the dialog's
// header in menucommands.cpp and give the row its launcher, normally
// launch<TsomethingForm>, which finds or creates the dialog's window and runs
// its execute.

#include "platform/forms.h"

#include <vector>

class TmainForm;

using MenuLauncher = void (*)(TmainForm &);

struct MenuCommand {
    const char *path;       // captions from the menu bar down, joined by " > "
    const char *name;       // component name of the item; its handler is this name followed by "Click"
    const char *shortcut;   // "Ctrl+O", or empty
    const char *scriptName; // the name scripts run it by, or empty
    MenuLauncher launch;    // null while the command is not available
};

// The whole menu tree in menu order.
const std::vector<MenuCommand> &menuCommands();

// The usual launcher: the dialog's one window, owned by the main window, runs
// execute on the current selection.
template <class T> void launch(TmainForm &owner);
