#include "platform/entries.h"

#include "platform/modal.h"

#include <QLineEdit>

#include <atomic>
#include <unistd.h>

namespace platform {

bool toInteger(const QString &text, int &n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok, 10);
    return ok;
}

bool readinteger(const QString &text, int &n)
{
    if (toInteger(text, n))
        return true;
    showError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return false;
}

bool readinteger(const QLineEdit *edit, int &n) { return readinteger(edit->text(), n); }

namespace {

std::atomic<double> setmemory{0};

double physicalmemory()
{
    static const double bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGESIZE);
        return pages > 0 && pagesize > 0 ? double(pages) * double(pagesize) : 0.0;
    }();
    return bytes;
}

} // namespace

double machinememory()
{
    const double set = setmemory.load();
    return set > 0 ? set : physicalmemory();
}

double setmachinememory(double bytes) { return setmemory.exchange(bytes); }

bool storefits(double bytes)
{
    // A machine that does not tell its memory refuses nothing here; its
    // allocation fails as before.
    const double held = machinememory();
    return held <= 0 || bytes <= held;
}

bool storeallowed(double bytes, const QString &what)
{
    if (storefits(bytes))
        return true;
    showError(QStringLiteral("Not enough memory for ") + what);
    return false;
}

} // namespace platform
