// The command's last guard: nothing it throws escapes, each failure becomes a message and
// status 1, and the run's objects are unwound first.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "app/command_guard.h"

namespace ostrake::cli {
namespace {

struct Unwound {
    bool& flag;
    ~Unwound() { flag = true; }
};

TEST(app_command_guard, FailuresBecomeAMessageAndStatusOne) {
    EXPECT_EQ(RunGuarded([] { return 2; }), 2);
    struct Case {
        std::function<void()> fail;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[] { throw std::bad_alloc(); }, "ostrake: out of memory; the command stopped\n"},
        {[] { throw std::length_error("basic_string::_M_create"); }, "ostrake: basic_string::_M_create; the command stopped\n"},
        {[] { throw 42; }, "ostrake: an unknown failure; the command stopped\n"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.message);
        bool unwound = false;
        ::testing::internal::CaptureStderr();
        const int status = RunGuarded([&] {
            const Unwound run{unwound};
            failure.fail();
            return 0;
        });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), failure.message);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(unwound);
    }
}

}  // namespace
}  // namespace ostrake::cli
