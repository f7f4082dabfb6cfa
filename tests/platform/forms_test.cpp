#include "platform/forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

namespace forms_test {

namespace {

class TplainForm : public Tform {
public:
    explicit TplainForm(QWidget *owner = nullptr) : Tform(owner) {}
};

class TderivedForm : public TplainForm {
public:
    explicit TderivedForm(QWidget *owner = nullptr) : TplainForm(owner) {}
};

class TfreedForm : public Tform {
public:
    explicit TfreedForm(QWidget *owner = nullptr) : Tform(owner) { setAttribute(Qt::WA_DeleteOnClose); }
};

void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// The last open window of the class itself is reused, hidden or not; a
// window of a derived class (another dialog) is not taken for it, nor the
// other way round.
TEST(Forms, LastOpenWindowOfTheClassItselfIsReused)
{
    std::unique_ptr<TplainForm> first(new TplainForm);
    std::unique_ptr<TplainForm> second(new TplainForm);
    std::unique_ptr<TderivedForm> derived(new TderivedForm);
    EXPECT_EQ(findorcreateform<TplainForm>(nullptr), second.get());
    EXPECT_EQ(findorcreateform<TderivedForm>(nullptr), derived.get());
    second.reset();
    first->hide(); // hidden windows are found as well
    EXPECT_EQ(findorcreateform<TplainForm>(nullptr), first.get());
    first.reset();
    TplainForm *made = findorcreateform<TplainForm>(nullptr);
    ASSERT_NE(made, static_cast<TplainForm *>(derived.get()));
    delete made;
}

// A window that frees itself on closing is not found again while its
// deletion still waits for the event loop, whichever way it was closed.
TEST(Forms, ClosedWindowThatFreesItselfIsNotReused)
{
    for (const bool byEscape : {false, true}) {
        auto *closed = findorcreateform<TfreedForm>(nullptr);
        closed->show();
        if (byEscape)
            closed->reject();
        else
            closed->close();
        auto *fresh = findorcreateform<TfreedForm>(nullptr);
        ASSERT_NE(fresh, closed) << byEscape;
        flushDeletions();
        EXPECT_EQ(findorcreateform<TfreedForm>(nullptr), fresh) << byEscape;
        delete fresh;
    }
}

} // namespace forms_test
