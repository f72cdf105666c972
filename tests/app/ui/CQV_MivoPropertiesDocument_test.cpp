// The document section in a workspace without a window: its layout loaded under
// the offscreen platform, lists chosen, boxes typed and boxes ticked as a user
// would, the document, the page and the workspace's options read back. None of
// its changes leaves an undo step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/project/CQV_MivoVeskV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Document.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"

namespace {

// Counts the redraws of the page bar the section asks for.
class DocumentSectionWorkspace : public mivora_test::TestWorkspace {
public:
    // Only counted, never passed on to the base class, so a test can check how many redraws one
    // command caused.
    void RefreshPageBar() override { ++m_nPageBarRedraws; }
    // Counted in the same way, so a press of the guides button opens no window here and needs
    // nothing to close it.
    void EditGuides() override { ++m_nGuidesWindows; }
    int m_nGuidesWindows = 0;
    // The fixed mat sizes are menu commands of the window's workspace; the codes are kept.
    int OnCommand(uint64_t command, int64_t* pParam) override
    {
        // The code is noted before the base class sees it, so the test can read it whatever the
        // base class returns.
        m_nLastCommand = command;
        return TestWorkspace::OnCommand(command, pParam);
    }
    int m_nPageBarRedraws = 0;
    uint64_t m_nLastCommand = 0;
};

// Each test starts from the same state: grid shown, distance 1.0, 4 subdivisions and one extra mat
// size named Poster. The grid settings and the size list are shared by the whole process, so what
// SetUp changes in them TearDown has to put back.
class DocumentSectionTest : public ::testing::Test,
                            public mivora_test::PropertiesSectionDriverOf<DocumentSectionWorkspace> {
public:
    void SetUp() override
    {
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        // Filled by position, so the order must match the fields of the saved struct below.
        saved = {s.m_bShowGrid, s.m_fUserGridHdistance, s.m_nUserGridHsubdivisions, s.m_strLastMatCustom};
        s.m_bShowGrid = true;
        s.m_fUserGridHdistance = 1.0;
        s.m_nUserGridHsubdivisions = 4;
        // The list may already exist. Only one created here is marked, so TearDown destroys it in
        // that case and otherwise leaves it standing.
        sizes = CQV_MivoMatSizeList::Find(nullptr);
        if (!sizes) {
            sizes = CQV_MivoMatSizeList::Create(nullptr);
            createdSizes = true;
        }
        ASSERT_NE(sizes, nullptr);
        // Taken before Poster is added, so it is both Poster's index in the list and the count
        // TearDown shrinks the list back to.
        firstCustom = sizes->GetCount();
        auto* poster = new CQV_MivoMatSize();
        poster->strName = CQV_String("Poster");
        // Mat sizes are in thousandths of an inch: 18000 by 24000 is the 18.00 x 24.00 of the
        // item's text.
        poster->nWidth = 18000;
        poster->nHeight = 24000;
        sizes->Add(poster);
        // The section opens once the settings and Poster are in place, then its lists and boxes
        // are filled from them. The undo count is read last, so nothing done while opening counts
        // as a change made by the test.
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Document*>(Open(QV_PROPERTIES_DOCUMENT));
        ASSERT_NE(section, nullptr);
        section->FillCustomMatSizes();
        section->UpdateControls();
        steps = Steps();
    }
    void TearDown() override
    {
        // No change of this section is an undo step.
        EXPECT_EQ(Steps(), steps);
        // Removing from the end down to the old count keeps the sizes that were there before the
        // test.
        while (sizes->GetCount() > firstCustom)
            sizes->Remove(sizes->GetAt(sizes->GetCount() - 1));
        if (createdSizes)
            CQV_MivoMatSizeList::Destroy(nullptr);
        CQV_MivoAppSettings& s = Mivo_GetAppSettings();
        s.m_bShowGrid = saved.grid;
        s.m_fUserGridHdistance = saved.distance;
        s.m_nUserGridHsubdivisions = saved.subdivisions;
        s.m_strLastMatCustom = saved.last;
        Close();
    }
    // Null when the tag is missing or belongs to another kind of widget.
    QCheckBox* Check(const char* tag) { return qobject_cast<QCheckBox*>(Widget(tag)); }

    struct {
        bool grid;
        double distance;
        long subdivisions;
        CQV_String last;
    } saved{};
    CQV_MivoMatSizeList* sizes = nullptr;
    bool createdSizes = false;
    int64_t firstCustom = 0;
    int64_t steps = 0;
    CQV_MivoPropertiesSectionUI4Document* section = nullptr;
};

TEST_F(DocumentSectionTest, ATwelveInchMatSelectsTheFirstItemAndACustomSizeOnlyWhenChosenLast)
{
    page->m_pDocument->SetMatSizeRaw(12000, 12000);
    section->UpdateControls();
    EXPECT_EQ(List("mDsz")->currentIndex(), 0);
    // Custom sizes follow the fixed ones in the list. If there were none before the test,
    // firstCustom is 0 and Poster sits at the index equal to the fixed count.
    const int custom = int(section->GetFixedItemCount() + firstCustom);
    EXPECT_EQ(List("mDsz")->itemText(custom).toStdString(), "Poster (18.00 x 24.00\")");
    page->m_pDocument->SetMatSizeRaw(18000, 24000);
    // The mat keeps 18000 by 24000 through both checks and only the remembered name changes.
    // Poster picks its own item, while Banner, which does not name this size, falls through to the
    // last one.
    Mivo_GetAppSettings().m_strLastMatCustom = CQV_String("Poster");
    section->UpdateControls();
    EXPECT_EQ(List("mDsz")->currentIndex(), custom);
    Mivo_GetAppSettings().m_strLastMatCustom = CQV_String("Banner");
    section->UpdateControls();
    EXPECT_EQ(List("mDsz")->currentIndex(), List("mDsz")->count() - 1);
    EXPECT_EQ(List("mDsz")->currentText().toStdString(), "Custom...");
}

TEST_F(DocumentSectionTest, ChoosingAMatSizeItemSizesTheMat)
{
    // For a fixed size only the command code is checked, not the mat, because the base workspace
    // has no handler for it to rely on here.
    Choose("mDsz", 1);
    EXPECT_EQ(workspace.m_nLastCommand, QV_FourCC("mSz3"));
    Choose("mDsz", 0);
    EXPECT_EQ(workspace.m_nLastCommand, QV_FourCC("mSz2"));
    int64_t w = 0, h = 0;
    Choose("mDsz", int(section->GetFixedItemCount() + firstCustom));
    page->m_pDocument->GetMatSizeRaw(&w, &h);
    // The smaller and the larger side are compared, so the check holds whichever way round the mat
    // lies.
    EXPECT_EQ(std::min(w, h), 18000);
    EXPECT_EQ(std::max(w, h), 24000);
    // Choosing the item also stores its name, and that name lets the refresh below select Poster
    // again.
    EXPECT_STREQ(Mivo_GetAppSettings().m_strLastMatCustom.GetString(), "Poster");
    section->UpdateControls();
    EXPECT_EQ(List("mDsz")->currentIndex(), int(section->GetFixedItemCount() + firstCustom));
}

// One answer to the orientation question with its expected outcome. The orientation field is
// compared with both the document's value and the list's index, as the two use the same numbers.
struct OrientationCase {
    const char* name;
    bool withObject;
    uint64_t answer;
    bool asked;
    int32_t orientation;
    bool objectTurned;
};

// Each case starts at orientation 1 and chooses 0. The last one queues the answer that would keep
// 1, so ending at 0 shows that the question never came up.
const OrientationCase kOrientationCases[] = {
    {"ok turns the design with the mat", true, QV_FourCC("ok  "), true, 0, true},
    {"not keeps everything", true, QV_FourCC("not!"), true, 1, false},
    {"the third button turns the mat alone", true, QV_FourCC("cncl"), true, 0, false},
    {"an empty page is not asked", false, QV_FourCC("not!"), false, 0, false},
};

class DocumentSectionOrientation : public DocumentSectionTest,
                                   public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(DocumentSectionOrientation, TurningTheMatAsksOnlyWhenThePageHoldsObjects)
{
    const OrientationCase& c = GetParam();
    // From any other start, choosing item 0 might change nothing and the cases would prove little.
    ASSERT_EQ(page->m_pDocument->m_Orientation, 1);
    CQV_MivoObject* shape = nullptr;
    CQV_Rect<double> before;
    if (c.withObject) {
        auto* s = new CQV_MivoObjectShape();
        // The rectangle is 96 wide and 288 high. As it is not square, a quarter turn must change
        // its bounds.
        s->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 384));
        s->RecomputeBounds();
        page->AddObject(s, 0, nullptr);
        shape = s;
        before = shape->m_Bounds;
    }
    mivora_test::ScriptedMessageBoxes boxes;
    // The answer has to be queued before the choice, since the box is shown and answered while
    // Choose is still running.
    boxes.Queue({c.answer});
    Choose("mDor", 0);
    EXPECT_EQ(boxes.GetShown().size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(boxes.GetShown()[0].title, "Change Orientation");
    }
    EXPECT_EQ(page->m_pDocument->m_Orientation, c.orientation);
    EXPECT_EQ(List("mDor")->currentIndex(), c.orientation);
    if (shape) {
        // Any difference in the bounds counts as turned; the exact new position is not checked.
        EXPECT_EQ(!(shape->m_Bounds == before), c.objectTurned);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentSectionOrientation, ::testing::ValuesIn(kOrientationCases),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // readable case names with their spaces are converted.
                             return mivora_test::CaseName(info.param.name);
                         });

