#pragma once
#include <optional>

#include "export/common/export_in_progress.h"
#include "export/common/file_system.h"
#include "support/plugin_test.h"

namespace ostrake::testing {

// Base of the tests that call section writers on their own, outside an export: every test runs
// inside a record of its own, as the material preview's writers do (one thread, the system's
// files). An export that the test starts makes its own record, as always.
class SectionWriterTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        run_.emplace(files_, nullptr, 1);
    }
    void TearDown() override {
        run_.reset();
        PluginTest::TearDown();
    }
    // A record of its own for what follows, as each export has (its element ids, its inputs).
    void NewRecord() {
        run_.reset();
        run_.emplace(files_, nullptr, 1);
    }

private:
    FileSystem files_;
    std::optional<ExportInProgress> run_;
};

}  // namespace ostrake::testing
