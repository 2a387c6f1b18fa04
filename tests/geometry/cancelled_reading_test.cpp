// A cancel pressed while one large object is read (Ctrl-C, SIGTERM: the cancel from outside)
// ends its reading before the next chunk of hairs or piece of particles: nothing more is read
// from the host or queued for writing, whatever the object's size.
#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <string_view>

#include "document/progress_state.h"
#include "export/common/export_in_progress.h"
#include "export/common/file_system.h"
#include "geometry/hair_export.h"
#include "geometry/piece_stream.h"
#include "geometry/point_cloud_export.h"
#include "hair_scene.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"
#include "xsi_application.h"
#include "xsi_uitoolkit.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;

enum class Writer { HairSpheres, HairCurves, PointCloud };

struct CancelCase {
    const char* label;
    Writer writer;
};

const CancelCase kCancelCases[] = {
    {"hair as spheres", Writer::HairSpheres},
    {"hair as curves", Writer::HairCurves},
    {"point cloud", Writer::PointCloud},
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.label; }

class CancelledReadingTest : public HairSceneTest, public ::testing::WithParamInterface<CancelCase> {
protected:
    // 30,000 hairs (three chunks) or 30,000 particles (four pieces).
    ObjectId AddLargeObject(Writer writer) {
        if (writer != Writer::PointCloud) return AddHair("fur", Hairs(30000, 2), 30000);
        XSI::host::IceAttribute positions;
        positions.name = "PointPosition";
        positions.kind = XSI::host::IceAttribute::Kind::Vector3;
        positions.values.assign(3 * 30000, 1.0f);
        XSI::host::PointCloudData cloud;
        cloud.attributes = {positions};
        const ObjectId object = scene_.AddObject(scene_.Root(), "dust", "pointcloud");
        scene_.SetPointCloud(object, std::move(cloud));
        return object;
    }
};

TEST_P(CancelledReadingTest, EndsTheReadingOfTheObject) {
    const Writer writer = GetParam().writer;
    const ObjectId object = AddLargeObject(writer);
    Prepare();
    Settings().bhaircurves = writer == Writer::HairCurves;
    State().sceneFilePath = (temp_ / "scene.xml");
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "not cancelled");
        XSI::ProgressBar bar = XSI::Application().GetUIToolkit().GetProgressBar();
        bar.PutVisible(true);
        bar.PutCancelEnabled(true);
        if (cancelled) XSI::host::PressCancelFromOutside();
        std::string written;
        {
            FileSystem files;
            ExportInProgress run(files, nullptr, 1);
            PieceStream stream(run.workers, run.messages, [&](std::string_view bytes) { written += bytes; });
            const XSI::X3DObject item(scene_.Ref(object));
            if (writer == Writer::PointCloud) ExportPointCloudShapes(item, stream);
            else ExportHairShapes(item, stream);
            stream.Finish();
        }
        XSI::host::ResetProgress();
        // Spheres hold one shape a vertex or particle; curves, one a band of radii.
        if (cancelled) EXPECT_EQ(written, "");
        else EXPECT_NE(written.find("<shape"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, CancelledReadingTest, ::testing::ValuesIn(kCancelCases),
                         [](const ::testing::TestParamInfo<CancelCase>& info) {
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace ostrake::testing