TEST_F(DocumentSectionTest, InMillimetresAGridDistanceOf25_4IsOneInchAndTheStepperMovesBy25_4)
{
    Choose("mDun", 1);
    EXPECT_EQ(page->m_pDocument->m_Units, 1);
    Type("eGrd", "25.4");
    // The setting stays in inches whatever unit is shown: 25.4 typed as millimetres is stored as
    // 25.4 / 25.4 = 1.0.
    EXPECT_DOUBLE_EQ(Mivo_GetAppSettings().m_fUserGridHdistance, 1.0);
    EXPECT_EQ(Shown("eGrd"), "25.40 mm");
    section->m_editGridLines->StepBy(1);
    // The box itself works in the shown unit, so one step up gives 25.4 + 25.4 = 50.8. The
    // tolerance allows for rounding in the conversion.
    EXPECT_NEAR(section->m_editGridLines->GetLastValue(), 50.8, 1e-9);
}

TEST_F(DocumentSectionTest, ClearingShowGridDisablesBothGridBoxes)
{
    ASSERT_TRUE(Check("cGrd")->isChecked());
    // A click also sends the clicked signal, as a user's would; setChecked would not.
    Check("cGrd")->click();
    EXPECT_FALSE(Mivo_GetAppSettings().m_bShowGrid);
    EXPECT_FALSE(Box("eGrd")->isEnabled());
    EXPECT_FALSE(Box("eGrs")->isEnabled());
    Check("cGrd")->click();
    EXPECT_TRUE(Box("eGrd")->isEnabled());
}

