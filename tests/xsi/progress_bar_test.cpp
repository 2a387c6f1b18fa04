#include <gtest/gtest.h>

#include <thread>

#include "document/progress_state.h"
#include "xsi_application.h"

namespace {

TEST(ProgressBarTest, CancelIsPressedAfterTheGivenIncrements) {
    XSI::host::ResetProgress();
    XSI::host::PressCancelAfter(2);
    XSI::ProgressBar bar = XSI::Application().GetUIToolkit().GetProgressBar();
    bar.PutCancelEnabled(true);
    bar.PutVisible(true);
    EXPECT_FALSE(bar.IsCancelPressed());
    bar.Increment();
    EXPECT_FALSE(bar.IsCancelPressed());
    bar.Increment();
    EXPECT_TRUE(bar.IsCancelPressed());
    EXPECT_EQ(bar.GetValue(), 2);
    // Shown again, the count starts afresh; a bar without a cancel button never reports it.
    bar.PutVisible(false);
    bar.PutVisible(true);
    EXPECT_FALSE(bar.IsCancelPressed());
    bar.PutCancelEnabled(false);
    bar.Increment();
    bar.Increment();
    EXPECT_FALSE(bar.IsCancelPressed());
    XSI::host::ResetProgress();
}

// A press from another thread (as a signal handler makes it) holds for every bar shown from then
// on until the bar's state is reset; a bar without a cancel button still never reports it.
TEST(ProgressBarTest, CancelPressedFromOutsideHoldsUntilReset) {
    XSI::host::ResetProgress();
    XSI::ProgressBar bar = XSI::Application().GetUIToolkit().GetProgressBar();
    bar.PutCancelEnabled(true);
    std::thread([] { XSI::host::PressCancelFromOutside(); }).join();
    EXPECT_FALSE(bar.IsCancelPressed()) << "a hidden bar reports no press";
    bar.PutVisible(true);
    EXPECT_TRUE(bar.IsCancelPressed());
    bar.PutVisible(false);
    bar.PutVisible(true);
    EXPECT_TRUE(bar.IsCancelPressed());
    bar.PutCancelEnabled(false);
    EXPECT_FALSE(bar.IsCancelPressed());
    XSI::host::ResetProgress();
    bar.PutCancelEnabled(true);
    bar.PutVisible(true);
    EXPECT_FALSE(bar.IsCancelPressed());
    XSI::host::ResetProgress();
}

}  // namespace
