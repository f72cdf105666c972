// cairo writes an even-odd frame clip as four rectangles side by side. Imported, the clip
// is the frame's outer and inner outline (the four rectangles, or one contour with a
// zero-width slit, would be cut along the edges they share): shapely finds the same
// region as its own frame, and mutool and rsvg-convert draw that much ink of the file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/app/files/common/ClipFrameCheck_p.h"
#include "tests/support/TestTempDir.h"

namespace import_clip_frame {

struct FrameCase {
    const char* name;
    const char* file;
};

class ImportClipFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ImportClipFrame, IsTheOuterAndTheInnerOutlineOfTheFrame)
{
    mivora_test::TempDir dir;
    ASSERT_TRUE(mivora_clip_frame::WriteFrameFiles(dir));
    const std::string file = dir.File(GetParam().file);
    std::unique_ptr<CQV_MivoObject> root;
    if (std::string(GetParam().file).ends_with(".pdf")) {
        CQV_MivoObjectImporterPdf pdf;
        root.reset(pdf.ImportPage(CQV_Path(file.c_str()), 0, 0));
    } else {
        CQV_MivoObjectImporterSvg svg;
        root.reset(svg.ImportFile(CQV_Path(file.c_str()), 0));
    }
    ASSERT_TRUE(root);
    const CQV_MivoObject* clip = mivora_clip_frame::ClipOutline(root.get());
    ASSERT_NE(clip, nullptr);
    mivora_clip_frame::ExpectTheFrame(dir, file, *clip);
}

INSTANTIATE_TEST_SUITE_P(CairoFiles, ImportClipFrame,
                         ::testing::Values(FrameCase{"Pdf", "frame.pdf"}, FrameCase{"Svg", "frame.svg"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace import_clip_frame
