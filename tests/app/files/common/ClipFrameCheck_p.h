#pragma once
// cairo's even-odd frame clip (tests/app/files/clip_frame_check.py writes it in three
// kinds of file) and the check of what an import made of it against shapely's frame and
// another program's ink of the file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "tests/app/files/common/TreeOutlines_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace mivora_clip_frame {

inline std::string Script() { return MivoraTestPath("tests/app/files/clip_frame_check.py"); }

// frame.pdf, frame.svg and frame.ps in the folder.
inline bool WriteFrameFiles(const mivora_test::TempDir& dir)
{
    return std::system(("/usr/bin/python3 '" + Script() + "' make '" + dir.path + "'").c_str()) == 0;
}

// The outline a clip group clips by: its last child.
inline const CQV_MivoObject* ClipOutline(const CQV_MivoObject* o)
{
    if (o->m_Clip != 0 && o->m_Children.size() > 1)
        return o->m_Children.back();
    for (const CQV_MivoObject* c : o->m_Children)
        if (const CQV_MivoObject* found = ClipOutline(c))
            return found;
    return nullptr;
}

// The outlines of `region` (the clip, or what shows of the paint) bound the frame: as
// many rings as shapely's frame, none touching itself, its area and the file's ink.
inline void ExpectTheFrame(const mivora_test::TempDir& dir, const std::string& file, const CQV_MivoObject& region)
{
    std::vector<TestOutline> rings;
    CollectOutlines(region, rings);
    const std::string ringsFile = dir.File("rings.txt");
    ASSERT_TRUE(WriteOutlines(rings, ringsFile));
    std::vector<double> v;
    ASSERT_TRUE(ReadCommandNumbers("/usr/bin/python3 '" + Script() + "' check '" + file + "' '" + ringsFile + "'", v));
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], v[3]) << "rings against shapely's frame";
    EXPECT_EQ(v[2], 1.0) << "a ring touches itself";
    EXPECT_NEAR(v[1], v[4], 0.01 * v[4]) << "area against shapely's frame";
    EXPECT_NEAR(v[1], v[5], 0.02 * v[5]) << "area against the ink of the file";
}

}  // namespace mivora_clip_frame
