// The text section in a workspace without a window: its layout loaded under the
// offscreen platform, texts typed through the workspace's own typing, edits typed
// into the section's boxes and lists chosen as a user would, the glyphs, the
// current text settings and the undo list read back.

#include <gtest/gtest.h>

#include "app/ui/host/CQV_MivoAppSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Text.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"

namespace {

// The tests address list 0 by index up to 2, so they need three faces; SetUp stops a test early
// when fewer were loaded from these paths.
const char* const kTextSectionFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

// Each test gets its own font list and opened section. The driver base supplies the workspace, the
// page and the helpers that act on boxes, lists and buttons by tag. Two things outlive a test
// unless put back: the current font list, which is a global pointer, and the workspace's text
// settings. SetUp saves both before changing them and TearDown restores them.
class TextSectionTest : public ::testing::Test, public mivora_test::PropertiesSectionDriver {
public:
    void SetUp() override
    {
        m_pSavedFonts = Mivo_GetCurrentFontList();
        std::vector<CQV_Path> paths;
        for (const char* p : kTextSectionFonts)
            paths.emplace_back(p);
        // The fonts must be in list 0 before the section opens, because its font rows and previews
        // are built from the current list.
        fonts.AddFontFiles(paths, 0);
        ASSERT_GE(fonts.GetCount(0), 3);
        Mivo_SetCurrentFontList(&fonts);
        CQV_MivoTextProperties& current = workspace.GetTextProperties();
        // current is a reference to the workspace's live settings, so the copy has to be taken
        // before Reset overwrites them.
        saved.Assign(current);
        current.Reset();
        current.SetFont(*fonts.GetAt(0, 0));
        // The baseline size that later tests rely on, as "0.50 in" in the size box and as 0.5 on a
        // glyph after an undo.
        current.m_FontSize = 0.5;
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Text*>(Open(QV_PROPERTIES_TEXT));
        ASSERT_NE(section, nullptr);
        section->FillFontList(0);
        section->UpdateControls();
    }
    void TearDown() override
    {
        workspace.GetTextProperties().Assign(saved);
        // The global pointer still refers to the fixture's own fonts member here. It has to be put
        // back before the fixture is destroyed, or it would dangle into the next test.
        Mivo_SetCurrentFontList(m_pSavedFonts);
        Close();
    }

    // A new text of the characters in the font, typed as the text tool types;
    // the selection is left empty.
    CQV_MivoObjectGroupText* TypeText(const char* chars, long font)
    {
        page->m_Selection.Clear();
        workspace.GetTextProperties().SetFont(*fonts.GetAt(font, 0));
        workspace.SetTool(CQV_MivoToolData::Text);
        // The cast keeps a character above 127 from becoming a negative code where char is signed.
        for (const char* c = chars; *c; ++c)
            workspace.InsertGlyph(static_cast<unsigned char>(*c), CQV_MivoToolData::Text);
        workspace.SetTool(CQV_MivoToolData::Arrow);
        // The loop has no break, so the last text among the root's direct children wins. That is
        // how a second call returns its own text instead of the first one, given that new objects
        // are appended. The result is null if no text was made.
        CQV_MivoObjectGroupText* text = nullptr;
        for (CQV_MivoObject* o : page->m_pRoot->m_Children)
            if (o->m_Type == kMivoTypeText)
                text = static_cast<CQV_MivoObjectGroupText*>(o);
        page->m_Selection.Clear();
        return text;
    }
    // Fills the selection directly and notifies the workspace once at the end, so the section is
    // updated for the complete selection and not for a half-built one. An empty vector selects
    // nothing.
    void Select(const std::vector<CQV_MivoObjectGroupText*>& texts)
    {
        page->m_Selection.Clear();
        for (CQV_MivoObjectGroupText* t : texts)
            page->m_Selection.Add(t, false, false);
        workspace.OnSelectionChanged(&page->m_Selection, false);
    }
    // Gives null for a missing text as well as for one without glyphs, so a test can check a
    // single pointer before reading from it.
    static const CQV_MivoObjectGlyph* FirstGlyph(const CQV_MivoObjectGroupText* t)
    {
        return t && t->GetGlyphCount() > 0 ? t->GetGlyph(0) : nullptr;
    }

