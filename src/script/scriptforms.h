#pragma once
// The form and control classes scripts build small input windows with, as
// real widgets: TscriptForm (an empty form), TButton, TEdit, TLabel and
// TCheckBox, each made with Class.Create(AOwner).
//
// Every class: Left, Top, Width, Height, Visible, Enabled, Name (the
// widget's object name). The form: Caption, ModalResult, Show, ShowModal
// (through platform::ui(), so tests answer it; its result is the
// ModalResult, mrCancel when the form is closed otherwise) and Close. The
// controls: Parent (the form they sit on; freeing the form frees them);
// TButton: Caption, ModalResult (a click closes its form with it), OnClick;
// TEdit: Text; TLabel: Caption; TCheckBox: Caption, Checked, OnClick. Text
// and Caption name the same text, as do Checked and IsChecked.

#include "platform/scripter.h"

void defineformclasses(TatScripter &scripter);
