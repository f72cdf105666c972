// The text tools in the real main window on an X server (Xvfb in the tests), driven by
// xdotool as a user types: characters, the cursor placed by a click and moved by the
// arrow keys across characters and lines, deletion before and after it, selection by
// drag and by double click, one undo step per character, an empty text taken away by a
// click elsewhere, the tool of a clicked text's kind, Escape, and the text-on-path tool
// on empty mat, on a compound object and on one path. Pictures are left where
// MIVORA_TEST_SHOTS points.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "tests/app/ui/MatWindowXTest_p.h"
#include "tests/app/ui/TextCharacters_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

class TextX : public mivora_test::MatWindowXTest {
protected:
    // The window in front, the mat under the pointer, room for many undo steps.
    void StartInFront()
    {
        Start();
        m_pWindow->move(0, 0);
        m_pWindow->raise();
        m_pWindow->activateWindow();
        m_pWorkspace->GetCurrentData()->m_UndoManager.SetLimit(200);
        m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
        Pump(100);
    }
    // The window in front with a text tool, a click on the mat and characters typed:
    // the one text they make, or null.
    CQV_MivoObjectGroupText* StartTyping(int tool, double x, double y, const std::string& typed)
    {
        StartInFront();
        m_pWorkspace->SetTool(tool);
        Pump(100);
        EXPECT_TRUE(X(At(x, y) + " click 1 sleep 0.3 type --delay 80 " + typed));
        const std::vector<CQV_MivoObjectGroupText*> texts = Texts();
        EXPECT_EQ(texts.size(), 1u);
        return texts.size() == 1 ? texts[0] : nullptr;
    }
    std::vector<CQV_MivoObjectGroupText*> Texts() const
    {
        std::vector<CQV_MivoObjectGroupText*> out;
        std::vector<CQV_MivoObject*> todo(m_pPage->m_pRoot->m_Children.begin(), m_pPage->m_pRoot->m_Children.end());
        while (!todo.empty()) {
            CQV_MivoObject* o = todo.back();
            todo.pop_back();
            if (o->m_Type == kMivoTypeText)
                out.push_back(static_cast<CQV_MivoObjectGroupText*>(o));
            else if (o->m_Type != kMivoTypeGlyph)
                todo.insert(todo.end(), o->m_Children.begin(), o->m_Children.end());
        }
        return out;
    }
    static std::string Characters(const CQV_MivoObjectGroupText* t) { return mivora_test::TextCharacters(t); }
    int64_t Steps() const { return m_pWorkspace->GetCurrentData()->m_UndoManager.m_nCursor; }
    // A document point inside the text's bounds: at a share of its width, halfway down.
    std::string InText(const CQV_MivoObjectGroupText* t, double share) const
    {
        const CQV_Rect<double>& b = t->m_Bounds;
        return At((b.left + (b.right - b.left) * share) / 96, (b.top + b.bottom) / 192);
    }
    // The document's insertion point is at (x, y) inches, within the reach.
    void ExpectInsertionAt(double x, double y, double reach) const
    {
        double ix = 0, iy = 0;
        m_pWorkspace->GetCurrentData()->GetTextInsertPoint(&ix, &iy);
        EXPECT_NEAR(ix, x, reach);
        EXPECT_NEAR(iy, y, reach);
    }
    // Typing gives exactly one text with those characters; that text.
    CQV_MivoObjectGroupText* ExpectOneText(const std::string& typed)
    {
        EXPECT_TRUE(X("type --delay 80 " + typed));
        const std::vector<CQV_MivoObjectGroupText*> texts = Texts();
        EXPECT_EQ(texts.size(), 1u);
        if (texts.size() != 1)
            return nullptr;
        EXPECT_EQ(Characters(texts[0]), typed);
        return texts[0];
    }
    std::pair<int64_t, int64_t> Range(const CQV_MivoObjectGroupText* t) const
    {
        int64_t from = -1, to = -1;
        t->GetSelectionRange(&from, &to);
        return {from, to};
    }
    void Shot(const std::string& name) const
    {
        if (const char* folder = std::getenv("MIVORA_TEST_SHOTS"))
            m_pView->grab().toImage().save(
                QString::fromUtf8((std::string(folder) + "/mat_text_" + name + ".png").c_str()));
    }
    CQV_MivoObject* Shape(std::initializer_list<CQV_Rect<double>> rects)
    {
        auto* s = new CQV_MivoObjectShape();
        for (const CQV_Rect<double>& r : rects)
            s->m_PathList.AddRect(CQV_Rect<double>(r.left * 96, r.top * 96, r.right * 96, r.bottom * 96));
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        m_pPage->AddObject(s, 1, nullptr);
        m_pMat->UpdateView(0);
        Pump(50);
        return s;
    }
};

