// Velmora project archives written by python's zipfile from the format's
// description: page objects turned into document objects at their place,
// names from the project confined to the project, and damaged archives refused.
#include "app/files/machine/CQV_MivoObjectImporterVlm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

using mivora_test::FolderNames;
using mivora_test::TempDir;

// Sets an environment variable for the test's time.
class ScopedEnv {
public:
    // The old value is copied into m_Old before setenv runs, because the pointer from getenv may
    // no longer hold it once the variable changes.
    ScopedEnv(const char* pName, const std::string& value) : m_Name(pName)
    {
        const char* pOld = std::getenv(pName);
        // Kept apart from m_Old so that a variable that was set but empty is put back as empty,
        // while one that was unset is unset again.
        m_bHad = pOld != nullptr;
        m_Old = pOld ? pOld : "";
        setenv(pName, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_bHad)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name, m_Old;
    bool m_bHad = false;
};

// The archives are written once for the suite and shared by its tests, while each test gets its
// own data folder and points the desktop data variables into it. A component library installed on
// the machine is therefore not found through those variables, and a test that wants one puts it
// under "system".
class VlmImporterTest : public ::testing::Test {
protected:
    VlmImporterTest()
        : m_DataHome("XDG_DATA_HOME", m_Data.File("home")), m_DataDirs("XDG_DATA_DIRS", m_Data.File("system"))
    {
    }
    // Runs before the first test. The script gets two folders: the projects' own, and one standing
    // for the rest of the disk. A status other than zero fails the suite with the script's output
    // as the message.
    static void SetUpTestSuite()
    {
        Mivo_InstallPngCutTracer();
        QV_LoadDefaultStringBundle();
        s_pProjects = new TempDir;
        s_pElsewhere = new TempDir;
        int status = 0;
        const std::string out = mivora_test::RunCommand("/usr/bin/python3 '" + std::string(MIVORA_SOURCE_DIR) +
                                                            "/tests/app/ui/vlm/make_projects.py' '" +
                                                            s_pProjects->path + "' '" + s_pElsewhere->path + "'",
                                                        &status);
        ASSERT_EQ(status, 0) << out;
    }
    static void TearDownTestSuite()
    {
        delete s_pProjects;
        delete s_pElsewhere;
        s_pProjects = s_pElsewhere = nullptr;
    }
    static CQV_Path Project(const char* name) { return CQV_Path(s_pProjects->File(name)); }
    // Names in the process's temporary folder that start with "vlm-", which the tests expect to be
    // gone after an import. The list is also empty when the folder's path cannot be had.
    static std::vector<std::string> PrivateScratch()
    {
        CQV_Path folder;
        std::vector<std::string> names;
        if (QV_GetProcessTempFolderPath(&folder))
            for (const std::string& name : FolderNames(folder.GetPathString()))
                if (name.rfind("vlm-", 0) == 0)
                    names.push_back(name);
        return names;
    }
    static void Place(const CQV_MivoObject& object, double* x, double* y, double* w, double* h)
    {
        object.GetPosition(x, y);
        object.GetSize(w, h);
    }

    // Must stay declared before the two ScopedEnv members: their initialisers call m_Data.File,
    // and members are built in order of declaration. In the reverse order at the end, the
    // variables are restored before the folder object goes.
    TempDir m_Data;
    ScopedEnv m_DataHome, m_DataDirs;
    static TempDir* s_pProjects;
    static TempDir* s_pElsewhere;
};

TempDir* VlmImporterTest::s_pProjects = nullptr;
TempDir* VlmImporterTest::s_pElsewhere = nullptr;

} // namespace

TEST_F(VlmImporterTest, APageOfBackgroundTextAndStampGivesTwoObjects)
{
    CQV_MivoObjectImporterVlm importer;
    // The result is a raw pointer that the caller owns, hence the unique_ptr here and in the other
    // tests.
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(Project("card.vlm"), 0));
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->m_Name.GetString(), "Garden Card");
    ASSERT_EQ(group->m_Children.size(), 2u);
    double x = 0, y = 0, w = 0, h = 0;
    // The background: the maximum output size at 300 per inch, at the origin.
    ASSERT_NE(dynamic_cast<CQV_MivoObjectImage*>(group->m_Children[0]), nullptr);
    Place(*group->m_Children[0], &x, &y, &w, &h);
    EXPECT_NEAR(x, 0.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-9);
    EXPECT_NEAR(w, 8.0, 1e-9);
    EXPECT_NEAR(h, 6.0, 1e-9);
    // The stamp: width 100 at startX 50 is 2 inches wide at 1 inch.
    Place(*group->m_Children[1], &x, &y, &w, &h);
    EXPECT_NEAR(x, 1.0, 1e-6);
    EXPECT_NEAR(y, 0.5, 1e-6);
    EXPECT_NEAR(w, 2.0, 1e-6);
    EXPECT_NEAR(h, 1.6, 1e-6);
    // The page holds three objects, as checked below: two became children and the text is only
    // counted as left out.
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kProjectTexts), 1);
    const CQV_MivoVlm_Project* project = importer.GetProject();
    ASSERT_NE(project, nullptr);
    // 2400 / 300 gives the 8 inches of width checked on the background above.
    EXPECT_EQ(project->m_MaxOutputWidth, 2400);
    // The at(0) calls throw on an empty list, so the plain [0] on the same lists further down is
    // reached only when they have an entry.
    EXPECT_STREQ(project->m_Categories.at(0)->m_Name.GetString(), "Front");
    EXPECT_TRUE(project->m_Categories[0]->m_Pages.at(0)->m_bEnabled);
    EXPECT_EQ(project->m_Categories[0]->m_Pages[0]->m_Objects.size(), 3u);
    // The unpacked archive went with the import.
    EXPECT_TRUE(PrivateScratch().empty());
}