    CQV_MivoFontList fonts;
    CQV_MivoFontList* m_pSavedFonts = nullptr;
    CQV_MivoTextProperties saved;
    CQV_MivoPropertiesSectionUI4Text* section = nullptr;
};

// An edit without a selection has no object to change, so it lands in the workspace's current
// settings, and the undo count must stay as it was.
TEST_F(TextSectionTest, WithNothingSelectedATypedSizeIsKeptForTheNextTextWithoutAnUndoStep)
{
    const int64_t before = Steps();
    Type("eTsz", "0.75");
    EXPECT_DOUBLE_EQ(workspace.GetTextProperties().m_FontSize, 0.75);
    EXPECT_EQ(Steps(), before);
    EXPECT_EQ(Shown("eTsz"), "0.75 in");
    // TypeText replaces only the font in the current settings, so the size typed above is still
    // there for the new glyph to pick up.
    CQV_MivoObjectGroupText* text = TypeText("a", 0);
    ASSERT_NE(FirstGlyph(text), nullptr);
    EXPECT_DOUBLE_EQ(FirstGlyph(text)->m_FontSize, 0.75);
}

TEST_F(TextSectionTest, TwoFontsShowThePlaceholderAndTheSecondRealFontIsAppliedExactly)
{
    // The texts use fonts 0 and 2 while font 1 is applied later, so neither has the new font
    // beforehand and both must really change.
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    CQV_MivoObjectGroupText* b = TypeText("cd", 2);
    Select({a, b});
    QComboBox* list = List("mTfn");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(section->GetPlaceholderCount(), 1);
    EXPECT_EQ(list->itemText(0).toStdString(), "----------------");
    EXPECT_EQ(list->currentIndex(), 0);
    const int64_t before = Steps();
    // Item 2 is the second real font: the placeholder counts first.
    Choose("mTfn", 2);
    const CQV_MivoFontRef* second = fonts.GetAt(1, 0);
    for (CQV_MivoObjectGroupText* t : {a, b})
        for (int64_t i = 0; i < t->GetGlyphCount(); ++i)
            EXPECT_TRUE(t->GetGlyph(i)->Font().IsSameFont(*second)) << i;
    // Two texts changed, yet one choice is one undo step.
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Font");
    EXPECT_EQ(section->GetPlaceholderCount(), 0);
    EXPECT_NE(list->itemText(0).toStdString(), "----------------");
    // With both texts agreeing, the placeholder row is gone and the list rows match the font
    // indices again.
    EXPECT_EQ(list->currentText().toStdString(), std::string(second->m_Name.GetString()));
}

TEST_F(TextSectionTest, MillimetresShowAnInchAs25_40AndATenthTrackingAsTenPercent)
{
    CQV_MivoTextProperties& current = workspace.GetTextProperties();
    current.SetFontSize(1.0);
    current.SetTracking(0.1);
    page->m_pDocument->SetUnits(1);
    // The units were set straight on the document, so the section is refreshed by hand. The stored
    // size stays 1.0 inch and only its display is scaled: 1.0 * 25.4 is shown as 25.40 mm.
    // Tracking is stored as a fraction, so 0.1 is shown as 10.00 %, whatever the units.
    section->UpdateControls();
    EXPECT_EQ(Shown("eTsz"), "25.40 mm");
    EXPECT_EQ(Shown("eTtk"), "10.00 %");
    EXPECT_NEAR(section->GetUnitFactor(), 25.4, 1e-12);
}

// In mode 0 a single box drives both values: typing 30 stores 30 as m_Rotate and as m_Skew. Mode 1
// brings up a second box, so the two can differ.
TEST_F(TextSectionTest, RotationModeZeroWithAThirtyDegreeAngleGivesBothAngles)
{
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    Select({a});
    ASSERT_EQ(List("eTro")->currentIndex(), 0);
    // The test never shows a window, so isVisible would be false for every widget. isVisibleTo
    // asks whether the box would appear if root were shown, which depends only on what was hidden
    // explicitly below it.
    EXPECT_FALSE(Box("eTrs")->isVisibleTo(root));
    const int64_t before = Steps();
    Type("eTra", "30");
    EXPECT_DOUBLE_EQ(workspace.GetTextProperties().m_Rotate, 30);
    EXPECT_DOUBLE_EQ(workspace.GetTextProperties().m_Skew, 30);
    EXPECT_DOUBLE_EQ(FirstGlyph(a)->m_Rotate, 30);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Character Angle");
    // Two angles: the second box shows.
    Choose("eTro", 1);
    EXPECT_TRUE(Box("eTrs")->isVisibleTo(root));
}

TEST_F(TextSectionTest, FullJustificationShowsOnlyItsButtonPressedAndTheSettingsButton)
{
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    Select({a});
    const int64_t before = Steps();
    Button("bJsf")->click();
    for (const char* tag : {"bJsl", "bJsc", "bJsr"})
        EXPECT_FALSE(Button(tag)->isChecked()) << tag;
    EXPECT_TRUE(Button("bJsf")->isChecked());
    EXPECT_TRUE(Button("bJsS")->isVisibleTo(root));
    // It opens the full-justification window (tested through the main window).
    EXPECT_TRUE(Button("bJsS")->isEnabled());
    // Starts at a value that is no justification, so the check for 3 passes only if
    // GetJustification has written to it.
    int j = -1;
    a->GetJustification(j);
    EXPECT_EQ(j, 3);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), "Text Format");
    Button("bJsc")->click();
    EXPECT_TRUE(Button("bJsc")->isChecked());
    EXPECT_FALSE(Button("bJsf")->isChecked());
    EXPECT_FALSE(Button("bJsS")->isVisibleTo(root));
    // Takes back the centring click alone, which leaves the full justification of the first click
    // in place.
    ASSERT_TRUE(Undo());
    a->GetJustification(j);
    EXPECT_EQ(j, 3);
}

