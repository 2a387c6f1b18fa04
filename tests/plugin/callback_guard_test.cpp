/*
 * Checks that Guarded turns an exception thrown by a callback into a Fail status and one log
 * message that starts with the callback's name, and passes a normal return status through.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "plugin/state/callback_guard.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

class CallbackGuardTest : public PluginTest {};

// Nothing throws out of a callback: the error reaches the log and the callback fails.
TEST_F(CallbackGuardTest, ErrorsEndTheCallbackInTheLog) {
    EXPECT_EQ(Guarded("Ostrake_PPGEvent", []() -> XSI::CStatus { throw std::bad_alloc(); }), XSI::CStatus::Fail);
    EXPECT_EQ(Guarded("Ostrake_Define", []() -> XSI::CStatus { throw std::runtime_error("broken"); }),
              XSI::CStatus::Fail);
    EXPECT_EQ(Guarded("XSILoadPlugin", [] { return XSI::CStatus(XSI::CStatus::OK); }), XSI::CStatus::OK);
    // Two messages for three calls: the callback that returned OK adds none here, and bad_alloc
    // gets wording of its own.
    EXPECT_EQ(Messages(2), (std::vector<std::string>{
                               "Ostrake_PPGEvent: not enough memory; what it was doing is undone",
                               "Ostrake_Define: broken; what it was doing is undone"}));
}

}  // namespace
}  // namespace ostrake::testing
