#include <gtest/gtest.h>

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

}  // namespace