TEST_F(VlmImporterTest, CapitalNamesAndFractionsAreRead)
{
    CQV_MivoObjectImporterVlm importer;
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(Project("caps.vlm"), 0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_Children.size(), 1u);
    double x = 0, y = 0, w = 0, h = 0;
    Place(*group->m_Children[0], &x, &y, &w, &h);
    // "12.5" reads 12.
    EXPECT_NEAR(x, 12.0 / 50, 1e-6);
    // The tolerance tells the readings apart: 12 / 50 is 0.24, while a kept fraction would give
    // 12.5 / 50 = 0.25.
    EXPECT_NEAR(y, 1.0, 1e-6);
}

TEST_F(VlmImporterTest, ShapesNeedTheComponentLibrary)
{
    {
        // This importer and its report end with the block; the second import starts with a fresh
        // one, so its count of omitted shapes begins anew.
        CQV_MivoObjectImporterVlm importer;
        std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(Project("shapes.vlm"), 0));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_Children.size(), 1u) << "the stamp still comes";
        EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kComponentShapes), 2);
        EXPECT_NE(importer.GetReport().OmissionText().find("2 shapes of the Velmora component library"),
                  std::string::npos)
            << importer.GetReport().OmissionText();
    }
    // Installed as a desktop data folder, the library gives the shapes.
    const std::string punches = m_Data.File("system/Velmora/Components/Punches");
    // "system" is the folder that the fixture named in XDG_DATA_DIRS, so the next import can find
    // the library without any other setting.
    std::filesystem::create_directories(punches);
    std::filesystem::copy_file(s_pProjects->File("heart.svg"), punches + "/heart.svg");
    CQV_MivoObjectImporterVlm importer;
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(Project("shapes.vlm"), 0));
    ASSERT_NE(group, nullptr);
    // The stamp and the two shapes that were counted as omitted before.
    ASSERT_EQ(group->m_Children.size(), 3u);
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kComponentShapes), 0);
    double x = 0, y = 0, w = 0, h = 0;
    Place(*group->m_Children[0], &x, &y, &w, &h);
    EXPECT_NEAR(w, 1.0, 1e-6);
    EXPECT_NEAR(h, 1.0, 1e-6);
}

// A fallback path read any file on the disk; only its last name is used now,
// looked up in the project.
TEST_F(VlmImporterTest, PicturesComeOnlyFromTheProject)
{
    CQV_MivoObjectImporterVlm importer;
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(Project("lookup.vlm"), 0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_Children.size(), 1u) << "the picture beside the archive, in objects";
    EXPECT_EQ(importer.GetReport().GetOmitted(QV_ImportOmission::kMissingPageFiles), 1);
    // With a picture of the fallback's name in objects, that one is taken.
    TempDir beside;
    // The archive is copied to a folder of its own, so the shared projects folder stays as the
    // other tests expect it.
    std::filesystem::copy_file(Project("lookup.vlm").GetPathString(), beside.File("lookup.vlm"));
    std::filesystem::create_directories(beside.File("objects"));
    std::filesystem::copy_file(s_pProjects->File("objects/beside.png"), beside.File("objects/beside.png"));
    // The picture from outside the project is now in objects under the same last name, so the
    // object counted as missing above becomes the second child.
    std::filesystem::copy_file(s_pElsewhere->File("secret.png"), beside.File("objects/secret.png"));
    CQV_MivoObjectImporterVlm second;
    std::unique_ptr<CQV_MivoObject> both(second.ImportFile(CQV_Path(beside.File("lookup.vlm")), 0));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->m_Children.size(), 2u);
}

