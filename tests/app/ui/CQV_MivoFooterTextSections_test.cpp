// The footer sections of the text-on-path and arch text tools, in the real main window:
// each change of the selected texts is one undo step, kept only when something changed,
// and the arch values typed with nothing selected are those of the next arch text.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>

#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/shell/CQV_MivoFooterToolSections.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"
#include "tests/app/ui/FooterWindowTest_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"

namespace {

class FooterTextTest : public mivora_test::FooterWindowTest {
protected:
    // The arch defaults are process-wide globals, so a test that types a new radius or type would
    // pass it on to the next test; they are saved here and put back in TearDown.
    void SetUp() override
    {
        mivora_test::FooterWindowTest::SetUp();
        m_SavedRadius = g_MivoArchRadius;
        m_SavedType = g_MivoArchType;
    }
    void TearDown() override
    {
        g_MivoArchRadius = m_SavedRadius;
        g_MivoArchType = m_SavedType;
        mivora_test::FooterWindowTest::TearDown();
    }
    CQV_MivoPage* Page() { return m_pWorkspace->GetCurrentPage(); }
    // A text on a square path, added to the page; answers its text.
    CQV_MivoObjectGroupTextPath* AddPair()
    {
        auto* group = new CQV_MivoObjectGroupPath();
        auto* text = new CQV_MivoObjectGroupTextPath();
        group->AddChild(text);
        auto* square = new CQV_MivoObjectShape();
        square->m_PathList.AddRect(CQV_Rect<double>(0, 0, 500, 500));
        group->AddChild(square);
        // Linking comes after both children are in the group, and its result is checked, because
        // the offset tests need a text that really has a path.
        EXPECT_TRUE(group->LinkText(0));
        // Texts without characters are removed when the selection changes.
        Type(*text, "ab", 0.5);
        // The group, not the text, is what goes on the page; tests select it through the text's
        // m_pParent.
        Page()->AddObject(group, 0, nullptr);
        m_Added.push_back(group);
        return text;
    }
    CQV_MivoObjectGroupTextArch* AddArch(double radius)
    {
        auto* arch = new CQV_MivoObjectGroupTextArch(0, radius);
        // As in AddPair, the characters go in before the text reaches the page, so a later
        // selection change does not remove it.
        Type(*arch, "ab", 0.5);
        Page()->AddObject(arch, 0, nullptr);
        m_Added.push_back(arch);
        return arch;
    }
    // Replaces the selection; an empty list leaves nothing selected. The workspace is told once,
    // after the last object is in, so it is handed the complete selection.
    void Select(std::initializer_list<CQV_MivoObject*> objects)
    {
        Page()->m_Selection.Clear();
        for (CQV_MivoObject* o : objects)
            Page()->m_Selection.Add(o, false, true);
        m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, true);
    }
    // Tests take this count before an edit and compare it afterwards, so steps made while setting
    // up do not matter.
    int64_t Steps() { return m_pDocument->m_UndoManager.GetActionCount(); }

    std::vector<CQV_MivoObject*> m_Added;
    double m_SavedRadius = 3.0;
    int32_t m_SavedType = 0;
};

} // namespace

TEST_F(FooterTextTest, AnOffsetChangesOnlyTheFirstSelectedTextOnAPath)
{
    StartWithFooter();
    m_pDocument->SetUnits(2);
    CQV_MivoObjectGroupTextPath* first = AddPair();
    CQV_MivoObjectGroupTextPath* second = AddPair();
    // Only the first text gets an offset, so the two start out different and a change to the wrong
    // one shows.
    ASSERT_TRUE(first->SetPathStart(96));
    m_pWorkspace->SetTool(4, false);
    Select({first->m_pParent, second->m_pParent});
    auto* offset = Control<QLineEdit>("eOff");
    ASSERT_NE(offset, nullptr);
    // 96 units are an inch: 2.540 cm.
    EXPECT_EQ(offset->text().toStdString(), "2.540 cm");
    const int64_t steps = Steps();
    EndTyping(offset, "1.27");
    // 1.27 cm is half an inch: 1.27 / 2.54 * 96 = 48.
    EXPECT_DOUBLE_EQ(first->GetPathStart(), 48.0);
    EXPECT_DOUBLE_EQ(second->GetPathStart(), 0.0);
    EXPECT_EQ(Steps(), steps + 1);
    Shoot("footer_textpath.png");
    m_pDocument->SetUnits(0);
}

