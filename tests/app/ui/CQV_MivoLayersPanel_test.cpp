// The layers panel's mouse and keys against the real page, selection and undo
// list: rows of 32, the eye at 4-20, the lock at 20-36, the swatch at 44-52, and
// the expander 34-50 right of each row's indent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/properties/CQV_MivoControlLayers.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/LayersTestShape_p.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// Feeds mouse positions straight into the layers panel and checks what happens to the objects, the
// selection and the undo list. The Shift key, the colour picker and the properties window are
// replaced, so no real keyboard or modal window is needed. A click is a press and a release in the
// middle of a row, while drags call the handlers one by one to look at the state in between. This
// flag is what the replaced key query reads, and SetUp clears it for each test.
bool g_LayersPanelShift = false;
// Answers the panel's live key query: only code 56 can be down, and only while the flag is set.
bool LayersPanelKeys(int key) { return key == 56 && g_LayersPanelShift; }

// Records the windows the panel opens instead of running them.
class LayersPanelWorkspace : public mivora_test::TestWorkspace {
public:
    // A cancelled picker returns false and leaves the output colour untouched. The start colour is
    // recorded in both cases, so a test can tell that the picker was asked for.
    bool RunLayerColourPicker(const CQV_Color& start, CQV_Color* pChosen) override
    {
        m_PickerStart.push_back(start);
        if (!m_bPickerOk)
            return false;
        *pChosen = m_PickerAnswer;
        return true;
    }
    void ShowLayerPropertiesDialog(CQV_MivoObject* pObject) override { m_Properties.push_back(pObject); }
    std::vector<CQV_Color> m_PickerStart;
    CQV_Color m_PickerAnswer{0.0, 1.0, 0.0};
    bool m_bPickerOk = true;
    std::vector<CQV_MivoObject*> m_Properties;
};

// Page bottom first: L (a layer folder, expanded, holding group N of two shapes,
// expanded), T. Rows: T.0 L.0 N.1 N2.2 N1.2
class LayersPanelTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Mivo_RegisterUndoFormat();
        m_AutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        // The key query is a global function pointer, so the former one is kept and put back in
        // TearDown.
        m_Keys = g_MivoLiveKeyQuery;
        g_MivoLiveKeyQuery = LayersPanelKeys;
        g_LayersPanelShift = false;
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        workspace.GetCurrentUndoManager()->SetLimit(50);
        L = new CQV_MivoObjectGroupFolder();
        L->SetName(CQV_String("L"));
        L->m_Expanded = true;
        page->AddObject(L, 0, nullptr);
        N = new CQV_MivoObjectGroup();
        N->SetName(CQV_String("N"));
        N->m_Expanded = true;
        // N is attached to L directly and not through the page, so it has to be told its page
        // here.
        N->SetPageRecursive(page);
        L->AddChild(N);
        N1 = Shape("N1", N);
        N2 = Shape("N2", N);
        T = Shape("T", nullptr);
        List().InvalidateRows();
    }
    void TearDown() override
    {
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_AutoSave;
        g_MivoLiveKeyQuery = m_Keys;
    }
    CQV_MivoObject* Shape(const char* name, CQV_MivoObject* parent) { return LayersTestShape(page, name, parent); }
    CQV_MivoControlLayers& List()
    {
        return dynamic_cast<CQV_MivoPropertiesSectionUI4Layers*>(workspace.GetPropertiesUI()->GetLayers())->m_LayerView;
    }
    // Presses and releases at the same point, 16 units into the row, so the pointer never moves
    // and no drag can begin.
    void Click(int64_t x, int64_t row)
    {
        List().OnMouseDown(x, row * 32 + 16, 0);
        List().OnMouseUp(x, row * 32 + 16, 0);
    }
    // The names come in selection order, not row order, which lets the Shift test see what was
    // added last.
    std::string Selected()
    {
        std::string out;
        for (CQV_MivoObject* o : page->m_Selection.m_Objects)
            out += (out.empty() ? "" : " ") + std::string(o->m_Name.GetString());
        return out;
    }
    int64_t Steps() { return workspace.GetCurrentUndoManager()->GetActionCount(); }

    LayersPanelWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    CQV_MivoObject *L = nullptr, *N = nullptr, *N1 = nullptr, *N2 = nullptr, *T = nullptr;
    Mivo_UndoAutoSaveFn m_AutoSave = nullptr;
    bool (*m_Keys)(int) = nullptr;
};