// Typed with the keyboard: the tool's key, a click, characters; the cursor placed at
// the end by a click, Backspace, the arrows, Delete and a character in the middle; one
// undo step per character; a drag and a double click select.
TEST_F(TextX, TypingTheCursorDeletionAndSelection)
{
    StartInFront();
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_NO);
    const int64_t start = Steps();
    ASSERT_TRUE(X(At(6, 6) + " click 1 sleep 0.2 key t sleep 0.2"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Text);
    ASSERT_TRUE(X(At(2, 2) + " click 1 sleep 0.3 type --delay 80 Hello"));
    ASSERT_EQ(Texts().size(), 1u);
    CQV_MivoObjectGroupText* text = Texts()[0];
    EXPECT_EQ(Characters(text), "Hello");
    // One step per character.
    EXPECT_EQ(Steps() - start, 5);
    Shot("typed");

    // The cursor at the end by a click, then Backspace takes the character before it,
    // two Lefts and Delete the one after it, Right and a character go in between.
    ASSERT_TRUE(X(InText(text, 0.98) + " click 1 sleep 0.2 key BackSpace sleep 0.1"));
    EXPECT_EQ(Characters(text), "Hell");
    ASSERT_TRUE(X("key Left sleep 0.05 key Left sleep 0.05 key Delete sleep 0.1"));
    EXPECT_EQ(Characters(text), "Hel");
    ASSERT_TRUE(X("key Right sleep 0.05 type --delay 80 p"));
    EXPECT_EQ(Characters(text), "Help");
    Shot("edited");

    // A drag from the start to the middle selects from the first character; a double
    // click selects every one.
    ASSERT_TRUE(X(InText(text, 0.02) + " mousedown 1 sleep 0.1" + InText(text, 0.3) + " sleep 0.05" +
                  InText(text, 0.5) + " sleep 0.1 mouseup 1 sleep 0.2"));
    auto [from, to] = Range(text);
    EXPECT_EQ(from, 0);
    EXPECT_GE(to, 1);
    EXPECT_LE(to, 3);
    Shot("drag_selected");
    ASSERT_TRUE(X(InText(text, 0.5) + " click --repeat 2 --delay 80 1 sleep 0.2"));
    std::tie(from, to) = Range(text);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 4);

    // Two lines alike: Up from the end goes before the last character's match on the
    // line above, Down from there (now further right) to the end of the line below.
    ASSERT_TRUE(X(At(2, 5) + " click 1 sleep 0.3 type --delay 80 ab"));
    ASSERT_TRUE(X("key Return sleep 0.1 type --delay 80 ab"));
    ASSERT_EQ(Texts().size(), 2u);
    CQV_MivoObjectGroupText* lines = Texts()[0] == text ? Texts()[1] : Texts()[0];
    ASSERT_EQ(Characters(lines), "ab\nab");
    ASSERT_TRUE(X("key Up sleep 0.1 type --delay 80 X"));
    EXPECT_EQ(Characters(lines), "aXb\nab");
    ASSERT_TRUE(X("key Down sleep 0.1 type --delay 80 Y"));
    EXPECT_EQ(Characters(lines), "aXb\nabY");
    Shot("two_lines");

    // Each character typed is its own undo step: Ctrl+Z takes the last one away.
    const int64_t before = Steps();
    ASSERT_TRUE(X("key ctrl+z sleep 0.3"));
    EXPECT_EQ(Characters(lines), "aXb\nab");
    EXPECT_EQ(Steps(), before - 1);
    ASSERT_TRUE(X("key ctrl+z sleep 0.3"));
    EXPECT_EQ(Characters(lines), "ab\nab");
    EXPECT_EQ(boxes.GetCount(), 0u);
}

// A text left empty goes away in one undo step when the mat is clicked elsewhere, and
// the insertion point moves to the click.
TEST_F(TextX, AClickOnEmptyMatTakesAnEmptyTextAwayInOneStep)
{
    ASSERT_NE(StartTyping(CQV_MivoToolData::Text, 2, 2, "a"), nullptr);
    ASSERT_TRUE(X("key BackSpace sleep 0.1"));
    ASSERT_EQ(Texts().size(), 1u);
    ASSERT_EQ(Texts()[0]->GetGlyphCount(), 0);
    const int64_t steps = Steps();
    ASSERT_TRUE(X(At(6, 5) + " click 1 sleep 0.3"));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Steps() - steps, 1);
    ExpectInsertionAt(6.0, 5.0, 1.5 / 96);
    // Typing now starts a text there.
    ExpectOneText("Z");
}

