/*
 * Gives scripts a form class and four controls, each a script object that holds a Qt widget.
 * defineformclasses registers the classes; a constructor call makes the object and its widget, and
 * the property and method routines find the current object and reach the widget through checked
 * access. A click travels from Qt's signal to the script's OnClick handler and may then close the
 * form with the button's ModalResult. ShowModal waits inside a dialog loop, so handlers run while
 * it is still under way, and a timer there watches for a request to stop.
 */
#include "script/scriptforms.h"

#include "platform/modal.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

using script::Value;

constexpr int mrCancel = 2;
// OnClick is the first event its classes define.
constexpr int clickEvent = 0;
// Positions and sizes beyond these are refused rather than handed to the window system.
constexpr std::int64_t largestExtent = 100000;

// What a form and a control share: the widget, destroyed with the object.
class ScriptWidget : public script::Object {
public:
    explicit ScriptWidget(QWidget *widget) : widget_(widget) {}
    // Qt deletes a form's child widgets with the form; widget_ is then null and the delete does
    // nothing. A plain pointer would delete the control twice.
    ~ScriptWidget() override { delete widget_.data(); }

    QWidget &widget(const TatVirtualMachine &vm) const
    {
        // A script can still hold a control whose form is gone; using it becomes a run-time error
        // of the script instead of a null access.
        if (!widget_)
            vm.RaiseError(QStringLiteral("The control's form has been destroyed"));
        return *widget_;
    }
    // The form the widget is on (or is), closed with mrCancel when a
    // handler fails, so that the run can end.
    void closeForm() const
    {
        // window() gives the widget itself when it has no parent, so for a form the cast finds the
        // form, and for a control without one it gives null and nothing is closed.
        if (auto *form = widget_ ? qobject_cast<QDialog *>(widget_->window()) : nullptr)
            form->reject();
    }
    bool shown = true; // a control's Visible, kept while it has no form

protected:
    void freed() override
    {
        // Takes the widget off the screen now; its deletion is left to the destructor.
        if (widget_)
            widget_->hide();
    }
    QPointer<QWidget> widget_;
};

class ScriptForm : public ScriptWidget {
public:
    ScriptForm() : ScriptWidget(new QDialog)
    {
        // A new form stays off the screen until the script shows it, while a control starts out as
        // visible.
        shown = false;
        widget_->resize(320, 240);
    }
    QDialog &dialog(const TatVirtualMachine &vm) const { return static_cast<QDialog &>(widget(vm)); }
    // True while ShowModal waits on this form, so that a handler cannot start a second one on it.
    bool modal = false;

protected:
    void freed() override { closeForm(); } // also ends a ShowModal under way
};

// A button or check box: OnClick runs when the user clicks it.
class ScriptClickable : public ScriptWidget {
public:
    explicit ScriptClickable(QAbstractButton *button) : ScriptWidget(button)
    {
        // The button is also the connection's context, so the connection ends with the button and
        // the captured object is not called through it afterwards.
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { clicked(); });
    }
    int modalResult = 0;

private:
    void clicked()
    {
        // The handler runs first and the rest is decided from what it leaves: a failure closes the
        // form, and a modalResult it has just set counts for this same click. If it sets 1, the
        // form closes and ShowModal returns 1.
        if (!fire(clickEvent)) {
            closeForm();
            return;
        }
        // The handler may have destroyed the form and this button with it, so widget_ is tested
        // again.
        if (modalResult == 0 || !widget_)
            return;
        if (auto *form = qobject_cast<QDialog *>(widget_->window()))
            form->done(modalResult);
    }
};

template <class W> W &widgetOf(const TatVirtualMachine &vm)
{
    // The cast checks the real widget type, so a property meant for one class and used on an
    // object of another ends in a script error.
    auto *w = qobject_cast<W *>(&vm.CurrentObject<ScriptWidget>().widget(vm));
    if (!w)
        vm.RaiseError(QStringLiteral("'%1' does not belong to this object").arg(vm.MethodName()));
    return *w;
}

