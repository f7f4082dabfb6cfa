/*
 * Computes a text from the selected table and shows it, in one of two ways. Without a refuse_
 * function, execute calculates directly and the window opens only if there is no error. With one,
 * refuse_ is asked first, then the window opens with a placeholder and the task hands its result
 * to showresult.
 */
#include "analysis/tabletextform.h"

#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <memory>

TtabletextForm::TtabletextForm(QWidget *owner, const QString &helpPage, const QString &caption, Compute compute,
                               const char *textName)
    : TtestForm(owner, helpPage), compute_(compute)
{
    setWindowTitle(caption);
    resultText = new platform::ResultText;
    resultText->setObjectName(QLatin1String(textName));
    setview(resultText);
}

void TtabletextForm::execute()
{
    TmyarrayP arr;
    if (!takearray(arr))
        return;
    if (!refuse_) {
        showresult(compute_(*arr));
        return;
    }
    const QString refusal = refuse_(*arr);
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    resultText->setmarkup(QStringLiteral("Processing ..."));
    show();
    // The closure owns the selection and has its own copy of the function pointer, so the
    // computation reads nothing from the form.
    task.start([selection = std::shared_ptr<const Tmyarray>(std::move(arr)), compute = compute_] {
        return compute(*selection);
    },
               [this](const TableText &result) { showresult(result); });
}

void TtabletextForm::showresult(const TableText &result)
{
    if (!result.error.isEmpty()) {
        platform::showError(result.error);
        return;
    }
    resultText->setmarkup(result.markup);
    show();
}