// Text an input method composes arrives as its committed characters; a character that
// is not one UTF-16 unit (an emoji) types nothing.
TEST_F(TextX, CommittedInputMethodTextTypesItsCharacters)
{
    CQV_MivoObjectGroupText* text = StartTyping(CQV_MivoToolData::Text, 2, 2, "a");
    ASSERT_NE(text, nullptr);
    const int64_t steps = Steps();
    QInputMethodEvent composing(QStringLiteral("e\u0301"), {});
    QCoreApplication::sendEvent(m_pView, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80" "b"));
    QCoreApplication::sendEvent(m_pView, &committed);
    Pump(200);
    ASSERT_EQ(text->GetGlyphCount(), 3);
    EXPECT_EQ(text->GetGlyph(0)->m_Character, 'a');
    EXPECT_EQ(text->GetGlyph(1)->m_Character, 0xE9);
    EXPECT_EQ(text->GetGlyph(2)->m_Character, 'b');
    // One step per character, as typed keys.
    EXPECT_EQ(Steps() - steps, 2);
}

// A click on a vertical text with the plain text tool makes the vertical tool current
// and puts the cursor in it; Escape makes the selection tool current.
TEST_F(TextX, AVerticalTextTakesItsToolAndEscapeTheSelectionTool)
{
    CQV_MivoObjectGroupText* text = StartTyping(CQV_MivoToolData::TextVert, 3, 1.5, "AB");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->m_TextKind, 1);
    m_pWorkspace->SetTool(CQV_MivoToolData::Text);
    Pump(100);
    ASSERT_TRUE(X(At(6, 6) + " click 1 sleep 0.2"));
    ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Text);
    const CQV_Rect<double>& b = text->m_Bounds;
    ASSERT_TRUE(X(At((b.left + b.right) / 192, (b.top + b.bottom) / 192) + " click 1 sleep 0.3"));
    EXPECT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::TextVert);
    EXPECT_TRUE(text->m_Editing);
    ASSERT_TRUE(X("type --delay 80 C"));
    EXPECT_EQ(Characters(text).size(), 3u);
    ASSERT_TRUE(X("key Escape sleep 0.2"));
    EXPECT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::Arrow);
}

// The text-on-path tool: on empty mat or on a compound object it says so in words and
// changes nothing; on one path it makes a "<Text Path>" group with the cursor on the
// path where it was clicked, and what is typed runs along it.
TEST_F(TextX, TheTextOnPathToolNeedsOnePath)
{
    StartInFront();
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    mivora_test::ScriptedMessageBoxes boxes;
    boxes.SetFallback(QV_RESULT_OK);
    Shape({CQV_Rect<double>(1, 4, 4, 6), CQV_Rect<double>(2, 4.5, 3, 5.5)});
    CQV_MivoObject* single = Shape({CQV_Rect<double>(5, 1, 8, 3)});
    m_pWorkspace->SetTool(CQV_MivoToolData::TextPath);
    Pump(100);
    struct Refusal {
        const char* name;
        double x, y;
    };
    for (const Refusal& r : {Refusal{"empty mat", 6.5, 5}, Refusal{"compound", 1, 5}}) {
        SCOPED_TRACE(r.name);
        boxes.ClearShown();
        const int64_t steps = Steps();
        const size_t objects = m_pPage->m_pRoot->m_Children.size();
        ASSERT_EQ(m_pMat->GetToolId(), CQV_MivoToolData::TextPath);
        ASSERT_TRUE(X(At(r.x, r.y) + " click 1 sleep 0.3"));
        ASSERT_EQ(boxes.GetCount(), 1u) << Texts().size() << " " << m_pPage->m_pRoot->m_Children.size();
        EXPECT_EQ(boxes.GetShown()[0].title, "Text on a Path");
        EXPECT_EQ(boxes.GetShown()[0].text, "Select one path to put the text on.");
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(m_pPage->m_pRoot->m_Children.size(), objects);
    }
    boxes.ClearShown();
    const int64_t steps = Steps();
    ASSERT_TRUE(X(At(6.5, 1) + " click 1 sleep 0.3"));
    EXPECT_EQ(boxes.GetCount(), 0u);
    EXPECT_EQ(Steps() - steps, 1);
    CQV_MivoObject* group = single->m_pParent;
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_Type, kMivoTypeGroupPath);
    EXPECT_STREQ(group->m_Name.GetString(), "<Text Path>");
    EXPECT_TRUE(group->GetPermGroup());
    ExpectInsertionAt(6.5, 1.0, 2.0 / 96);
    CQV_MivoObjectGroupText* typed = ExpectOneText("Hi");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->m_pParent, group);
    Shot("on_path");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
