#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "MivoTestShapes_p.h"

namespace {

// A detached selection over objects the fixture owns.
struct TextFixture {
    CQV_MivoSelection sel{nullptr};
    std::vector<std::unique_ptr<CQV_MivoObject>> owned;

    template <typename T>
    T* Own(T* o)
    {
        owned.emplace_back(o);
        sel.m_Objects.push_back(o);
        return o;
    }
    // A text-on-path pair; answers its text.
    CQV_MivoObjectGroupTextPath* Pair()
    {
        auto* group = Own(new CQV_MivoObjectGroupPath());
        auto* text = new CQV_MivoObjectGroupTextPath();
        group->AddChild(text);
        group->AddChild(Mivo_TestSquare(0, 0, 50, 50));
        EXPECT_TRUE(group->LinkText(0));
        return text;
    }
};

}  // namespace

TEST(SelectionText, SettingsReachTextsAndPairTexts)
{
    TextFixture f;
    f.Own(new CQV_MivoObjectGroupText());
    f.Pair();
    f.Own(Mivo_TestSquare(0, 0, 1, 1));
    CQV_UndoAction_Mivo undo;
    EXPECT_TRUE(f.sel.SetFontSize(true, &undo, 2.0));
    ASSERT_EQ(undo.GetItemCount(), 2);
    EXPECT_EQ(undo.GetItem(0)->m_nType, CQV_UndoActionItem_Mivo::kEditText);
    EXPECT_NE(static_cast<CQV_UndoActionItem_Mivo_EditText*>(undo.GetItem(1))->m_pBefore, nullptr);
    EXPECT_TRUE(f.sel.SetTracking(true, nullptr, 0.5));
    EXPECT_TRUE(f.sel.SetSizeMode(1, true, &undo));
    EXPECT_TRUE(f.sel.SetGlyphRotateType(1, true, &undo));
    EXPECT_EQ(undo.GetItemCount(), 6);
}

TEST(SelectionText, LineSpacingLeavesPairTextsAlone)
{
    TextFixture f;
    auto* plain = f.Own(new CQV_MivoObjectGroupText());
    CQV_MivoObjectGroupTextPath* onPath = f.Pair();
    CQV_UndoAction_Mivo undo;
    f.sel.SetLineSpacing(&undo, 0.25);
    EXPECT_EQ(undo.GetItemCount(), 1);
    double spacing = -1;
    plain->GetLineSpacing(spacing);
    EXPECT_EQ(spacing, 0.25);
    onPath->GetLineSpacing(spacing);
    EXPECT_EQ(spacing, 0.0);
}

TEST(SelectionText, PathStartOfTheFirstPair)
{
    TextFixture f;
    EXPECT_EQ(f.sel.GetTextPathStart(), 0.0);
    f.Pair();
    CQV_UndoAction_Mivo undo;
    EXPECT_TRUE(f.sel.SetTextPathStart(&undo, 20));
    EXPECT_EQ(f.sel.GetTextPathStart(), 20);
    EXPECT_FALSE(f.sel.SetTextPathStart(&undo, -1));
    EXPECT_EQ(undo.GetItemCount(), 2);
}

TEST(SelectionText, ArchSettings)
{
    TextFixture f;
    EXPECT_EQ(f.sel.GetArchRadius(), g_MivoArchRadius);
    auto* a = f.Own(new CQV_MivoObjectGroupTextArch(1, 2.0));
    auto* b = f.Own(new CQV_MivoObjectGroupTextArch(0, 4.0));
    EXPECT_EQ(f.sel.GetArchType(), 1);
    EXPECT_EQ(f.sel.GetArchRadius(), 2.0);
    CQV_UndoAction_Mivo undo;
    // a radius of 0 is refused at the first arch text, and nothing after it changes
    EXPECT_FALSE(f.sel.SetArchRadius(&undo, 0));
    EXPECT_EQ(undo.GetItemCount(), 1);
    EXPECT_EQ(a->GetRadius(), 2.0);
    EXPECT_EQ(b->GetRadius(), 4.0);
    EXPECT_TRUE(f.sel.SetArchAngle(725, nullptr));
    EXPECT_EQ(a->GetAngle(), 5);
    EXPECT_TRUE(f.sel.SetArchAngle(-400, nullptr));
    EXPECT_EQ(b->GetAngle(), -40);
    EXPECT_TRUE(f.sel.SetArchType(3, nullptr));
    EXPECT_EQ(f.sel.GetArchType(), 3);
}

TEST(SelectionText, CollectTextsByKind)
{
    TextFixture f;
    auto* group = f.Own(new CQV_MivoObjectGroup());
    auto* plain = new CQV_MivoObjectGroupText();
    group->AddChild(plain);
    group->AddChild(new CQV_MivoObjectGroupTextVertical());
    CQV_MivoObjectGroupTextPath* onPath = f.Pair();
    std::vector<CQV_MivoObjectGroupText*> texts;
    EXPECT_EQ(f.sel.CollectTexts(texts, 1), 1);
    EXPECT_EQ(texts.front(), plain);
    EXPECT_EQ(f.sel.CollectTexts(texts, 2 | 4), 2);
    EXPECT_EQ(texts.back(), onPath);
}

TEST(SelectionText, CommonJustification)
{
    TextFixture f;
    QV_FULL_JUSTIFY record;
    record.nMethod = 3;
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 1);
    EXPECT_EQ(record.nMethod, 3);
    EXPECT_EQ(f.sel.GetCommonJustification(), 1);
    auto* a = f.Own(new CQV_MivoObjectGroupText());
    auto* b = f.Own(new CQV_MivoObjectGroupText());
    EXPECT_EQ(f.sel.GetCommonJustification(), 0);
    b->SetJustification(2);
    EXPECT_EQ(f.sel.GetCommonJustification(), 2);
    EXPECT_TRUE(f.sel.SetJustification(1));
    int j = 0;
    a->GetJustification(j);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(f.sel.GetCommonJustification(), 0);
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 0);
    QV_FULL_JUSTIFY other;
    other.nMethod = 2;
    a->SetFullJustifyOptions(other);
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 2);
    EXPECT_TRUE(f.sel.SetFullJustify(other));
    EXPECT_EQ(f.sel.GetCommonFullJustify(record), 0);
    EXPECT_EQ(record.nMethod, 2);
}
