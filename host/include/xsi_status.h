#pragma once
#include <cstdint>

namespace XSI {

// Result of a host operation or plug-in callback.
class CStatus {
public:
    enum Code : uint32_t {
        OK = 0,
        False = 1,
        Abort = 0x80004004u,
        Fail = 0x80004005u,
        Unexpected = 0x8000FFFFu,
        MemberNotFound = 0x80020003u,
        InvalidArgument = 0x80070057u,
        AccessDenied = 0x80070005u,
    };

    CStatus(Code code = OK) : code_(code) {}
    CStatus(uint32_t code, int) : code_(static_cast<Code>(code)) {}

    Code GetCode() const { return code_; }
    // OK and False both count as success, as in the host.
    bool Succeeded() const { return code_ == OK || code_ == False; }
    bool operator==(const CStatus& other) const { return code_ == other.code_; }
    bool operator==(Code code) const { return code_ == code; }

private:
    Code code_;
};

}  // namespace XSI