TEST_F(TextSectionTest, MixedSizeModesShowMixedAndChoosingItDoesNothing)
{
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    CQV_MivoObjectGroupText* b = TypeText("cd", 0);
    // Only b is selected while the mode is chosen, so a keeps mode 0 and the two texts disagree
    // afterwards.
    Select({b});
    Choose("mTfz", 1);
    ASSERT_EQ(FirstGlyph(b)->m_FixScaleMode, 1);
    Select({a, b});
    QComboBox* modes = List("mTfz");
    // Three real modes take rows 0 to 2, and the mixed entry is appended as row 3, so the real
    // rows keep their indices. The font list differs: its placeholder comes first and shifts the
    // fonts by one.
    ASSERT_EQ(modes->count(), 4);
    EXPECT_EQ(modes->itemText(3).toStdString(), "-- mixed --");
    EXPECT_EQ(modes->currentIndex(), 3);
    const int64_t before = Steps();
    Choose("mTfz", 3);
    EXPECT_EQ(Steps(), before);
    EXPECT_EQ(FirstGlyph(a)->m_FixScaleMode, 0);
    Select({a});
    // A single text has one mode, so the extra entry is removed again.
    EXPECT_EQ(modes->count(), 3);
}

struct TextEditCase {
    const char* name;
    const char* box;
    // The text as a user enters it, in the unit of the box, while expected is the value stored on
    // the glyph. The percent boxes divide by 100: "150" for the width is stored as 1.5, and "120"
    // for the tracking as 1.2. Size and offset are in inches and stored as typed.
    const char* typed;
    const char* title;
    // A plain function pointer; the lambdas in the table capture nothing, so they convert to it.
    double (*read)(const CQV_MivoObjectGlyph*);
    double expected;
};

const TextEditCase kTextEditCases[] = {
    {"size", "eTsz", "0.8", "Text Size", [](const CQV_MivoObjectGlyph* g) { return g->m_FontSize; }, 0.8},
    {"width", "eTwd", "150", "Text Width", [](const CQV_MivoObjectGlyph* g) { return g->m_FontWidth; }, 1.5},
    {"tracking", "eTtk", "120", "Text Spacing", [](const CQV_MivoObjectGlyph* g) { return g->m_Tracking; }, 1.2},
    {"vertical offset", "eTvo", "0.25", "Text Offset",
     [](const CQV_MivoObjectGlyph* g) { return g->m_VerticalOffset; }, 0.25},
    {"first angle", "eTra", "15", "Character Angle", [](const CQV_MivoObjectGlyph* g) { return g->m_Rotate; }, 15},
};

class TextSectionEdits : public TextSectionTest, public ::testing::WithParamInterface<TextEditCase> {};

