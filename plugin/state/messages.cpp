#include "plugin/state/messages.h"

namespace ostrake {

void MessageBuffer::Add(std::string_view text, XSI::siSeverityType severity) {
    if (direct_) {
        XSI::Application().LogMessage(XSI::CString(text), severity);
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    held_.push_back({std::string(text), severity});
}

void MessageBuffer::LogAll() {
    std::vector<Held> held;
    {
        std::lock_guard<std::mutex> guard(lock_);
        held.swap(held_);
    }
    for (const Held& message : held) XSI::Application().LogMessage(XSI::CString(message.text), message.severity);
}

MessageBuffer*& ThreadMessageBuffer() {
    thread_local MessageBuffer* buffer = nullptr;
    return buffer;
}

}  // namespace ostrake
