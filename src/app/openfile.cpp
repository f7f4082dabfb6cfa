/*
 * Answers every open or save request with an error message, leaving the table untouched.
 */
#include "app/openfile.h"

#include "platform/modal.h"

void openfile(TmainData &, const QString &)
{
    platform::showError(QStringLiteral("Could not open file"));
}

int writeVurn(TmainData &, const QString &)
{
    platform::showError(QStringLiteral("Could not save file"));
    return 1;
}
