#pragma once
#include <exception>
#include <new>
#include <string>

#include "plugin/state/messages.h"
#include "xsi_status.h"

namespace ostrake {

// Runs one callback's work so that nothing throws out of it into the host: running out of
// memory, or any other exception, ends the callback with an error in the host's log, and the
// callback reports failure. What the work had begun is undone by its own records (an export's
// temporary files are removed as its file transaction ends).
template <typename Work>
XSI::CStatus Guarded(const char* callback, Work work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        Log(std::string(callback) + ": not enough memory; what it was doing is undone", XSI::siErrorMsg);
    } catch (const std::exception& error) {
        Log(std::string(callback) + ": " + error.what() + "; what it was doing is undone", XSI::siErrorMsg);
    } catch (...) {
        Log(std::string(callback) + ": an unknown error; what it was doing is undone", XSI::siErrorMsg);
    }
    return XSI::CStatus::Fail;
}

}  // namespace ostrake