TEST_P(TextSectionEdits, EachEditIsOneUndoStepAndTheSameValueAgainNone)
{
    const TextEditCase& c = GetParam();
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    Select({a});
    // Read before the edit, so the undo at the end is compared with the real earlier value and not
    // with an assumed default.
    const double old = c.read(FirstGlyph(a));
    const int64_t before = Steps();
    Type(c.box, c.typed);
    EXPECT_NEAR(c.read(FirstGlyph(a)), c.expected, 1e-9);
    // The second glyph is checked too, because the edit must reach the whole text and not just its
    // first character.
    EXPECT_NEAR(c.read(a->GetGlyph(1)), c.expected, 1e-9);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(LastTitle(), c.title);
    // Typed again, nothing changes and nothing is recorded.
    Type(c.box, c.typed);
    EXPECT_EQ(Steps(), before + 1);
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(c.read(FirstGlyph(a)), old, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSectionEdits, ::testing::ValuesIn(kTextEditCases),
                         [](const ::testing::TestParamInfo<TextEditCase>& info) {
                             // Test names may hold only letters, digits and underscores, and a
                             // case such as "vertical offset" has a space.
                             return mivora_test::CaseName(info.param.name);
                         });

TEST_F(TextSectionTest, TheFavouriteButtonAddsTheChosenFontAndTheFavouritesListShowsIt)
{
    // Nothing is selected and the section shows one font, so there is no placeholder and row 1 is
    // font 1 of list 0.
    Choose("mTfn", 1);
    const CQV_MivoFontRef* chosen = fonts.GetAt(1, 0);
    Button("bTfv")->click();
    ASSERT_EQ(fonts.GetCount(CQV_MivoFontList::kListFavourites), 1);
    EXPECT_TRUE(fonts.GetAt(0, CQV_MivoFontList::kListFavourites)->IsSameFont(*chosen));
    Choose("mTvw", 1);
    ASSERT_EQ(List("mTfn")->count(), 1);
    EXPECT_EQ(List("mTfn")->itemText(0).toStdString(), std::string(chosen->m_Name.GetString()));
    // Shown from the favourites, the button removes the font again.
    Choose("mTfn", 0);
    Button("bTfv")->click();
    EXPECT_EQ(fonts.GetCount(CQV_MivoFontList::kListFavourites), 0);
    // The favourites are the list on show, so its row must disappear at once, without the list
    // being chosen again.
    EXPECT_EQ(List("mTfn")->count(), 0);
}

TEST_F(TextSectionTest, NotANumberShowsTheLastValueAgainAndChangesNothing)
{
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    Select({a});
    const std::string shown = Shown("eTsz");
    const int64_t before = Steps();
    Type("eTsz", "big");
    EXPECT_EQ(Shown("eTsz"), shown);
    EXPECT_EQ(Steps(), before);
    EXPECT_DOUBLE_EQ(FirstGlyph(a)->m_FontSize, 0.5);
}

TEST_F(TextSectionTest, SelectingATextShowsItsFontAndSizeAndATypedSizeIsUndone)
{
    CQV_MivoObjectGroupText* a = TypeText("Hi", 1);
    // The current settings are moved away from the text's own font and size. The section can then
    // show font 1 and 0.50 in only by reading the selected text; the settings would give font 0
    // and 0.30 in.
    workspace.GetTextProperties().SetFont(*fonts.GetAt(0, 0));
    workspace.GetTextProperties().SetFontSize(0.3);
    Select({a});
    EXPECT_EQ(List("mTfn")->currentText().toStdString(), std::string(fonts.GetAt(1, 0)->m_Name.GetString()));
    EXPECT_EQ(Shown("eTsz"), "0.50 in");
    CQV_Rect<double> before;
    page->m_Selection.GetBounds(before, 0);
    Type("eTsz", "1");
    CQV_Rect<double> after;
    page->m_Selection.GetBounds(after, 0);
    // Going from 0.5 to 1 should about double the height of the bounds; the factor 1.5 leaves room
    // for margins that do not scale.
    EXPECT_GT(after.bottom - after.top, (before.bottom - before.top) * 1.5);
    EXPECT_DOUBLE_EQ(FirstGlyph(a)->m_FontSize, 1.0);
    ASSERT_TRUE(Undo());
    EXPECT_DOUBLE_EQ(FirstGlyph(a)->m_FontSize, 0.5);

    // The section as a user sees it.
    EXPECT_TRUE(SaveShot(220, 320, "text_section_offscreen.png"));
}

// The dark pixels of a column range of the picture.
int TextSectionInk(const QImage& image, int fromX, int toX)
{
    // toX is exclusive and clipped to the image width, so a range starting past the right edge
    // gives 0. The faint edges of smoothed glyphs on white stay above the threshold and are not
    // counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX && x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// The last inked column of the name: the first run of ink after 8 pixels that
// ends in 16 blank columns.
int TextSectionNameEnd(const QImage& row)
{
    int nameEnd = 8;
    // Ink resets gap, so the narrower spaces between words do not end the name. With ink up to
    // column 60, columns 61 to 76 bring gap to 16 and the result is 60. A row with no ink in its
    // first columns gives 8, which fails the callers' check for more than 40.
    for (int x = 8, gap = 0; x < row.width() && gap < 16; ++x) {
        const bool inked = TextSectionInk(row, x, x + 1) > 0;
        gap = inked ? 0 : gap + 1;
        if (inked)
            nameEnd = x;
    }
    return nameEnd;
}

// Draws every font row as the section's draw handler draws it.
QImage TextSectionRows(CQV_MivoPropertiesSectionUI4Text* section, int count, int width, int rowHeight)
{
    QImage image(width, rowHeight * count, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels. The opaque white also makes the two formats agree:
    // cairo stores premultiplied colour and Format_ARGB32 does not, but at full alpha the values
    // are the same.
    image.fill(Qt::white);
    // The surface draws straight into the image's own memory, so the image must outlive it and
    // cairo needs the image's real bytes per line.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, width, rowHeight * count, int(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    for (int row = 0; row < count; ++row) {
        cairo_save(cr);
        // Each row is drawn as if it began at y 0; the surrounding save and restore keep the
        // offsets from adding up from row to row.
        cairo_translate(cr, 0, row * rowHeight);
        QV_MENU_ITEM_DRAW_INFO info;
        info.pContext = cr;
        info.index = row;
        info.rect[2] = width;
        info.rect[3] = rowHeight;
        section->DrawFontMenuItem(&info);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Released before the image is returned, so all drawing has reached the pixels and nothing
    // still refers to them.
    cairo_surface_destroy(surface);
    return image;
}

TEST_F(TextSectionTest, EachFontRowShowsItsNameAndASampleOfItsFace)
{
    QComboBox* list = List("mTfn");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), fonts.GetCount(0));
    ASSERT_EQ(section->Previews().GetCount(), fonts.GetCount(0));
    const int width = 360, height = 30;
    const QImage rows = TextSectionRows(section, list->count(), width, height);
    // The picture is written beside the test executable, found through /proc, so it does not
    // depend on the working directory.
    rows.save(QString::fromStdString(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "text_section_font_rows.png").string()));
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        const QImage one = rows.copy(0, row * height, width, height);
        // The name starts 8 pixels in; the sample follows 16 pixels after its end.
        EXPECT_EQ(TextSectionInk(one, 0, 8), 0);
        const int nameEnd = TextSectionNameEnd(one);
        EXPECT_GT(nameEnd, 40) << "the font's name";
        EXPECT_GT(TextSectionInk(one, nameEnd + 16, width), 60) << "the sample after the name";
    }
    // Different faces give different samples.
    EXPECT_NE(rows.copy(180, 0, 180, height), rows.copy(180, height, 180, height));

    // With the preference's font samples off, the rows hold the names alone.
    Mivo_GetAppSettings().m_bShowFontMenuSample = false;
    const QImage names = TextSectionRows(section, list->count(), width, height);
    // The setting is shared by the whole application, so it is switched back on as soon as the
    // rows are drawn; other tests in the process expect samples.
    Mivo_GetAppSettings().m_bShowFontMenuSample = true;
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        const QImage one = names.copy(0, row * height, width, height);
        const int nameEnd = TextSectionNameEnd(one);
        EXPECT_GT(nameEnd, 40) << "the font's name";
        EXPECT_EQ(TextSectionInk(one, nameEnd + 16, width), 0) << "no sample";
    }
}

