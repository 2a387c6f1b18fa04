#pragma once
#include "xsi_status.h"
#include "xsi_string.h"

namespace XSI {

// The host's one progress bar. It keeps no state of its own: every wrapper speaks to the same bar.
class ProgressBar {
public:
    CStatus PutValue(int value);
    int GetValue() const;
    CStatus PutMinimum(int value);
    int GetMinimum() const;
    CStatus PutMaximum(int value);
    int GetMaximum() const;
    CStatus PutStep(int value);
    int GetStep() const;
    CStatus PutVisible(bool visible);
    bool GetVisible() const;
    CStatus PutCaption(const CString& caption);
    CString GetCaption() const;
    CStatus PutStatusText(const CString& text);
    CStatus PutCancelEnabled(bool enabled);
    bool GetCancelEnabled() const;
    bool IsCancelPressed() const;
    // Advances by the step (or by the given amount) and returns the new value.
    int Increment(int amount = 0);
};

class UIToolkit {
public:
    ProgressBar GetProgressBar() const { return ProgressBar(); }
};

}  // namespace XSI