std::int64_t extent(const TatVirtualMachine &vm, std::int64_t low)
{
    // Both limits are allowed, and the test is made before callers narrow the value to int.
    // Positions pass a negative low and sizes pass 0, so Left may be -5 but Height may not.
    const std::int64_t v = vm.GetInputArgAsInteger(0);
    if (v < low || v > largestExtent)
        vm.RaiseError(QStringLiteral("%1 must be from %2 to %3, not %4")
                          .arg(vm.MethodName())
                          .arg(low)
                          .arg(largestExtent)
                          .arg(v));
    return v;
}

// A property read from and written to the object's widget, of type W.
template <class W>
void widgetProp(TatClass &c, std::initializer_list<const char *> names, Value (*get)(W &),
                void (*set)(W &, const TatVirtualMachine &))
{
    // Several names share one pair of accessors, so Caption and Text of a button are the same
    // value.
    for (const char *name : names)
        c.DefineProp(
            QLatin1String(name), [get](TatVirtualMachine &vm) { vm.ReturnOutputArg(get(widgetOf<W>(vm))); },
            [set](TatVirtualMachine &vm) { set(widgetOf<W>(vm), vm); });
}

void defineGeometry(TatClass &c)
{
    // move and resize take both values at once, so each setter passes the other one back
    // unchanged. A control's position counts from its form, a form's from the screen.
    widgetProp<QWidget>(
        c, {"Left"}, [](QWidget &w) { return Value::integer(w.x()); },
        [](QWidget &w, const TatVirtualMachine &vm) { w.move(int(extent(vm, -largestExtent)), w.y()); });
    widgetProp<QWidget>(
        c, {"Top"}, [](QWidget &w) { return Value::integer(w.y()); },
        [](QWidget &w, const TatVirtualMachine &vm) { w.move(w.x(), int(extent(vm, -largestExtent))); });
    widgetProp<QWidget>(
        c, {"Width"}, [](QWidget &w) { return Value::integer(w.width()); },
        [](QWidget &w, const TatVirtualMachine &vm) { w.resize(int(extent(vm, 0)), w.height()); });
    widgetProp<QWidget>(
        c, {"Height"}, [](QWidget &w) { return Value::integer(w.height()); },
        [](QWidget &w, const TatVirtualMachine &vm) { w.resize(w.width(), int(extent(vm, 0))); });
    widgetProp<QWidget>(
        c, {"Enabled"}, [](QWidget &w) { return Value::boolean(w.isEnabled()); },
        [](QWidget &w, const TatVirtualMachine &vm) { w.setEnabled(vm.GetInputArgAsBoolean(0)); });
    widgetProp<QWidget>(
        c, {"Name"}, [](QWidget &w) { return Value::string(w.objectName()); },
        [](QWidget &w, const TatVirtualMachine &vm) { w.setObjectName(vm.GetInputArgAsString(0)); });
}

// Visible: a form shows or hides at once; a control keeps the setting until
// it has a form to show on.
void defineVisible(TatClass &c)
{
    c.DefineProp(
        QStringLiteral("Visible"),
        [](TatVirtualMachine &vm) {
            const ScriptWidget &o = vm.CurrentObject<ScriptWidget>();
            const QWidget &w = o.widget(vm);
            // Qt reports a control as not visible while its form is hidden, so a control on a form
            // answers its own setting instead.
            vm.ReturnOutputArg(Value::boolean(w.isWindow() ? w.isVisible() : o.shown));
        },
        [](TatVirtualMachine &vm) {
            ScriptWidget &o = vm.CurrentObject<ScriptWidget>();
            QWidget &w = o.widget(vm);
            o.shown = vm.GetInputArgAsBoolean(0);
            // To Qt a control without a parent is a window, and showing it would put it on the
            // desktop by itself. Its setting is kept in shown until Parent is set.
            if (!w.isWindow() || dynamic_cast<ScriptForm *>(&o))
                w.setVisible(o.shown);
        });
}