// The open list as a user sees it: the rows come through the list's own item
// painter, so each one shows more ink than its name alone would.
TEST_F(TextSectionTest, TheOpenFontListShowsTheDrawnRows)
{
    QComboBox* list = List("mTfn");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 1);
    // Makes the rows wide enough for a sample to fit after the name.
    list->view()->setMinimumWidth(360);
    list->showPopup();
    // The popup is laid out and painted through the event loop, so pending events are handled
    // before its picture is taken.
    QApplication::processEvents();
    QWidget* viewport = list->view()->viewport();
    // The viewport is grabbed and not the whole view, because visualRect gives its rectangles in
    // viewport coordinates.
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Closed before the checks, since a failing ASSERT returns at once and would leave the popup
    // open.
    list->hidePopup();
    shown.save(QString::fromStdString(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "text_section_font_list_open.png").string()));
    // The second row: the first is highlighted.
    const QRect second = list->view()->visualRect(list->model()->index(1, 0));
    // QImage::copy given a null rectangle copies the entire image, so a row that was not laid out
    // would otherwise be measured on the wrong picture.
    ASSERT_GT(second.height(), 0);
    const QImage row = shown.copy(second);
    const int nameEnd = TextSectionNameEnd(row);
    EXPECT_GT(nameEnd, 40) << "the font's name";
    EXPECT_GT(TextSectionInk(row, nameEnd + 16, row.width()), 10) << "the sample after the name";
}

