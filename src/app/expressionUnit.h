#pragma once
// The "Evaluate expression" window: a formula typed or built from four
// lists is computed for every selected cell of the main table. The window
// is created once at start-up and only hidden when closed, so the history
// of formulas lasts for the whole run.

#include "app/expressioneval.h"
#include "platform/forms.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TexpressionForm : public Tform {
    Q_OBJECT
public:
    explicit TexpressionForm(QWidget *owner = nullptr);

    // Lists the table's columns and shows the window.
    void execute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void computeButtonClick();
    void insertIntoEdit(const QString &text);
    bool Edit1KeyDown(int key);

    QListWidget *colListBox, *valListBox, *funListBox, *opsListBox;
    QLineEdit *Edit1;
    QPushButton *closeButton, *computeButton;
    ExpressionHistory history;
};

// The one expression window of the run, made at start-up (null before start-up and after the end).
extern TexpressionForm *expressionForm;