// Closes a form shown modally when the script is asked to stop.
void stopWith(QDialog &form, const TatVirtualMachine &vm, QTimer &timer)
{
    // The script waits in ShowModal and cannot notice a stop by itself, so the request is polled
    // ten times a second from the dialog's own event loop.
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &form, [&form, &vm] {
        if (vm.StopRequested())
            form.reject();
    });
    timer.start();
}

void showModalProc(TatVirtualMachine &vm)
{
    ScriptForm &f = vm.CurrentObject<ScriptForm>();
    QDialog &form = f.dialog(vm);
    if (f.modal)
        vm.RaiseError(QStringLiteral("The form is already shown modally"));
    f.modal = true;
    // The timer lives as long as this call, which also keeps the references its handler captured
    // valid.
    QTimer stop;
    stopWith(form, vm, stop);
    // Returns when the form has closed; the script's event handlers run inside this call.
    const int result = platform::ui().execDialog(form);
    // Cleared before CheckStop, so a run that ends there does not leave the form marked as modal.
    f.modal = false;
    vm.CheckStop();
    // QDialog::Rejected is 0, and the script gets 2 for it. Other results pass unchanged.
    vm.ReturnOutputArg(Value::integer(result == QDialog::Rejected ? mrCancel : result));
}

void defineForm(TatScripter &s)
{
    TatClass &c = s.DefineClass(QStringLiteral("TscriptForm"), 1, [](TatVirtualMachine &vm) {
        auto form = std::make_unique<ScriptForm>();
        form->setOwner(vm.GetInputArgAsObject(0));
        return form;
    });
    defineGeometry(c);
    defineVisible(c);
    widgetProp<QDialog>(
        c, {"Caption"}, [](QDialog &d) { return Value::string(d.windowTitle()); },
        [](QDialog &d, const TatVirtualMachine &vm) { d.setWindowTitle(vm.GetInputArgAsString(0)); });
    // Setting a ModalResult other than 0 closes the form with it.
    widgetProp<QDialog>(
        c, {"ModalResult"}, [](QDialog &d) { return Value::integer(d.result()); },
        [](QDialog &d, const TatVirtualMachine &vm) {
            const std::int64_t r = vm.GetInputArgAsInteger(0);
            // 0 must not reach done, which would close the form as cancelled. Larger numbers are
            // clamped, so the cast cannot change their sign.
            if (r != 0)
                d.done(int(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX)));
        });
    c.DefineMethod(QStringLiteral("Show"), 0, tkNone, [](TatVirtualMachine &vm) {
        QDialog &d = widgetOf<QDialog>(vm);
        d.show();
        d.raise();
    });
    c.DefineMethod(QStringLiteral("ShowModal"), 0, tkInteger, showModalProc);
    // Closing counts as a cancel: a ShowModal under way on the form returns 2.
    c.DefineMethod(QStringLiteral("Close"), 0, tkNone, [](TatVirtualMachine &vm) { widgetOf<QDialog>(vm).reject(); });
}

// The Parent of a control: the form it sits on, or nil.
void defineParent(TatClass &c)
{
    c.DefineProp(
        QStringLiteral("Parent"), [](TatVirtualMachine &vm) { vm.ReturnOutputArg(vm.CurrentObject<ScriptWidget>().parent()); },
        [](TatVirtualMachine &vm) {
            ScriptWidget &control = vm.CurrentObject<ScriptWidget>();
            QWidget &w = control.widget(vm);
            script::Object *parent = vm.GetInputArgAsObject(0);
            auto *form = dynamic_cast<ScriptForm *>(parent);
            // nil is accepted and takes the control off its form; an object of another kind is
            // refused before anything changes.
            if (parent && !form)
                vm.RaiseError(QStringLiteral("A control's Parent is a form"));
            w.setParent(form ? &form->dialog(vm) : nullptr);
            // Qt hides a widget when its parent changes, so the kept setting has to be applied
            // again.
            if (form)
                w.setVisible(control.shown);
            // The object's parent is recorded last, so an error above leaves both widget and
            // object with their old parent.
            control.setParent(parent);
        });
}