TEST_F(DocumentSectionTest, ANewBackgroundColourRedrawsThePageBarAndColoursThePage)
{
    const CQV_Color red(1.0, 0.0, 0.0);
    // The colour is put into the button and the command sent by hand, which keeps a colour picker
    // out of the test. The count is read after that, so only the command's own redraw is measured.
    section->m_buttonBgColor.SetColor(red, true);
    const int before = workspace.m_nPageBarRedraws;
    section->OnCommand(QV_FourCC("bBgc"), nullptr);
    EXPECT_EQ(workspace.m_nPageBarRedraws, before + 1);
    EXPECT_TRUE(page->m_Color == red);
}

TEST_F(DocumentSectionTest, ADistanceOfZeroAndZeroSubdivisionsAreRefused)
{
    Type("eGrd", "0");
    // A refused entry leaves the setting alone and also puts the old value back in the box, so the
    // 0 does not stay on show.
    EXPECT_DOUBLE_EQ(Mivo_GetAppSettings().m_fUserGridHdistance, 1.0);
    EXPECT_EQ(Shown("eGrd"), "1.00 in");
    Type("eGrs", "0");
    EXPECT_EQ(Mivo_GetAppSettings().m_nUserGridHsubdivisions, 4);
    EXPECT_EQ(Shown("eGrs"), "4");
    // A valid number goes through the same box, which shows that it was the zero that was refused
    // and not typing as such.
    Type("eGrs", "8");
    EXPECT_EQ(Mivo_GetAppSettings().m_nUserGridHsubdivisions, 8);
    EXPECT_TRUE(SaveShot(220, 220, "document_section_offscreen.png"));
}