TEST_F(LayersPanelTest, EyeOfASelectedObjectHidesItAndClearsTheSelection)
{
    page->m_Selection.Add(L, false, true);
    // x of 10 falls on the eye and row 1 is L. Hiding L also hides N1, two levels down.
    Click(10, 1);
    EXPECT_FALSE(L->IsVisible());
    EXPECT_FALSE(N1->IsVisible());
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    // The second click shows the layer again but does not bring back the selection that hiding
    // cleared.
    Click(10, 1);
    EXPECT_TRUE(L->IsVisible());
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
    Click(28, 0);
    EXPECT_TRUE(T->IsLocked());
    // Three clicks on the eye and the lock were made, and none of them left an undo step.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(LayersPanelTest, ExpanderOfAnUnselectedContainerAlsoSelectsIt)
{
    // N at depth 1: its expander spans 56 + 16 + 34 to 56 + 16 + 50.
    Click(56 + 16 + 40, 2);
    // The click was at x 112, inside N's expander, which runs from 106 to 122.
    EXPECT_FALSE(N->m_Expanded);
    EXPECT_EQ(Selected(), "N");
    // Closing N takes its two shapes out of the five rows.
    EXPECT_EQ(List().GetRowCount(), 3);
    EXPECT_EQ(List().GetTrackingState(), CQV_MivoControlLayers::kTrackIdle);
}

TEST_F(LayersPanelTest, ShiftClickRemovesASelectedRowAndKeepsOneJustAdded)
{
    Click(200, 0);
    EXPECT_EQ(Selected(), "T");
    g_LayersPanelShift = true;
    // L is added on the press, and the release of the same click must not take it out again.
    Click(200, 1);
    EXPECT_EQ(Selected(), "T L");
    // T was selected before this press, so here the Shift click removes it.
    Click(200, 0);
    EXPECT_EQ(Selected(), "L");
    g_LayersPanelShift = false;
    Click(200, 0);
    EXPECT_EQ(Selected(), "T");
}

TEST_F(LayersPanelTest, PressMovingFivePixelsOrLessIsAClick)
{
    const int64_t steps = Steps();
    List().OnMouseDown(200, 16, 0);
    // The pointer moves five pixels on both axes. The straight distance is about seven, yet it
    // still counts as a click, so the limit holds for each axis on its own.
    List().OnMouseDragged(205, 21, 0);
    EXPECT_EQ(List().GetTrackingState(), CQV_MivoControlLayers::kTrackPressed);
    List().OnMouseUp(205, 21, 0);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Selected(), "T");
    // Beyond five pixels it drags: T onto the bottom, at the top level.
    List().OnMouseDown(200, 16, 0);
    List().OnMouseDragged(200, 22, 0);
    EXPECT_EQ(List().GetTrackingState(), CQV_MivoControlLayers::kTrackDragging);
    // y of 158 is in the lower half of row 4, the last one, so the slot is 5. With x at 0 the
    // depth is 0 although the row above is at depth 2.
    List().OnMouseDragged(0, 5 * 32 - 2, 0);
    EXPECT_EQ(List().GetOverlay(), 1);
    EXPECT_EQ(List().GetDropSlot().index, 5);
    EXPECT_EQ(List().GetDropSlot().depth, 0);
    List().OnMouseUp(0, 5 * 32 - 2, 0);
    EXPECT_EQ(Steps(), steps + 1);
    // Children are stored bottom first, so the front one is the lowest row.
    EXPECT_EQ(page->m_pRoot->m_Children.front(), T);
}