// The font rows were cleared and rebuilt, but the previews went on naming the
// fonts of the list shown before.
TEST_F(TextSectionTest, ChoosingAnotherFontListRebuildsTheSamples)
{
    ASSERT_EQ(section->Previews().GetCount(), fonts.GetCount(0));
    Choose("mTvw", 1);
    EXPECT_EQ(section->Previews().GetCount(), fonts.GetCount(1));
    EXPECT_EQ(List("mTfn")->count(), fonts.GetCount(1));
}

// The document's font list shown in the section missed the font the selected
// text had just taken, until the list was chosen again.
TEST_F(TextSectionTest, ApplyingAFontRefreshesTheDocumentFontsShown)
{
    CQV_MivoObjectGroupText* a = TypeText("ab", 0);
    Select({a});
    Choose("mTvw", 2);
    const long before = fonts.GetCount(CQV_MivoFontList::kListDocument);
    ASSERT_EQ(List("mTfn")->count(), before);
    const CQV_MivoFontRef* serif = fonts.GetAt(1, 0);
    // The serif font must be absent beforehand, or finding it later would prove nothing. IndexOf
    // gives a negative number for a font that is not in the list.
    ASSERT_LT(fonts.IndexOf(serif, CQV_MivoFontList::kListDocument), 0);
    // The font is applied through the workspace and not through the section's own list, so the
    // section has to notice the change by itself.
    workspace.ApplyFontToSelection(serif, 1, 10);
    const long index = fonts.IndexOf(serif, CQV_MivoFontList::kListDocument);
    ASSERT_GE(index, 0) << "the text's new font is a document font";
    QComboBox* list = List("mTfn");
    ASSERT_EQ(list->count(), fonts.GetCount(CQV_MivoFontList::kListDocument));
    EXPECT_EQ(list->itemText(int(index)).toStdString(), serif->m_Name.GetString());
    // Rows and previews are matched by index, so both must have grown together.
    EXPECT_EQ(section->Previews().GetCount(), list->count());
}

// The first two calls differ only in their last argument: with 2 the recent list stays as it was,
// with 10 the font is added at its front. Counts are compared with the starting count, so the list
// need not begin empty.
TEST_F(TextSectionTest, APickedFontIsRecentAndAShownFontIsNot)
{
    const long before = fonts.GetCount(CQV_MivoFontList::kListRecent);
    workspace.ApplyFontToSelection(fonts.GetAt(2, 0), 2, 2);
    EXPECT_EQ(fonts.GetCount(CQV_MivoFontList::kListRecent), before);
    workspace.ApplyFontToSelection(fonts.GetAt(2, 0), 2, 10);
    ASSERT_EQ(fonts.GetCount(CQV_MivoFontList::kListRecent), before + 1);
    EXPECT_TRUE(fonts.GetAt(0, CQV_MivoFontList::kListRecent)->IsSameFont(*fonts.GetAt(2, 0)));
    workspace.ApplyFontToSelection(fonts.GetAt(2, 0), 2, 10);
    EXPECT_EQ(fonts.GetCount(CQV_MivoFontList::kListRecent), before + 1) << "listed once";
}

} // namespace
