// The spreadsheet (.xls) reader on libfreexl on any bytes, from the import's
// default first cell.
#include "fuzzsupport.h"

// Two faults of libfreexl 1.0.6 itself, which Vurn cannot mend: it hands
// iconv a length taken from the file over a buffer of its own (a damaged
// string record), a read past that buffer; and freexl_close leaves blocks of
// some damaged workbooks unfreed. Reports of both inside the library are
// passed over so that the fuzzing goes on into the rest of the reader.
extern "C" const char *__asan_default_suppressions() { return "interceptor_via_lib:libfreexl.so\n"; }
extern "C" const char *__lsan_default_suppressions() { return "leak:libfreexl.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = fuzz::memoryFileName(data, size);
    if (name.isEmpty())
        return 0;
    fuzz::Table table;
    table.data.readexcelsheet(name, [] { return true; });
    return 0;
}
