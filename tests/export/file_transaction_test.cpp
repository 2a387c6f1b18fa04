// The files of a transaction wait for it and go in place in the order they were made; a file
// that was given no transaction is in place as soon as it is complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "export/common/file_output.h"
#include "export/common/file_system.h"
#include "document/message_log.h"
#include "support/faulty_file_system.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// The system's file system, noting the target of every rename and exchange that succeeds, in
// their order.
class RenameLog : public FileSystem {
public:
    int Rename(const std::string& from, const std::string& to) override {
        return Noted(FileSystem::Rename(from, to), to);
    }
    int Exchange(const std::string& first, const std::string& second) override {
        return Noted(FileSystem::Exchange(first, second), second);
    }
    std::vector<std::string> Targets() {
        std::lock_guard<std::mutex> guard(lock_);
        return targets_;
    }

private:
    int Noted(int result, const std::string& target) {
        std::lock_guard<std::mutex> guard(lock_);
        if (result == 0) targets_.push_back(fs::path(target).filename().string());
        return result;
    }
    std::mutex lock_;
    std::vector<std::string> targets_;
};

void Complete(AtomicFile& file, const std::string& text) {
    ASSERT_TRUE(file.Open());
    file.Write(text);
    ASSERT_TRUE(file.Commit());
}

TEST(FileTransactionTest, ItsFilesWaitForItAndGoInPlaceInTheOrderTheyWereMade) {
    for (bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "ended without a commit");
        TempFolder temp;
        WriteFile(temp.Path() / "b.txt", "earlier b");
        RenameLog files;
        {
            FileTransaction transaction(files);
            AtomicFile a(temp / "a.txt", transaction), b(temp / "b.txt", transaction), c(temp / "c.txt", transaction);
            AtomicFile alone(temp / "alone.txt", files);
            Complete(c, "c");
            Complete(alone, "alone");
            Complete(a, "a");
            Complete(b, "b");
            EXPECT_EQ(files.Targets(), std::vector<std::string>{"alone.txt"});
            EXPECT_EQ(ReadFile(temp.Path() / "b.txt"), "earlier b");
            if (committed) {
                EXPECT_TRUE(transaction.Commit());
            }
        }
        const std::set<std::string> kept = committed ? std::set<std::string>{"a.txt", "alone.txt", "b.txt", "c.txt"}
                                                     : std::set<std::string>{"alone.txt", "b.txt"};
        EXPECT_EQ(FolderEntries(temp.Path()), kept);
        EXPECT_EQ(ReadFile(temp.Path() / "b.txt"), committed ? "b" : "earlier b");
        EXPECT_EQ(ReadFile(temp.Path() / "alone.txt"), "alone");
        const std::vector<std::string> renamed = committed
                                                     ? std::vector<std::string>{"alone.txt", "a.txt", "b.txt", "c.txt"}
                                                     : std::vector<std::string>{"alone.txt"};
        EXPECT_EQ(files.Targets(), renamed);
    }
}

// A commit whose rename fails takes back the files it put in place; an earlier file that cannot
// be put back either is never removed: it stays under its temporary name, and the log says where.
TEST(FileTransactionTest, AnEarlierFileThatCannotBePutBackIsKeptAndSaid) {
    TempFolder temp;
    WriteFile(temp.Path() / "a.txt", "earlier a");
    WriteFile(temp.Path() / "b.txt", "earlier b");
    FaultyFileSystem files;
    files.FailRename(2, true);  // b's exchange fails, and so does a's exchange back
    XSI::host::ClearLog();
    {
        FileTransaction transaction(files);
        AtomicFile a(temp / "a.txt", transaction), b(temp / "b.txt", transaction);
        Complete(a, "a");
        Complete(b, "b");
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(ReadFile(temp.Path() / "b.txt"), "earlier b");
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : FolderContents(temp.Path())) {
        if (bytes == "earlier a") kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].starts_with(".a.txt.tmp-")) << kept[0];
    const std::vector<XSI::host::LogEntry>& log = XSI::host::LogEntries();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "Cannot write file: " + (temp / "b.txt") + ": Operation not permitted");
    EXPECT_EQ(log[1].text, "Cannot put back the earlier file " + (temp / "a.txt") + ": Operation not permitted; it is kept as " +
                               (temp / kept[0]));
}

}  // namespace
}  // namespace ostrake::testing
