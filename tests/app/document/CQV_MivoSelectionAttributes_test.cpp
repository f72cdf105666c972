/*
 * Checks what a selection reports as common to its entries and what it records for undo. The
 * common-value queries return 0 when the entries agree, 1 when there is nothing to answer for, and
 * 2 when they differ, with the value in an out argument. Each test builds a document with one
 * page, adds objects to it, selects them and then asks the page's selection. The undo tests pass
 * in an action and look at the number, order and type of its items. The capture test also writes
 * to the current appearance, which is shared and is therefore reset around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/document/CQV_MivoAppearance.h"

namespace {

// The document is built by its member initialiser before the constructor body runs, so the page
// can be given its address although the member is declared further down.
struct SelectionPage {
    SelectionPage()
    {
        page = new CQV_MivoPage(&doc);
        doc.AddPage(page);
    }
    CQV_MivoObject* Shape()
    {
        auto* s = new CQV_MivoObjectShape();
        page->AddObject(s, 0, nullptr);
        return s;
    }
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page = nullptr;
    CQV_MivoSelection& Sel() { return page->m_Selection; }
};

}  // namespace

TEST(SelectionAttributes, DifferentFillTypesAnswerMixed)
{
    SelectionPage p;
    CQV_MivoObject* a = p.Shape();
    CQV_MivoObject* b = p.Shape();
    a->SetFillType(1);
    b->SetFillType(3);
    int32_t type = 0;
    // Nothing is selected yet, hence 1.
    EXPECT_EQ(p.Sel().GetCommonFillType(type), 1);
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    EXPECT_EQ(p.Sel().GetCommonFillType(type), 2);
    // For mixed types the out value is 4, which neither object has.
    EXPECT_EQ(type, 4);
}

TEST(SelectionAttributes, StrokeWidthsCompareExactlyAndNaNNeverAgrees)
{
    SelectionPage p;
    CQV_MivoObject* a = p.Shape();
    CQV_MivoObject* b = p.Shape();
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    a->m_StrokeWidth = b->m_StrokeWidth = 1.0;
    double width = 0.0;
    EXPECT_EQ(p.Sel().GetCommonStrokeWidth(width), 0);
    EXPECT_EQ(width, 1.0);
    // A NaN is unequal to everything, itself included, so the widths that agreed above now count
    // as mixed.
    b->m_StrokeWidth = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(p.Sel().GetCommonStrokeWidth(width), 2);
}

TEST(SelectionAttributes, PenOfTheSecondEntryOnlyIsMixedAndReturned)
{
    SelectionPage p;
    CQV_MivoObject* a = p.Shape();
    CQV_MivoObject* b = p.Shape();
    CQV_MivoPen pen;
    b->SetPen(&pen);
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    CQV_MivoPen* common = nullptr;
    EXPECT_EQ(p.Sel().GetCommonPen(common), 2);
    // The first entry has no pen, so the answer is mixed, yet the out argument still delivers the
    // pen of the second.
    EXPECT_EQ(common, b->m_pPen);
}

TEST(SelectionAttributes, EqualButDistinctLineStylesHaveNoCommonOne)
{
    SelectionPage p;
    CQV_MivoObject* a = p.Shape();
    CQV_MivoObject* b = p.Shape();
    CQV_MivoStroke one, two;
    // The objects hold the bare address of these local strokes. The query compares addresses, so
    // two strokes with equal contents have nothing in common until both objects point to the same
    // one.
    a->m_pLineStyle = &one;
    b->m_pLineStyle = &two;
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    EXPECT_EQ(p.Sel().GetCommonLineStyle(), nullptr);
    b->m_pLineStyle = &one;
    EXPECT_EQ(p.Sel().GetCommonLineStyle(), &one);
    // The strokes are destroyed before the page, so the objects must let go of them first.
    a->m_pLineStyle = b->m_pLineStyle = nullptr;
}

TEST(SelectionAttributes, ClipIsShownForGroupsOnly)
{
    SelectionPage p;
    auto* group = new CQV_MivoObjectGroup();
    p.page->AddObject(group, 0, nullptr);
    CQV_MivoObject* shape = p.Shape();
    p.Sel().Add(group, false, false);
    int32_t clip = -1;
    EXPECT_EQ(p.Sel().GetCommonClip(clip), 0);
    p.Sel().Add(shape, false, false);
    // One entry that is not a group is enough to turn the answer to 1, although the group alone
    // gave 0.
    EXPECT_EQ(p.Sel().GetCommonClip(clip), 1);
}

TEST(SelectionUndoRecording, SimpleAppearancesOfAGroupRecordParentFirst)
{
    SelectionPage p;
    auto* group = new CQV_MivoObjectGroup();
    for (int i = 0; i < 3; ++i)
        group->AddChild(new CQV_MivoObjectShape());
    p.page->AddObject(group, 0, nullptr);
    p.Sel().Add(group, false, false);
    CQV_UndoAction_Mivo action;
    p.Sel().RecordSimpleAppearances(&action, 1);
    // One item for the group and one for each of its three children.
    ASSERT_EQ(action.GetItemCount(), 4);
    // The cast is unchecked and relies on every recorded item being of the simple appearance kind.
    // The id shows that the group itself comes first.
    auto* first = static_cast<CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple*>(action.GetItem(0));
    EXPECT_EQ(first->m_nObjectId, static_cast<int64_t>(group->m_UniqueId));
    // The 1 passed to the recording call appears in the item as the mask 0x2.
    EXPECT_EQ(first->GetGroups(), 0x2);
}

TEST(SelectionUndoRecording, TransformsAndAppearancesOneItemPerEntry)
{
    SelectionPage p;
    p.Sel().Add(p.Shape(), false, false);
    p.Sel().Add(p.Shape(), false, false);
    CQV_UndoAction_Mivo action;
    p.Sel().RecordTransforms(&action);
    p.Sel().RecordAppearances(&action);
    // Two entries recorded twice: items 0 and 1 are the transforms, items 2 and 3 the appearances.
    ASSERT_EQ(action.GetItemCount(), 4);
    EXPECT_EQ(action.GetItem(0)->m_nType, CQV_UndoActionItem_Mivo::kEditObjectTransform);
    EXPECT_EQ(action.GetItem(3)->m_nType, CQV_UndoActionItem_Mivo::kEditObjectAppearance);
}

TEST(SelectionUndoRecording, DeleteEmptyTextsRecordsEachDeletion)
{
    SelectionPage p;
    CQV_MivoObject* shape = p.Shape();
    p.Sel().Add(shape, false, false);
    CQV_UndoAction_Mivo action;
    // Without a text among the entries the call returns false and leaves the selection as it was.
    EXPECT_FALSE(p.Sel().DeleteEmptyTexts(p.page, &action));
    EXPECT_EQ(p.Sel().GetCount(), 1);

    p.Sel().Clear();
    // Nothing is typed into this text, so it counts as empty. Deleting it must take it off the
    // page and out of the selection, leaving only the shape from above.
    auto* text = new CQV_MivoObjectGroupText();
    p.page->AddObject(text, 0, nullptr);
    p.Sel().Add(text, false, false);
    EXPECT_TRUE(p.Sel().DeleteEmptyTexts(p.page, &action));
    ASSERT_EQ(action.GetItemCount(), 1);
    EXPECT_EQ(action.GetItem(0)->m_nType, CQV_UndoActionItem_Mivo::kDeleteLayer);
    EXPECT_EQ(p.Sel().GetCount(), 0);
    EXPECT_EQ(p.page->m_pRoot->m_Children.size(), 1u);
}

TEST(SelectionUndoRecording, CopyToAnotherPageSelectsTheCopiesAndKeepsTheSource)
{
    SelectionPage p;
    auto* target = new CQV_MivoPage(&p.doc);
    p.doc.AddPage(target);
    CQV_MivoObject* shape = p.Shape();
    p.Sel().Add(shape, false, false);
    CQV_UndoAction_Mivo action;
    ASSERT_TRUE(p.Sel().MoveToPage(target, true, &action));
    EXPECT_EQ(p.page->m_pRoot->m_Children.size(), 1u);
    ASSERT_EQ(target->m_Selection.GetCount(), 1);
    // The copy is an object with an id of its own, and it is the target page's selection that
    // holds it.
    EXPECT_NE(target->m_Selection.GetAt(0)->m_UniqueId, shape->m_UniqueId);
    EXPECT_EQ(action.GetItemCount(), 1);
    // The source selection still holds the shape after the copy, so the same call with false can
    // now move it and empty the first page.
    ASSERT_TRUE(p.Sel().MoveToPage(target, false, &action));
    EXPECT_TRUE(p.page->m_pRoot->m_Children.empty());
}

TEST(SelectionAttributes, CaptureAppearanceTakesTheCommonValues)
{
    SelectionPage p;
    CQV_MivoObject* a = p.Shape();
    CQV_MivoObject* b = p.Shape();
    CQV_MivoPen pen;
    pen.Set(CQV_Color(0.0, 0.5, 1.0), CQV_String("Blue"));
    for (CQV_MivoObject* o : {a, b}) {
        o->SetFillType(1);
        o->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
        o->SetPen(&pen);
    }
    // Only the fill type differs between the two, so the equal fill colours must still be
    // captured.
    b->SetFillType(0);
    p.Sel().Add(a, false, false);
    p.Sel().Add(b, false, false);
    // This record outlives the page and is not owned by the test. The reset removes values left by
    // earlier use, and the one at the end does the same for later users.
    CQV_MivoAppearance& appearance = Mivo_GetCurrentAppearance();
    appearance.Reset();
    p.Sel().CaptureAppearance();
    EXPECT_EQ(appearance.m_FillType, 4);  // mixed
    EXPECT_EQ(appearance.m_FillColor.GetPackedRgb(), CQV_Color(1.0, 0.0, 0.0).GetPackedRgb());
    // A pen gives its colour to the stroke.
    EXPECT_EQ(appearance.m_StrokeColor.GetPackedRgb(), CQV_Color(0.0, 0.5, 1.0).GetPackedRgb());
    // The record holds its own copy of the agreed pen, not the entries' pen.
    ASSERT_NE(appearance.m_pPen, nullptr);
    EXPECT_NE(appearance.m_pPen, a->m_pPen);
    EXPECT_TRUE(*appearance.m_pPen == *a->m_pPen);
    // Entries whose pens differ leave the record's pen alone.
    CQV_MivoPen other;
    other.Set(CQV_Color(1.0, 1.0, 0.0), CQV_String("Yellow"));
    b->SetPen(&other);
    // Emptied first, so that a pen found after the second capture could only have come from that
    // capture.
    appearance.SetPen(nullptr);
    p.Sel().CaptureAppearance();
    EXPECT_EQ(appearance.m_pPen, nullptr);
    appearance.Reset();
    EXPECT_EQ(appearance.m_FillType, 1);
    EXPECT_EQ(appearance.m_ShadowType, 2);
    EXPECT_EQ(appearance.m_StrokeMiter, 10.0);
}