TEST_F(FooterTextTest, AnOffsetWithNoTextOnAPathIsToldInWords)
{
    StartWithFooter();
    m_pWorkspace->SetTool(4, false);
    Select({});
    // Has to exist before the edit, since it records the message box the edit brings up.
    mivora_test::ScriptedMessageBoxes boxes;
    const int64_t steps = Steps();
    EndTyping(Control<QLineEdit>("eOff"), "1");
    ASSERT_EQ(boxes.GetCount(), 1u);
    EXPECT_EQ(boxes.GetShown()[0].title, CQV_String(10001).GetString());
    EXPECT_EQ(boxes.GetShown()[0].text, CQV_String(3032).GetString());
    // If the string lookup gave back only the id, the line above would still match; this one
    // demands real words.
    EXPECT_NE(boxes.GetShown()[0].text, "3032");
    EXPECT_EQ(Steps(), steps);
}

TEST_F(FooterTextTest, ArchValuesWithNothingSelectedAreThoseOfTheNextArchText)
{
    StartWithFooter();
    m_pWorkspace->SetTool(29, false);
    Select({});
    auto* radius = Control<QLineEdit>("eRad");
    auto* position = Control<QComboBox>("mPos");
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(position, nullptr);
    ASSERT_EQ(position->count(), 2);
    EXPECT_EQ(position->itemText(1).toStdString(), CQV_String(1265).GetString());
    const int64_t steps = Steps();
    EndTyping(radius, "4.5");
    EXPECT_DOUBLE_EQ(g_MivoArchRadius, 4.5);
    position->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice only, so the
    // test sends it itself.
    emit position->activated(1);
    EXPECT_EQ(g_MivoArchType, 1);
    // A radius no arch text can have does not become the default.
    EndTyping(radius, "0");
    EXPECT_DOUBLE_EQ(g_MivoArchRadius, 4.5);
    EndTyping(radius, "nan");
    EXPECT_DOUBLE_EQ(g_MivoArchRadius, 4.5);
    // Changing the defaults is no edit of the document: two accepted and two refused entries, and
    // no undo step.
    EXPECT_EQ(Steps(), steps);
    Shoot("footer_arch.png");
}

TEST_F(FooterTextTest, ArchChangesOfTheSelectionAreOneStepEachAndOnlyWhenTheyChangeSomething)
{
    StartWithFooter();
    CQV_MivoObjectGroupTextArch* arch = AddArch(2.0);
    m_pWorkspace->SetTool(29, false);
    Select({arch});
    auto* radius = Control<QLineEdit>("eRad");
    EXPECT_EQ(radius->text().toStdString(), "2.000 in");
    const int64_t steps = Steps();
    // The radius already is 2, so retyping it changes nothing and must not add a step.
    EndTyping(radius, "2");
    EXPECT_EQ(Steps(), steps);
    EndTyping(radius, "3.5");
    EXPECT_DOUBLE_EQ(arch->GetRadius(), 3.5);
    EXPECT_EQ(Steps(), steps + 1);
    // A refused radius leaves the text and the history alone.
    EndTyping(radius, "0");
    EXPECT_DOUBLE_EQ(arch->GetRadius(), 3.5);
    EXPECT_EQ(Steps(), steps + 1);
    EndTyping(Control<QLineEdit>("eAng"), "45");
    EXPECT_EQ(arch->GetAngle(), 45);
    EXPECT_EQ(Steps(), steps + 2);
    auto* position = Control<QComboBox>("mPos");
    position->setCurrentIndex(1);
    emit position->activated(1);
    EXPECT_EQ(arch->GetArchType(), 1);
    // Three real changes, radius, angle and position, give three steps in all; the retyped 2 and
    // the refused 0 add none.
    EXPECT_EQ(Steps(), steps + 3);
}