// A refresh that moved the slider once wrote the fill opacity back into the mat's option.
TEST_F(DocumentSectionTest, ARefreshWritesNoFillOpacity)
{
    const double opacity = g_MivoDimOpacity;
    const int64_t percent = Mivo_GetAppSettings().m_nWorkspaceAlphaFill;
    // The two values disagree, 0.7 against 40 percent, so a refresh that copied one into the other
    // would be noticed.
    g_MivoDimOpacity = 0.7;
    Mivo_GetAppSettings().m_nWorkspaceAlphaFill = 40;
    section->UpdateControls();
    EXPECT_DOUBLE_EQ(g_MivoDimOpacity, 0.7);
    EXPECT_EQ(Widget("sWsa") ? qobject_cast<QLabel*>(Widget("sWsa"))->text().toStdString() : "", "40");
    // TearDown does not cover these two, so they are put back here.
    g_MivoDimOpacity = opacity;
    Mivo_GetAppSettings().m_nWorkspaceAlphaFill = percent;
}

// What the section sets in the document is what the project file keeps.
TEST_F(DocumentSectionTest, UnitsAndOrientationChosenHereReadBackFromTheSavedProject)
{
    Choose("mDun", 2);
    // The page holds no objects, so turning the mat asks nothing and no scripted answer is needed.
    Choose("mDor", 0);
    ASSERT_EQ(page->m_pDocument->m_Units, 2);
    ASSERT_EQ(page->m_pDocument->m_Orientation, 0);
    mivora_test::TempDir folder;
    const std::string path = folder.File("units.vesk");
    CQV_MivoVeskV5 writer;
    ASSERT_TRUE(writer.Save(CQV_Path(path.c_str()), page->m_pDocument, kMivoVeskSaveNoPreview));
    // A fresh document and a separate reader, so the values can only have come from the file.
    CQV_MivoData reopened(nullptr);
    CQV_MivoVeskV5 reader;
    ASSERT_TRUE(reader.Load(CQV_Path(path.c_str()), &reopened, 0));
    EXPECT_EQ(reopened.m_Units, 2);
    EXPECT_EQ(reopened.m_Orientation, 0);
}

// The canvas button follows the show box and opens the My Canvas window; the guides
// button opens the guides window.
TEST_F(DocumentSectionTest, TheCanvasButtonFollowsTheShowBoxAndOpensTheCanvasWindow)
{
    for (const char* tag : {"cCvs", "cGid"}) {
        QCheckBox* box = Check(tag);
        ASSERT_NE(box, nullptr) << tag;
        // Clicked only when clear, so both boxes end up ticked whatever state they started in.
        if (!box->isChecked())
            box->click();
        EXPECT_TRUE(box->isChecked()) << tag;
    }
    section->UpdateControls();
    ASSERT_NE(Button("bCvs"), nullptr);
    EXPECT_TRUE(Button("bCvs")->isEnabled());
    std::string opened;
    // The click below does not return while the modal window is open. The timer is therefore set
    // first and fires inside that window's event loop, where it notes the name and closes the
    // window. If none opens, the name stays empty and the check fails.
    QTimer::singleShot(0, [&opened] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = window->objectName().toStdString();
            window->reject();
        }
    });
    Button("bCvs")->click();
    EXPECT_EQ(opened, "CQVNS_MivoMyCanvasWindowController");
    Check("cCvs")->click();
    EXPECT_FALSE(Button("bCvs")->isEnabled());
    ASSERT_NE(Button("bGid"), nullptr);
    // A disabled button ignores click(), so this has to hold before the press below can count.
    ASSERT_TRUE(Button("bGid")->isEnabled());
    Button("bGid")->click();
    EXPECT_EQ(workspace.m_nGuidesWindows, 1);
}

// The page-colour switch lived in the side bar's host only, out of reach of the
// mat's painter; it is the settings record's now, for the run only.
TEST_F(DocumentSectionTest, ThePageColourSwitchIsTheSettingsRecords)
{
    CQV_MivoAppSettings& s = Mivo_GetAppSettings();
    const bool saved = s.m_bShowMatPageColour;
    QCheckBox* box = Check("cBgc");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(Button("bBgc"), nullptr);
    // Two clicks, there and back: with the switch off at first, the passes expect on and then off,
    // and the colour button follows each time.
    for (const bool on : {!saved, saved}) {
        box->click();
        EXPECT_EQ(s.m_bShowMatPageColour, on);
        EXPECT_EQ(Button("bBgc")->isEnabled(), on);
    }
    // Set elsewhere, the box shows it at the next refresh.
    s.m_bShowMatPageColour = !saved;
    section->UpdateControls();
    EXPECT_EQ(box->isChecked(), !saved);
    // The fixture does not save this switch, so the test restores it itself.
    s.m_bShowMatPageColour = saved;
}

} // namespace
