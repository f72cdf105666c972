/*
 * Drives the text tools of a mat with scripted presses, key presses and pastes, then checks the
 * resulting text objects, the cursor, the current tool and the undo steps. TextMat supplies the
 * mat, a fixed font and helpers that give positions in inches; PasteMat adds the clipboard. A
 * typical test sets a tool, clicks to place the insertion point, types, and reads the page back
 * through Texts(). Step counts are compared with a baseline taken just before the action under
 * test, so setup steps do not count. Texts are looked up again after an undo rather than through
 * pointers kept from before it.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "tests/app/ui/TextCharacters_p.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::MatFixture;

namespace {

constexpr unsigned short kBackspace = 127;
constexpr unsigned short kEscape = 27;
constexpr unsigned short kLeftArrow = 0xF702;
constexpr uint64_t kCommand = 0x100000;

// A mat with the text settings on a font every test machine has, put back afterwards.
struct TextMat : MatFixture {
    // Holds the workspace's text settings as they were before the constructor changed them. The
    // destructor puts them back while the base fixture, and with it the workspace, still exists.
    CQV_MivoTextProperties saved;
    explicit TextMat(long width = 800, long height = 600) : MatFixture(width, height)
    {
        CQV_MivoTextProperties& current = workspace.GetTextProperties();
        // The copy has to come before the font and size are set, or the destructor would put back
        // the test values.
        saved.Assign(current);
        current.Font().SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        current.m_FontSize = 0.5;
        // The tests here record far fewer than 50 steps, so the limit does not disturb the step
        // counts they compare.
        doc->m_UndoManager.SetLimit(50);
    }
    ~TextMat() { workspace.GetTextProperties().Assign(saved); }

    // Undo steps recorded in the document so far.
    int64_t Steps() const { return doc->m_UndoManager.GetActionCount(); }
    // Takes a position in inches, has View turn it into view coordinates, and sends press and
    // release at the same point, so no drag comes between them.
    void Click(double x, double y)
    {
        long vx = 0, vy = 0;
        View(x, y, &vx, &vy);
        mat->OnMouseDown(vx, vy, 0);
        mat->OnMouseUp(vx, vy, 0);
    }
    // Sends one key-down per byte and no key-up. Only ASCII strings suit it, because a multi-byte
    // UTF-8 character would arrive as several keys.
    void Type(const std::string& s)
    {
        // The cast to unsigned char keeps a byte above 127 from becoming a negative key code where
        // char is signed.
        for (char c : s)
            mat->DispatchKeyDown(static_cast<unsigned char>(c), 0);
    }
    // "ab" and "cd" typed at two places, then both texts selected.
    void TypeTwoTextsAndSelectThem()
    {
        // Puts "ab" at (2, 3) and "cd" at (2, 6). Going back to the arrow ends typing after each
        // string, so the second click starts a new text; the text tool must therefore be set again
        // on each pass.
        for (const auto& [y, s] : {std::pair{3.0, "ab"}, std::pair{6.0, "cd"}}) {
            workspace.SetTool(CQV_MivoToolData::Text);
            Click(2.0, y);
            Type(s);
            workspace.SetTool(CQV_MivoToolData::Arrow);
        }
        // Typing can leave a text selected, so the selection is emptied first and then holds
        // exactly the texts found on the page.
        page->m_Selection.Clear();
        for (CQV_MivoObjectGroupText* t : Texts())
            page->m_Selection.Add(t, false, false);
    }
    // Looks only at direct children of the page root, in their order there. A text inside a group,
    // such as one on a path, is not found. The pointers are borrowed from the page and can go
    // stale after an undo, so call this again instead of keeping them.
    std::vector<CQV_MivoObjectGroupText*> Texts() const
    {
        std::vector<CQV_MivoObjectGroupText*> out;
        for (CQV_MivoObject* o : page->m_pRoot->m_Children)
            if (o->m_Type == kMivoTypeText)
                out.push_back(static_cast<CQV_MivoObjectGroupText*>(o));
        return out;
    }
    static std::string Characters(const CQV_MivoObjectGroupText* t) { return mivora_test::TextCharacters(t); }
};

TEST(TextToolTest, TypingAddsTextAtTheClickOneStepPerCharacter)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::Text);
    f.Click(3.0, 4.0);
    EXPECT_TRUE(f.mat->IsTextCursorOn());
    // The cursor rises from the click by the text size.
    const double* line = f.mat->GetTextCursorLine();
    // The line is in units of 96 to the inch: 3.0 * 96 = 288 and 4.0 * 96 = 384. The text size of
    // 0.5 inch gives the height, 48, and y grows downwards, so the top end is at 384 - 48.
    EXPECT_DOUBLE_EQ(line[0], 288.0);
    EXPECT_DOUBLE_EQ(line[1], 384.0);
    EXPECT_DOUBLE_EQ(line[3], 384.0 - 48.0);

    // Taken after the click, so only keys are counted. The first letter also creates the text
    // object, yet five letters make five steps: creation shares the step of the "H".
    const int64_t steps = f.Steps();
    f.Type("Hello");
    EXPECT_EQ(f.Steps() - steps, 5);
    ASSERT_EQ(f.Texts().size(), 1u);
    CQV_MivoObjectGroupText* text = f.Texts()[0];
    EXPECT_EQ(TextMat::Characters(text), "Hello");
    // The text starts at the click: its first glyph's cell begins there.
    EXPECT_NEAR(MatFixture::Inches(text).left, 3.0, 0.1);
    // Letter keys type; they never pick tools while a text tool is current.
    EXPECT_EQ(f.doc->m_ToolData.m_nTool, CQV_MivoToolData::Text);

    // A deletion is a step like any typed letter, which brings the count to 5 + 1 = 6.
    f.mat->DispatchKeyDown(kBackspace, 0);
    EXPECT_EQ(TextMat::Characters(text), "Hell");
    EXPECT_EQ(f.Steps() - steps, 6);

    // Each undo takes back one key: the deletion, then the characters one by one.
    f.workspace.Undo();
    EXPECT_EQ(TextMat::Characters(f.Texts()[0]), "Hello");
    f.workspace.Undo();
    EXPECT_EQ(TextMat::Characters(f.Texts()[0]), "Hell");
    // "Hell" is left after two undos. Four more take back its letters, and the last one removes
    // the text object itself, since it was made in the same step as its first letter.
    for (int i = 0; i < 4; ++i)
        f.workspace.Undo();
    EXPECT_TRUE(f.Texts().empty());
}

TEST(TextToolTest, EscapeOrAnotherToolEndsTyping)
{
    struct Case {
        const char* name;
        bool escape;
    };
    for (const Case c : {Case{"escape", true}, Case{"shape tool", false}}) {
        SCOPED_TRACE(c.name);
        TextMat f;
        f.workspace.SetTool(CQV_MivoToolData::Text);
        f.Click(2.0, 2.0);
        f.Type("Hi");
        // at() throws if no text was made, so the test fails there instead of reading past the end
        // of the vector.
        CQV_MivoObjectGroupText* text = f.Texts().at(0);
        EXPECT_TRUE(text->m_Editing);
        if (c.escape)
            f.mat->DispatchKeyDown(kEscape, 0);
        else
            f.workspace.SetTool(CQV_MivoToolData::ShapeRect);
        // Escape leaves the text tool for the arrow; choosing a tool leaves it for that tool. Both
        // must end the editing in the same way, which the checks below share.
        EXPECT_EQ(f.doc->m_ToolData.m_nTool, c.escape ? CQV_MivoToolData::Arrow : CQV_MivoToolData::ShapeRect);
        EXPECT_FALSE(f.mat->IsTextCursorOn());
        EXPECT_FALSE(text->m_Editing);
        // A text with characters stays on the page when typing ends; only an empty one is removed,
        // as the next test shows.
        EXPECT_EQ(TextMat::Characters(text), "Hi");
    }
}

TEST(TextToolTest, EmptyTextsGoAsOneStepWhenTypingEnds)
{
    struct Case {
        const char* name;
        bool leaveByClick;
    };
    for (const Case c : {Case{"click on empty mat", true}, Case{"another tool", false}}) {
        SCOPED_TRACE(c.name);
        TextMat f;
        f.workspace.SetTool(CQV_MivoToolData::Text);
        f.Click(2.0, 2.0);
        f.Type("a");
        f.mat->DispatchKeyDown(kBackspace, 0);
        // Deleting the last letter does not remove the text yet. It stays on the page with no
        // glyphs until typing ends.
        ASSERT_EQ(f.Texts().size(), 1u);
        ASSERT_EQ(f.Texts()[0]->GetGlyphCount(), 0);
        // Counted after the letter and its deletion, so the difference below is the removal of the
        // empty text alone.
        const int64_t steps = f.Steps();
        if (c.leaveByClick) {
            // One click does two things here: it ends the old text, removing it, and places the
            // insertion point for the next. Only the removal is a step; placing the point records
            // none.
            f.Click(6.0, 7.0);
            double x = 0, y = 0;
            f.doc->GetTextInsertPoint(&x, &y);
            EXPECT_DOUBLE_EQ(x, 6.0);
            EXPECT_DOUBLE_EQ(y, 7.0);
        } else {
            f.workspace.SetTool(CQV_MivoToolData::Arrow);
        }
        EXPECT_TRUE(f.Texts().empty());
        EXPECT_EQ(f.Steps() - steps, 1);
    }
}

TEST(TextToolTest, ClickInATextPlacesTheCursorAndArrowKeysMoveIt)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::Text);
    f.Click(2.0, 3.0);
    f.Type("abc");
    CQV_MivoObjectGroupText* text = f.Texts().at(0);
    // Away and back: a click on the first glyph's left half puts the cursor before it.
    f.Click(8.0, 8.0);
    // The glyph box is read from the page, so the click does not depend on the font's exact
    // widths. A hundredth of an inch inside the left edge lies well within the left half of the
    // glyph.
    const CQV_Rect<double> box = MatFixture::Inches(text->GetGlyph(0));
    f.Click(box.left + 0.01, (box.top + box.bottom) / 2);
    EXPECT_TRUE(text->m_Editing);
    EXPECT_EQ(text->m_Cursor, 0);
    // The press landed on an object, but with the text tool it must not leave a drag going after
    // the release.
    EXPECT_EQ(f.mat->GetDragState(), 0);
    // The release after the press in the text brought the footer's section up to date.
    EXPECT_EQ(f.workspace.GetFooter()->m_nSectionRefreshes, 1);
    // This key moves the cursor one glyph forward, from 0 to 1, the opposite of kLeftArrow.
    f.mat->DispatchKeyDown(0xF703, 0);
    EXPECT_EQ(text->m_Cursor, 1);
    // Letters go in at the cursor, not at the end: with the cursor at 1 the "X" lands between "a"
    // and "b" and the cursor moves on to 2. The left arrow below then takes it back to 1.
    f.Type("X");
    EXPECT_EQ(TextMat::Characters(text), "aXbc");
    f.mat->DispatchKeyDown(kLeftArrow, 0);
    EXPECT_EQ(text->m_Cursor, 1);
    // With no text being edited the arrows do nothing, but are still handled.
    f.Click(9.0, 9.0);
    // The tool is called directly because the check is on its return value, which must be true
    // even when there is no cursor to move.
    EXPECT_TRUE(f.mat->GetTool(CQV_MivoToolData::Text)->OnLeftArrowKey());
}

TEST(TextToolTest, ClickOnAVerticalTextSwitchesToTheVerticalTool)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::TextVert);
    f.Click(5.0, 2.0);
    // The vertical tool's cursor lies across the column.
    const double* line = f.mat->GetTextCursorLine();
    // Elements 1 and 3 are the y values of the two ends. Equal values mean a level line, where the
    // horizontal tool's cursor is upright.
    EXPECT_DOUBLE_EQ(line[1], line[3]);
    f.Type("ab");
    CQV_MivoObjectGroupText* text = f.Texts().at(0);
    EXPECT_EQ(text->m_TextKind, 1);
    // Choosing the other tool ends the editing, so the click below has to find the text by its
    // position on the mat.
    f.workspace.SetTool(CQV_MivoToolData::Text);
    const CQV_Rect<double> box = MatFixture::Inches(text->GetGlyph(1));
    // Aims at the middle of the second glyph, just inside its lower edge. The text's own kind
    // decides the tool that edits it, so the mat changes to the vertical one.
    f.Click((box.left + box.right) / 2, box.bottom - 0.01);
    EXPECT_EQ(f.doc->m_ToolData.m_nTool, CQV_MivoToolData::TextVert);
    EXPECT_TRUE(text->m_Editing);
}

TEST(TextToolTest, CommandBringsTheSelectionToolOnce)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::Text);
    f.mat->OnFlagsChanged(kCommand);
    EXPECT_EQ(f.mat->GetToolId(), CQV_MivoToolData::Arrow);
    // The arrow is stacked on top of the text tool, which stays underneath, giving two entries.
    EXPECT_EQ(f.mat->GetToolStack().size(), 2u);
    // With a temporary tool already stacked the text tool answers no.
    EXPECT_FALSE(f.mat->GetTool(CQV_MivoToolData::Text)->OnModifiersChanged(kCommand));
    EXPECT_EQ(f.mat->GetToolStack().size(), 2u);
}

TEST(TextToolTest, TextOnPathNeedsOneSubPath)
{
    struct Case {
        const char* name;
        int subPaths;  // 0: click on empty mat
        bool grouped;
    };
    for (const Case c : {Case{"empty mat", 0, false}, Case{"compound", 2, false}, Case{"single path", 1, true}}) {
        SCOPED_TRACE(c.name);
        TextMat f;
        // Records the message boxes shown. A refused press shows one and a successful press none,
        // so the count tells the two outcomes apart.
        mivora_test::ScriptedMessageBoxes boxes;
        if (c.subPaths > 0) {
            auto* s = new CQV_MivoObjectShape();
            // In units of 96 to the inch this covers 2 to 5 inches across and 2 to 4 down, so the
            // press at (2, 3) hits the middle of its left edge. The smaller rectangle below adds a
            // second sub-path, which makes the shape a refused case.
            s->m_PathList.AddRect(CQV_Rect<double>(192, 192, 480, 384));
            if (c.subPaths > 1)
                s->m_PathList.AddRect(CQV_Rect<double>(240, 240, 288, 288));
            // The rectangles went straight into the path list, so its bounds and then the object's
            // are brought up to date before the shape joins the page.
            s->m_PathList.UpdateBounds();
            s->RecomputeBounds();
            f.page->AddObject(s, 1, nullptr);
        }
        f.workspace.SetTool(CQV_MivoToolData::TextPath);
        const int64_t steps = f.Steps();
        // On the left edge of the rectangle; the path tool's cursor has its hot spot 8
        // pixels in, which the mat adds to the press.
        long vx = 0, vy = 0;
        f.View(2.0, 3.0, &vx, &vy);
        f.mat->OnMouseDown(vx - 8, vy - 8, 0);
        f.mat->OnMouseUp(vx - 8, vy - 8, 0);
        EXPECT_EQ(boxes.GetCount(), c.grouped ? 0u : 1u);
        EXPECT_EQ(f.Steps() - steps, c.grouped ? 1 : 0);
        if (!c.grouped) {
            // After a refusal the page is as it was: nothing on the empty mat, or the one compound
            // shape.
            EXPECT_EQ(f.page->m_pRoot->m_Children.size(), c.subPaths ? 1u : 0u);
            continue;
        }
        // Still one object at the top level: the group has taken the shape's place, with the text
        // inside it as the first child. Texts() would not find that text, so the test reaches it
        // through the group.
        ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
        CQV_MivoObject* group = f.page->m_pRoot->m_Children[0];
        EXPECT_EQ(group->m_Type, kMivoTypeGroupPath);
        EXPECT_STREQ(group->m_Name.GetString(), "<Text Path>");
        ASSERT_EQ(group->m_Children.size(), 2u);
        EXPECT_EQ(group->m_Children[0]->m_Type, kMivoTypeText);
        // The press makes the text without any glyphs; they come with the first keys.
        EXPECT_TRUE(group->m_Children[0]->m_Children.empty());
        double x = 0, y = 0;
        f.doc->GetTextInsertPoint(&x, &y);
        // The insertion point is a point on the path near the press, not the press itself, hence
        // the tolerance.
        EXPECT_NEAR(x, 2.0, 0.05);
        EXPECT_NEAR(y, 3.0, 0.05);
        // Typing runs along the path.
        f.Type("ok");
        EXPECT_EQ(group->m_Children[0]->m_Children.size(), 2u);
    }
}

TEST(TextToolTest, ReturnWithTheVerticalToolTypesALineBreakIntoANewPlainText)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::TextVert);
    f.Click(4.0, 4.0);
    // A click alone creates no object; the first key does.
    ASSERT_TRUE(f.Texts().empty());
    f.mat->DispatchKeyDown(13, 0);
    ASSERT_EQ(f.Texts().size(), 1u);
    CQV_MivoObjectGroupText* text = f.Texts()[0];
    // Letters typed with this tool make a text of kind 1, but a text begun with Return gets kind
    // 0. Key 13 is stored as character 10.
    EXPECT_EQ(text->m_TextKind, 0);
    ASSERT_EQ(text->GetGlyphCount(), 1);
    EXPECT_EQ(text->GetGlyph(0)->m_Character, 10u);
}

TEST(TextToolTest, TextOnPathRefusalSaysSoInWordsAndChangesNothing)
{
    struct Case {
        const char* name;
        bool compound;
    };
    for (const Case c : {Case{"empty mat", false}, Case{"compound", true}}) {
        SCOPED_TRACE(c.name);
        QV_TestQtApp();
        // The title and text compared below come from the string bundle, so it must be loaded
        // before the press shows the box.
        ASSERT_TRUE(QV_LoadDefaultStringBundle());
        TextMat f;
        mivora_test::ScriptedMessageBoxes boxes;
        // Something selected elsewhere, which the refused press must leave selected alone.
        CQV_MivoObject* other = f.Square(8, 8, 1, 1);
        if (c.compound) {
            auto* s = new CQV_MivoObjectShape();
            s->m_PathList.AddRect(CQV_Rect<double>(192, 192, 480, 384));
            s->m_PathList.AddRect(CQV_Rect<double>(240, 240, 288, 288));
            s->m_PathList.UpdateBounds();
            s->RecomputeBounds();
            f.page->AddObject(s, 1, nullptr);
        }
        f.workspace.SetTool(CQV_MivoToolData::TextPath);
        // Selected after the tool change, so that only the press could alter the selection.
        f.page->m_Selection.Add(other, false, false);
        const int64_t steps = f.Steps();
        // Read from the page rather than written as a number, because the compound case has one
        // object more.
        const size_t objects = f.page->m_pRoot->m_Children.size();
        long vx = 0, vy = 0;
        f.View(2.0, 3.0, &vx, &vy);
        f.mat->OnMouseDown(vx - 8, vy - 8, 0);
        f.mat->OnMouseUp(vx - 8, vy - 8, 0);
        // Stops the test when no box was shown, since the next lines read the first entry of the
        // list.
        ASSERT_EQ(boxes.GetCount(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].title, "Text on a Path");
        EXPECT_EQ(boxes.GetShown()[0].text, "Select one path to put the text on.");
        EXPECT_EQ(f.Steps(), steps);
        EXPECT_EQ(f.page->m_pRoot->m_Children.size(), objects);
        EXPECT_EQ(f.page->m_Selection.GetCount(), 1);
        EXPECT_TRUE(f.page->m_Selection.Contains(other));
    }
}

TEST(TextToolTest, CommandBringsTheSelectionToolWhileHeld)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::TextArch);
    f.mat->OnFlagsChanged(kCommand);
    EXPECT_EQ(f.mat->GetToolId(), CQV_MivoToolData::Arrow);
    // Clearing the flags stands for letting go of the key. The temporary arrow leaves the stack
    // and the arch tool underneath is current again.
    f.mat->OnFlagsChanged(0);
    EXPECT_EQ(f.mat->GetToolId(), CQV_MivoToolData::TextArch);
    EXPECT_EQ(f.mat->GetToolStack().size(), 1u);
}

TEST(TextToolTest, EachToolTypesItsKindOfTextAtTheClick)
{
    struct Case {
        const char* name;
        int tool;
        int kind;
    };
    const Case cases[] = {
        {"horizontal", CQV_MivoToolData::Text, 0},
        {"vertical", CQV_MivoToolData::TextVert, 1},
        {"arch", CQV_MivoToolData::TextArch, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextMat f;
        f.workspace.SetTool(c.tool);
        f.Click(3.0, 5.0);
        f.Type("Hello");
        ASSERT_EQ(f.Texts().size(), 1u);
        EXPECT_EQ(f.Texts()[0]->m_TextKind, c.kind);
        EXPECT_EQ(TextMat::Characters(f.Texts()[0]), "Hello");
        // Neither the click nor the letters may change the tool, so the next text would be of the
        // same kind.
        EXPECT_EQ(f.doc->m_ToolData.m_nTool, c.tool);
    }
}

// ---------------------------------------------------------------- paste

struct PasteMat : TextMat {
    PasteMat()
    {
        // The clipboard belongs to the Qt application, which must exist before it is used.
        // Clearing it here and in the destructor keeps one test's text out of the next.
        QV_TestQtApp();
        QGuiApplication::clipboard()->clear();
    }
    ~PasteMat() { QGuiApplication::clipboard()->clear(); }
    void Paste(const char* text)
    {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        workspace.Paste();
    }
};

TEST(TextPasteTest, PlainTextBecomesOneTextInOneStep)
{
    PasteMat f;
    // Sets the insertion point without a click, so no text is being edited and the paste has to
    // create one.
    f.doc->SetTextInsertPoint(2.0, 3.0);
    const int64_t steps = f.Steps();
    // The carriage return and line feed together become a single line break, which leaves twelve
    // characters. All go in as one step, where typing them would take one step each.
    f.Paste("Hi there\r\nyou");
    EXPECT_EQ(f.Steps() - steps, 1);
    ASSERT_EQ(f.Texts().size(), 1u);
    EXPECT_EQ(TextMat::Characters(f.Texts()[0]), "Hi there\nyou");
    f.workspace.Undo();
    EXPECT_TRUE(f.Texts().empty());
}

TEST(TextPasteTest, PasteOverTheEditedTextKeepsMatchingCharacters)
{
    struct Case {
        const char* paste;
        const char* result;
    };
    const Case cases[] = {
        {"abc", "abc"}, {"xyz", "xyz"}, {"abcd", "abcd"},
        // A longer string left the old characters after the pasted ones ("wxyzabc").
        {"wxyz", "wxyz"},
        {"xy", "xy"}, {"ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paste);
        PasteMat f;
        f.workspace.SetTool(CQV_MivoToolData::Text);
        f.Click(2.0, 3.0);
        f.Type("abc");
        CQV_MivoObjectGroupText* text = f.Texts().at(0);
        // Kept to compare by identity: a matching character must keep its glyph object, not be
        // replaced by an equal one.
        CQV_MivoObject* first = text->GetGlyph(0);
        const int64_t steps = f.Steps();
        f.Paste(c.paste);
        EXPECT_EQ(TextMat::Characters(text), c.result);
        // Pasting "abc" over "abc" changes nothing and so records no step; any other string is one
        // step, however many characters differ.
        EXPECT_EQ(f.Steps() - steps, std::string(c.paste) == "abc" ? 0 : 1);
        if (c.result[0] == 'a') {
            EXPECT_EQ(text->GetGlyph(0), first);
        }
        // The paste is undone as a whole.
        if (f.Steps() != steps) {
            f.workspace.Undo();
            EXPECT_EQ(TextMat::Characters(f.Texts().at(0)), "abc");
        }
    }
}

// ---------------------------------------------------------------- picture

// A page with a rectangle, a star and a text, as the user sees it on the mat. The
// picture goes to MIVORA_SCREENSHOT_DIR when set, else to a temporary folder.
TEST(TextToolTest, ScreenshotOfShapesAndText)
{
    TextMat f(900, 700);
    Mivo_GetAppSettings().m_nShapeStarPts = 5;
    f.workspace.SetTool(CQV_MivoToolData::ShapeRect);
    f.Drag(1.0, 1.0, 4.0, 3.0);
    f.workspace.SetTool(CQV_MivoToolData::ShapeStar);
    f.Drag(6.5, 2.5, 7.5, 3.5);
    f.workspace.SetTool(CQV_MivoToolData::Text);
    // Must be set before the click and typing that use it. The fixture's destructor restores the
    // old size.
    f.workspace.GetTextProperties().m_FontSize = 1.0;
    f.Click(1.5, 6.0);
    f.Type("Hello");
    // Leaving the text tool ends the editing, so the text cursor is off when the view is drawn
    // below.
    f.workspace.SetTool(CQV_MivoToolData::Arrow);
    f.mat->UpdateView(0);

    // The folder has to outlive the read-back, because the picture may have been written into it.
    mivora_test::TempDir dir;
    const char* env = std::getenv("MIVORA_SCREENSHOT_DIR");
    // A variable that is set but empty counts as not set.
    const std::string path = (env && *env ? std::string(env) : dir.path) + "/text_and_shapes.png";
    ASSERT_TRUE(f.mat->GetOffscreenLayer().SavePng(path.c_str()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // cairo returns a surface object even when loading fails, so success shows only in its status
    // and not in the pointer.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 900);
    cairo_surface_destroy(png);
    // The rectangle, the star and the text: "Hello" is one object however many glyphs it has.
    EXPECT_EQ(f.page->m_pRoot->m_Children.size(), 3u);
}

} // namespace

// ---------------------------------------------------------------- typing by tool and reading back

TEST(TextTypingTest, TheToolDecidesTheKindOfANewText)
{
    const struct {
        const char* name;
        int32_t tool;
        int kind;
    } cases[] = {{"text tool", 2, 0}, {"vertical text tool", 3, 1}, {"arched text tool", 29, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextMat f;
        f.doc->SetTextInsertPoint(2.0, 3.0);
        // The tool number goes in with the character, without a SetTool or a click, so the kind
        // must follow from that number alone.
        ASSERT_TRUE(f.workspace.InsertGlyph('a', c.tool));
        ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
        CQV_MivoObject* made = f.page->m_pRoot->m_Children[0];
        ASSERT_TRUE(made->IsText());
        EXPECT_EQ(static_cast<CQV_MivoObjectGroupText*>(made)->m_TextKind, c.kind);
    }
}

TEST(TextTypingTest, TheSelectedTextReadsBackWithUnderscores)
{
    TextMat f;
    f.workspace.SetTool(CQV_MivoToolData::Text);
    f.Click(2.0, 3.0);
    f.Type("a b");
    CQV_String read;
    // Nothing is selected by hand: the text just typed already counts as selected. Clearing the
    // selection below makes the same call fail.
    ASSERT_TRUE(f.workspace.GetSelectedText(&read));
    EXPECT_STREQ(read.GetString(), "a_b");
    f.page->m_Selection.Clear();
    EXPECT_FALSE(f.workspace.GetSelectedText(&read));
}

TEST(TextTypingTest, AFontOnTwoSelectedTextsIsOneStepOfTwoItems)
{
    TextMat f;
    f.TypeTwoTextsAndSelectThem();
    ASSERT_EQ(f.Texts().size(), 2u);
    CQV_MivoFontRef font;
    font.SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    const int64_t steps = f.Steps();
    f.workspace.ApplyFontToSelection(&font, 0, 8);
    EXPECT_EQ(f.Steps() - steps, 1);
    // Counts texts whose first glyph has the font. The glyph count is tested first, so an empty
    // text is never asked for a glyph. The texts are looked up on each call, which keeps the count
    // valid after an undo.
    const auto hasFont = [&f, &font] {
        int n = 0;
        for (CQV_MivoObjectGroupText* t : f.Texts())
            n += t->GetGlyphCount() > 0 && !t->GetGlyph(0)->Font().Differs(font);
        return n;
    };
    EXPECT_EQ(hasFont(), 2);
    // Applying a font to the selection also makes it the font of the workspace's text settings.
    EXPECT_TRUE(f.workspace.GetTextProperties().Font().Differs(font) == false);
    // The one step holds both texts: undo gives both their old font back.
    f.workspace.Undo();
    EXPECT_EQ(hasFont(), 0);
    // Without flag 8 the font changes without a step of its own.
    CQV_MivoFontRef sans;
    sans.SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // Selects both texts again, so the second change does not depend on what the undo left
    // selected.
    for (CQV_MivoObjectGroupText* t : f.Texts())
        f.page->m_Selection.Add(t, false, false);
    f.workspace.ApplyFontToSelection(&sans, 0, 2);
    // The difference is still 1 because the undone step remains counted and this change adds none.
    EXPECT_EQ(f.Steps() - steps, 1);
}

TEST(TextTypingTest, RedoOfAFontChangeBringsTheNewFontBack)
{
    // Pins redo of a font change on selected texts leaving them without the new font:
    // the step's records kept a font file's name but not the file.
    const struct {
        const char* name;
        bool file;
    } cases[] = {{"a system font", false}, {"a font file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextMat f;
        f.TypeTwoTextsAndSelectThem();
        ASSERT_EQ(f.Texts().size(), 2u);
        // A copy, not a reference into the glyph, so it stays usable for comparison while font
        // changes and undos alter the texts.
        const CQV_MivoFontRef before = f.Texts()[0]->GetGlyph(0)->Font();
        CQV_MivoFontRef serif;
        if (c.file)
            ASSERT_TRUE(serif.SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")));
        else
            ASSERT_TRUE(serif.SetSystemFont(CQV_String("DejaVu Serif")));
        // How many of the two texts have every glyph in the font.
        const auto inFont = [&f](const CQV_MivoFontRef& font) {
            int n = 0;
            // Each text has two glyphs, "ab" or "cd". Checking the count first makes sure glyph 1
            // exists, and testing both glyphs catches a font that reached only part of a text.
            for (CQV_MivoObjectGroupText* t : f.Texts())
                n += t->GetGlyphCount() == 2 && !t->GetGlyph(0)->Font().Differs(font) &&
                     !t->GetGlyph(1)->Font().Differs(font);
            return n;
        };
        ASSERT_EQ(inFont(before), 2);
        f.workspace.ApplyFontToSelection(&serif, 0, 8);
        ASSERT_EQ(inFont(serif), 2);
        f.workspace.Undo();
        EXPECT_EQ(inFont(before), 2);
        f.workspace.Redo();
        EXPECT_EQ(inFont(serif), 2);
        ASSERT_EQ(f.Texts().size(), 2u);
        // The redo must bring back the font without touching the characters or the order of the
        // texts: "ab" followed by "cd".
        EXPECT_EQ(TextMat::Characters(f.Texts()[0]) + TextMat::Characters(f.Texts()[1]), "abcd");
        // A second undo checks that the redone step still holds the old font and can be taken back
        // again.
        f.workspace.Undo();
        EXPECT_EQ(inFont(before), 2);
    }
}
