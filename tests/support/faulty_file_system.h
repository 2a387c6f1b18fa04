#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "export/common/file_system.h"

namespace ostrake::testing {

// A file system that fails where a test asks and makes the system's own calls everywhere else,
// so that the faults hold for root too. Its faults may be set between exports, not during one.
class FaultyFileSystem : public FileSystem {
public:
    // A full disk: after `bytes` more bytes have been written, every write of every file fails
    // with "No space left on device" (the write that reaches the limit is cut short there).
    void FailWritesAfter(int64_t bytes) { bytesBeforeFullDisk_ = bytes; }
    // A write fault for one target: every write of a file made for `path` fails with "No space
    // left on device", whichever thread writes it.
    void FailWritesTo(const std::string& path);
    // A rename fault: the `number`-th call to Rename or Exchange from now on (1 the next) fails
    // with "Operation not permitted", as over an immutable file; with `andLater`, every call
    // after it too.
    void FailRename(int number, bool andLater = false) {
        renames_ = 0;
        renamesBeforeFault_ = number;
        renamesFailForGood_ = andLater;
    }
    // A file system that cannot trade two files' places (Exchange fails with ENOSYS).
    void CannotExchange() { cannotExchange_ = true; }
    // How many calls to Rename and Exchange were made.
    int Renames() const { return renames_; }

    int MakeTemporary(std::string& pattern, const std::string& target) override;
    ssize_t Write(int descriptor, const char* data, size_t size) override;
    int Close(int descriptor) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Exchange(const std::string& first, const std::string& second) override;

private:
    // Whether a write to the descriptor fails; else how much of `size` may be written.
    bool Refuses(int descriptor, size_t& size);
    // Counts a rename or an exchange; whether it fails.
    bool RenameFails();

    std::atomic<int64_t> bytesBeforeFullDisk_{-1};  // negative: the disk is never full
    std::mutex lock_;
    std::string faultyTarget_;
    std::set<int> faultyDescriptors_;  // the open files made for the faulty target
    std::atomic<int> renames_{0};
    int renamesBeforeFault_ = 0;  // 0: no rename fails
    bool renamesFailForGood_ = false;
    bool cannotExchange_ = false;
};

}  // namespace ostrake::testing
