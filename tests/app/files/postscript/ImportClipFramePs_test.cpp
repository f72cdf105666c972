// cairo's PostScript of red paint clipped by an even-odd frame (its clip written as four
// rectangles side by side) comes in as the frame's outer and inner outline, never as one
// contour with a zero-width slit the cutter would follow: shapely finds the region of
// its own frame, and ghostscript draws that much ink of the file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "tests/app/files/common/ClipFrameCheck_p.h"
#include "tests/support/TestTempDir.h"

namespace import_clip_frame_ps {

TEST(ImportClipFramePs, PaintInAFrameClipIsTheOuterAndTheInnerOutline)
{
    mivora_test::TempDir dir;
    ASSERT_TRUE(mivora_clip_frame::WriteFrameFiles(dir));
    const std::string file = dir.File("frame.ps");
    CQV_MivoObjectImporterPs ps;
    std::unique_ptr<CQV_MivoObject> root(ps.ImportFile(CQV_Path(file.c_str()), 0));
    ASSERT_TRUE(root);
    mivora_clip_frame::ExpectTheFrame(dir, file, *root);
}

}  // namespace import_clip_frame_ps