TEST_F(VlmImporterTest, DamagedArchivesGiveNothingAndWriteNothingOutside)
{
    struct Case {
        const char* name;
        QV_ImportFailure failure;
    };
    const Case cases[] = {
        {"escape.vlm", QV_ImportFailure::kDamaged},    {"notproject.vlm", QV_ImportFailure::kDamaged},
        {"truncated.vlm", QV_ImportFailure::kDamaged}, {"flipped.vlm", QV_ImportFailure::kDamaged},
        {"missing.vlm", QV_ImportFailure::kCannotOpen},
    };
    for (const Case& c : cases) {
        CQV_MivoObjectImporterVlm importer;
        EXPECT_EQ(importer.ImportFile(Project(c.name), 0), nullptr) << c.name;
        EXPECT_EQ(importer.GetReport().GetFailure(), c.failure) << c.name;
    }
    // An entry climbing one level out of a "vlm-" folder would land in the process's temporary
    // folder, and one climbing out of the projects folder would land in its parent, so both are
    // searched.
    CQV_Path scratch;
    ASSERT_TRUE(QV_GetProcessTempFolderPath(&scratch));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(scratch.GetPathString()) / "escaped.png"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(s_pProjects->path).parent_path() / "escaped.png"));
    EXPECT_TRUE(PrivateScratch().empty());
}

namespace {

// Where a page of 4 x 3 inches drawn at 50 per inch is dark with the object on it.
std::vector<bool> Ink(CQV_MivoObject& object)
{
    CQV_MivoData document(nullptr);
    auto* page = new CQV_MivoPage(&document);
    document.AddPage(page);
    document.SetMatSize(4, 3);
    // A clone goes on the page, so the object stays in its imported group and can be drawn again.
    page->m_pRoot->AddChild(object.Clone(1, 0xFFFF));
    CQV_MivoImageExportOptions options;
    options.fDpiX = options.fDpiY = 50;
    CQV_MivoImageExport e;
    std::vector<bool> ink;
    // A failed setup or rendering gives an empty list, which Differing counts as a full difference
    // against a drawn page.
    if (!e.Setup(&document, page, options) || !e.Render())
        return ink;
    std::unique_ptr<CQV_Image> image(e.GetContext().CreateImage());
    for (unsigned long y = 0; image && y < image->GetHeight(); ++y)
        for (unsigned long x = 0; x < image->GetWidth(); ++x) {
            const uint8_t* p = image->GetPixelPtr(long(x), long(y));
            // The sum of three channels below 384 means an average below 128. Pixels are stored
            // row by row, 200 x 150 = 30000 for the whole page.
            ink.push_back(int(p[0]) + p[1] + p[2] < 384);
        }
    return ink;
}

size_t Differing(const std::vector<bool>& a, const std::vector<bool>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    // Entries that only the longer list has count as different. The larger size comes first
    // because size_t would wrap below zero.
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

} // namespace

// A stamp turns by its rotation negated (a shape by the rotation itself): the
// stamp of rotation r is the unturned stamp turned by -r, then sized and placed.
TEST_F(VlmImporterTest, AStampTurnsByItsRotationNegated)
{
    CQV_MivoObjectImporterVlm importer;
    std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(Project("turned.vlm"), 0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_Children.size(), 3u);
    CQV_MivoObject& flat = *group->m_Children[0];
    const std::vector<bool> flatInk = Ink(flat);
    size_t inked = 0;
    for (bool b : flatInk)
        inked += b;
    // Guards the limits below, which are fractions of this count: a blank drawing would make them
    // zero. With 1000 dark pixels, fewer than 50 may differ for a match and more than 250 must
    // differ for a mismatch.
    ASSERT_GT(inked, 100u) << "the bar is drawn";
    struct Case {
        const char* name;
        size_t index;
        double rotation;
    };
    for (const Case& c : {Case{"30", 1, 30.0}, Case{"-30", 2, -30.0}}) {
        const std::vector<bool> imported = Ink(*group->m_Children[c.index]);
        std::vector<bool> turned[2];
        // Sign 0 builds the expected turn and sign 1 the opposite one. Each starts from a new
        // clone of the flat stamp, so the turns do not add up.
        for (int sign = 0; sign < 2; ++sign) {
            std::unique_ptr<CQV_MivoObject> reference(flat.Clone(1, 0xFFFF));
            reference->RotateBy(sign == 0 ? -c.rotation : c.rotation);
            const bool keep = reference->GetKeepAspectRatio();
            // The lock is taken off so that width and height can be set independently, then put
            // back. Size and place come after the turn, since turning changes the box they apply
            // to.
            reference->SetKeepAspectRatio(false);
            reference->SetSize(2.0, 0.8);
            reference->SetKeepAspectRatio(keep);
            reference->SetPosition(1.0, 0.5);
            turned[sign] = Ink(*reference);
        }
        EXPECT_LT(Differing(imported, turned[0]), inked / 20) << c.name << ": turned by the rotation negated";
        // Without this check, a bar that looks alike turned either way would pass the first one
        // and prove nothing about the sign.
        EXPECT_GT(Differing(imported, turned[1]), inked / 4) << c.name << ": not by the rotation itself";
        EXPECT_GT(Differing(imported, flatInk), inked / 4) << c.name << ": turned at all";
    }
}
