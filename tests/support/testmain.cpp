#include "testsupport.h"

#include "platform/memoryfailure.h"
#include "platform/threadexit.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Each test starts with an empty prompt record and answer queue, and fails
// when a prompt that needs an answer finds none.
class ModalListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        testsupport::modal().clear();
        testsupport::modal().onUnexpected = [](const platform::Prompt &p) {
            ADD_FAILURE() << "unexpected modal prompt: " << p.text.toStdString();
        };
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        platform::Application app(argc, argv);
        platform::setUi(&testsupport::modal());
        testing::InitGoogleTest(&argc, argv);
        testing::UnitTest::GetInstance()->listeners().Append(new ModalListener);
        status = RUN_ALL_TESTS();
    }
    platform::awaitLoneThread();
    return status;
}
