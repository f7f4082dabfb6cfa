#include "testsupport.h"

#include <gtest/gtest.h>

namespace testsupport {

platform::ScriptedModal &modal()
{
    static platform::ScriptedModal m;
    return m;
}

} // namespace testsupport
