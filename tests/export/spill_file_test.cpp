#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/common/file_output.h"
#include "export/driver/spill_file.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// What a section kept aside holds comes back in order, after what the file already had, and
// leaves no file behind; where no spill file can be made (its folder is missing), memory serves.
TEST(SpillFileTest, KeptBytesComeBackInOrderFromDiskOrMemory) {
    TempFolder temp;
    std::string big(5 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('a' + i / 4096 % 26);
    for (const std::string& beside : {temp / "scene.xml", temp / "missing/scene.xml"}) {
        SCOPED_TRACE(beside);
        {
            SpillFile spill(beside);
            spill.Write("first ");
            spill.Write(big);
            spill.Write(" last");
            FileSystem system;
            AtomicFile file(temp / "out.xml", system);
            ASSERT_TRUE(file.Open());
            file.Write("before ");
            spill.CopyTo(file);
            file.Write(" after");
            ASSERT_TRUE(file.Commit());
        }
        EXPECT_TRUE(ReadFile(temp / "out.xml") == "before first " + big + " last after");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(temp.Path())) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"out.xml"});
    }
}

}  // namespace
}  // namespace ostrake::testing
