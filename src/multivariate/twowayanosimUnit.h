#pragma once
// The two-way ANOSIM dialogs: "Two-way ANOSIM" (crossed, with replication)
// and "Two-way ANOSIM without replication". Factor A is the first Group
// column, B the second; each is tested within the levels of the other. The
// result is a short text; the test runs as the window's background task.

#include "multivariate/distancetestform.h"
#include "multivariate/twowayanosim.h"

class TtwowayanosimForm : public TdistancetestForm {
    Q_OBJECT
public:
    explicit TtwowayanosimForm(QWidget *owner = nullptr);

    void compute() override;

protected:
    // What the dialog without replication changes.
    struct Variant {
        const char *name, *caption, *helppage, *title;
        int minlevels;
        const char *levelsmessage;
        bool onerowpercombination;
        const char *trailer; // after the last p
        TwowayAnosim (*test)(const TwowayAnosimInput &);
    };
    TtwowayanosimForm(QWidget *owner, const Variant &variant);

private:
    QString refusal(const Tmyarray &a) const override;

    Variant variant_;
};

class TtwowayanosimNorepForm : public TtwowayanosimForm {
    Q_OBJECT
public:
    explicit TtwowayanosimNorepForm(QWidget *owner = nullptr);
};