template <class W, class O = ScriptWidget> TatClass &defineControl(TatScripter &s, const char *name, QSize size)
{
    TatClass &c = s.DefineClass(QLatin1String(name), 1, [size](TatVirtualMachine &vm) {
        // The widget starts without a parent and belongs to the script object made below, whose
        // destructor deletes it unless a form has done so.
        auto *w = new W;
        w->resize(size);
        auto control = std::make_unique<O>(w);
        control->setOwner(vm.GetInputArgAsObject(0));
        return control;
    });
    defineGeometry(c);
    defineVisible(c);
    defineParent(c);
    return c;
}

void defineText(TatClass &c, std::initializer_list<const char *> names)
{
    // QAbstractButton is the common base of the push button and the check box, so one pair of
    // accessors serves both.
    widgetProp<QAbstractButton>(
        c, names, [](QAbstractButton &b) { return Value::string(b.text()); },
        [](QAbstractButton &b, const TatVirtualMachine &vm) { b.setText(vm.GetInputArgAsString(0)); });
}

void defineControls(TatScripter &s)
{
    TatClass &button = defineControl<QPushButton, ScriptClickable>(s, "TButton", {75, 25});
    defineText(button, {"Caption", "Text"});
    button.DefineProp(
        QStringLiteral("ModalResult"),
        [](TatVirtualMachine &vm) { vm.ReturnOutputArg(Value::integer(vm.CurrentObject<ScriptClickable>().modalResult)); },
        [](TatVirtualMachine &vm) {
            // The number is just stored and takes effect at the next click, unlike a form's
            // ModalResult, which closes the form when set.
            vm.CurrentObject<ScriptClickable>().modalResult = int(extent(vm, -largestExtent));
        });
    // Must stay the first event defined on the class, because clicked() fires it by its index, 0.
    button.DefineEvent(QStringLiteral("OnClick"));

    TatClass &edit = defineControl<QLineEdit>(s, "TEdit", {121, 23});
    widgetProp<QLineEdit>(
        edit, {"Text"}, [](QLineEdit &e) { return Value::string(e.text()); },
        [](QLineEdit &e, const TatVirtualMachine &vm) { e.setText(vm.GetInputArgAsString(0)); });

    TatClass &label = defineControl<QLabel>(s, "TLabel", {65, 17});
    widgetProp<QLabel>(
        label, {"Caption", "Text"}, [](QLabel &l) { return Value::string(l.text()); },
        [](QLabel &l, const TatVirtualMachine &vm) {
            l.setText(vm.GetInputArgAsString(0));
            // The label takes the size of its new text, so a Width or Height set before the text
            // is lost; a script sets them afterwards.
            l.adjustSize();
        });

    TatClass &check = defineControl<QCheckBox, ScriptClickable>(s, "TCheckBox", {120, 21});
    defineText(check, {"Caption", "Text"});
    // Setting Checked from the script does not run OnClick, since Qt sends clicked for the user's
    // clicks and not for setChecked.
    widgetProp<QCheckBox>(
        check, {"Checked", "IsChecked"}, [](QCheckBox &b) { return Value::boolean(b.isChecked()); },
        [](QCheckBox &b, const TatVirtualMachine &vm) { b.setChecked(vm.GetInputArgAsBoolean(0)); });
    check.DefineEvent(QStringLiteral("OnClick"));
}

} // namespace

void defineformclasses(TatScripter &scripter)
{
    defineForm(scripter);
    defineControls(scripter);
}