TEST_F(LayersPanelTest, PressAndDragAreFollowedInTheTrackingRecord)
{
    List().OnMouseDown(200, 16, 0);
    // A reference to the control's live record, so the later checks read the new values without
    // fetching it again.
    const MOUSE_TRACKING& t = List().GetTracking();
    EXPECT_EQ(t.nPressX, 200);
    EXPECT_EQ(t.nPressY, 16);
    EXPECT_EQ(t.nSecondX, 200);
    EXPECT_EQ(t.nSecondY, 16);
    EXPECT_EQ(t.nState, 1);
    // No drop target exists before the drag starts, and -1 marks that, since 0 is a valid level.
    EXPECT_EQ(t.nDropLevel, -1);
    EXPECT_EQ(t.pPressedObject, T);
    // One large move is enough to go from pressed to dragging and to set the drop slot in the same
    // call.
    List().OnMouseDragged(0, 5 * 32 - 2, 0);
    EXPECT_EQ(t.nState, 2);
    EXPECT_EQ(t.nDropRow, 5);
    EXPECT_EQ(t.nDropRowOnScreen, 5);
    EXPECT_EQ(t.nDropLevel, 0);
    EXPECT_EQ(t.nSecondY, 5 * 32 - 2);
    List().OnMouseUp(0, 5 * 32 - 2, 0);
    EXPECT_EQ(t.nState, 0);
}

TEST_F(LayersPanelTest, DoubleClickOnTheNameOpensThePropertiesAndOnTheThumbnailNothing)
{
    List().OnDoubleClick(56 + 10, 16, 0);  // thumbnail of T
    EXPECT_TRUE(workspace.m_Properties.empty());
    List().OnDoubleClick(200, 16, 0);
    ASSERT_EQ(workspace.m_Properties.size(), 1u);
    EXPECT_EQ(workspace.m_Properties[0], T);
}

TEST_F(LayersPanelTest, ClickBelowTheLastRowClearsTheSelection)
{
    page->m_Selection.Add(T, false, true);
    // Row 7 means y 240, well below the five rows, which end at 160.
    Click(200, 7);
    EXPECT_EQ(page->m_Selection.GetCount(), 0);
}

TEST_F(LayersPanelTest, SwatchOfANestedObjectRecoloursItsWholeLayer)
{
    const CQV_Color before = N1->m_LayerColor;
    // The swatch column does not move with the depth, so x 48 also hits it in row 4, which is N1
    // at depth 2.
    Click(48, 4);
    ASSERT_EQ(workspace.m_PickerStart.size(), 1u);
    EXPECT_TRUE(workspace.m_PickerStart[0] == before);
    // The picker started from N1's own colour, but the answer is written to L, the top-level
    // folder that holds it.
    EXPECT_TRUE(L->m_LayerColor == workspace.m_PickerAnswer);
    // A folder's row has no swatch.
    Click(48, 1);
    EXPECT_EQ(workspace.m_PickerStart.size(), 1u);
    // Cancelled: nothing changes.
    workspace.m_bPickerOk = false;
    // The answer is changed to another colour, so a cancelled picker that still wrote its value
    // would be noticed.
    workspace.m_PickerAnswer = CQV_Color(1.0, 0.0, 0.0);
    const CQV_Color kept = T->m_LayerColor;
    Click(48, 0);
    EXPECT_TRUE(T->m_LayerColor == kept);
}

} // namespace

namespace {

// The wheel scrolls by rows and stops at the last row that fills the list.
TEST_F(LayersPanelTest, WheelScrollsByRowsWithinTheList)
{
    // A height of 64 shows two of the five rows, so 3 is the last first row that still fills the
    // list.
    List().OnViewSizeChanged(220, 64);
    List().OnViewWheel(1);
    EXPECT_EQ(List().GetFirstVisibleRow(), 1);
    // Ten more rows would pass the end, so the position stops at 3.
    List().OnViewWheel(10);
    EXPECT_EQ(List().GetFirstVisibleRow(), 3);
    // A press now hits the rows below the scroll position.
    List().OnMouseDown(200, 5, 0);
    List().OnMouseUp(200, 5, 0);
    // The press at y 5 is in the first visible row, which is row 3 after scrolling, and that is
    // N2.
    EXPECT_EQ(Selected(), "N2");
    // Scrolling back by more than the distance covered stops at row 0.
    List().OnViewWheel(-10);
    EXPECT_EQ(List().GetFirstVisibleRow(), 0);
}

} // namespace
