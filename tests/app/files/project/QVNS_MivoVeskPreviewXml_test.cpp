// The picture saved in a project: the page on the stylised mat, checked with PIL against
// the page's outlines; hidden objects left out, no picture file left behind, and read
// back by the file views' reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/files/project/QVNS_MivoVeskPreviewXml.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace vesk_preview {

// Collects full paths at every depth into a sorted set, so two snapshots compare equal whatever
// order the folder is read in. Through the error code, a folder that does not exist gives an empty
// set instead of an exception.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        names.insert(entry.path().string());
    return names;
}

// Takes x and y in turn and closes the outline. The list needs at least one pair; a single number
// left over at the end is ignored by the loop's bound. The shape is created with new and passes to
// the caller, who adds it to a page.
CQV_MivoObjectShape* Polygon(std::initializer_list<double> xy, const CQV_Color& fill)
{
    auto* shape = new CQV_MivoObjectShape();
    const double* v = xy.begin();
    shape->m_PathList.MoveTo(0, v[0], v[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2)
        shape->m_PathList.LineTo(v[i], v[i + 1]);
    shape->m_PathList.EndPath(1);
    shape->SetFillColor(fill);
    return shape;
}

// Saves a page with its picture, reads the picture back, then gives a Python script both the
// picture and the true outlines, so the drawing is judged without the program's own renderer.
TEST(QVNS_MivoVeskPreviewXml, SavedPictureShowsThePageOnTheMatWithoutHiddenObjects)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    auto* page = new CQV_MivoPage(&doc);
    doc.AddPage(page);
    // An L, a triangle and a square; a hidden square sits in the L's empty corner.
    page->m_pRoot->AddChild(Polygon({96, 96, 576, 96, 576, 288, 288, 288, 288, 768, 96, 768}, CQV_Color(0.0, 0.0, 1.0)));
    page->m_pRoot->AddChild(Polygon({700, 700, 1000, 760, 760, 1050}, CQV_Color(1.0, 0.0, 0.0)));
    page->m_pRoot->AddChild(Polygon({700, 100, 900, 100, 900, 300, 700, 300}, CQV_Color(0.0, 0.5, 0.0)));
    // Black, and at 350 to 550 both ways clear of every visible shape: the L's arms end at 288
    // there. If it were drawn, nothing would cover it.
    CQV_MivoObjectShape* hidden = Polygon({350, 350, 550, 350, 550, 550, 350, 550}, CQV_Color(0.0, 0.0, 0.0));
    hidden->SetVisible(false);
    page->m_pRoot->AddChild(hidden);
    for (CQV_MivoObject* o : page->m_pRoot->m_Children)
        o->RefreshTransform(0);

    // The temporary folder of this test alone: other programs share the user's.
    mivora_test::TempDir cache;
    const char* kept = getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. The pointer itself is
    // later tested only for null, which tells an unset variable from an empty one.
    const std::string keptValue = kept ? kept : "";
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    CQV_Path temp;
    const bool tempFound = QV_GetTempFolderPath(&temp);
    // The snapshot must follow setenv and precede Save, or it would describe another folder or
    // already include the writer's files.
    const std::set<std::string> before = Entries(temp.GetPathString());
    const std::string path = dir.File("picture.vesk5");
    const bool saved = CQV_MivoVeskWriter().Save(CQV_Path(path), &doc, kMivoVeskSavePagePreview);
    const std::set<std::string> after = Entries(temp.GetPathString());
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and later
    // tests would inherit a cache folder that has been removed.
    if (kept)
        setenv("XDG_CACHE_HOME", keptValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    ASSERT_TRUE(tempFound);
    ASSERT_TRUE(saved);
    EXPECT_EQ(after, before);
    // Nothing but the project beside it either.
    EXPECT_EQ(Entries(dir.path).size(), 1u);

    QVNS_MivoVeskPreviewXml reader;
    const CQV_Image* picture = reader.ReadPreview(CQV_Path(path));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth(), 240);
    ASSERT_EQ(picture->GetHeight(), 240);
    const std::string png = dir.File("preview.png");
    ASSERT_TRUE(QV_SaveImagePng(*picture, CQV_Path(png)));

    const std::string outlines = dir.File("outlines.txt");
    {
        // The inner block closes the file before the script reads it. Each object gives one line,
        // V or H for visible or hidden and then its points, so the green square's begins "V 700
        // 100 900 100".
        std::ofstream out(outlines);
        for (CQV_MivoObject* o : page->m_pRoot->m_Children) {
            out << (o->IsVisible() ? 'V' : 'H');
            // The first subpath is enough, as Polygon builds just one per shape.
            for (const CQV_MivoPoint* p : o->GetPathList(0xFFFF)->SubPaths()[0]->m_Points)
                out << ' ' << p->x << ' ' << p->y;
            out << '\n';
        }
    }
    std::string said;
    // Exit status 0 means the script agrees. Its error output is merged in, so a failure message
    // includes the script's own words.
    EXPECT_EQ(mivora_test::RunAndRead("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                          "/tests/app/files/project/check_preview_ink.py' '" + png + "' '" + outlines +
                                          "' 2>&1",
                                      said),
              0)
        << said;
}

// Three causes give the same null: a project saved without a picture, a file that does not exist,
// and XML that breaks off with its outer elements still open. One reader serves all three, so a
// null must also follow an earlier null cleanly.
TEST(QVNS_MivoVeskPreviewXml, FileWithoutPictureGivesNone)
{
    mivora_test::TempDir dir;
    CQV_MivoData doc(nullptr);
    doc.AddPage(new CQV_MivoPage(&doc));
    const std::string path = dir.File("bare.vesk5");
    ASSERT_TRUE(CQV_MivoVeskWriter().Save(CQV_Path(path), &doc, kMivoVeskSaveNoPreview));
    QVNS_MivoVeskPreviewXml reader;
    EXPECT_EQ(reader.ReadPreview(CQV_Path(path)), nullptr);
    EXPECT_EQ(reader.ReadPreview(CQV_Path(dir.File("missing.vesk5"))), nullptr);
    EXPECT_EQ(reader.ReadPreview(CQV_Path(dir.Write("broken.vesk5", "<xml><mivora><preview data=\"AAAA\"/>"))),
              nullptr);
}

}  // namespace vesk_preview
