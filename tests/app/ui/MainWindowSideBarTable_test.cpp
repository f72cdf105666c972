// The side bar's sections in the running program, control by control, from their
// layout files: every control of every section is either in a table of the change it
// makes or named with the test that covers it. Each edit of a section other than the
// document section is one undo step that one Undo takes back, the same edit again adds
// none, and the result comes back from the saved project after a restart. The document
// section's display options are no undo steps: they change the mat and come back from
// the preferences after a restart.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QSlider>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace main_window_side_bar_table {

// The tagged controls of a section's layout file, as a user meets them; labels,
// frames and layouts are not controls.
std::set<std::string> ControlsOf(const char* controller)
{
    std::ifstream in(MivoraTestPath((std::string("resources/ui/en/") + controller + ".ui").c_str()));
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    static const std::regex widget("<widget class=\"([^\"]+)\" name=\"([^\"]+)\"");
    static const std::regex tag("<property name=\"tag\"><string>([^<]+)</string>");
    static const std::set<std::string> notControls{"QLabel", "QWidget", "QFrame", "QGroupBox", "QScrollArea"};
    std::set<std::string> tags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), widget); it != std::sregex_iterator(); ++it) {
        if (notControls.count((*it)[1].str()))
            continue;
        // A tag property before the next widget renames the control.
        const size_t from = size_t(it->position() + it->length());
        const size_t next = text.find("<widget", from);
        const std::string own = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
        std::smatch renamed;
        tags.insert(std::regex_search(own, renamed, tag) ? renamed[1].str() : (*it)[2].str());
    }
    return tags;
}

enum class Act { Type, Choose, Click, Slide };

// The first text and the first plain shape on the page, found again after a reopen.
const CQV_MivoObjectGroupText* FirstText(const CQV_MivoPage* page)
{
    for (const CQV_MivoObject* o : page->m_pRoot->m_Children)
        if (o->m_Type == kMivoTypeText)
            return static_cast<const CQV_MivoObjectGroupText*>(o);
    return nullptr;
}
const CQV_MivoObject* FirstShape(const CQV_MivoPage* page)
{
    for (const CQV_MivoObject* o : page->m_pRoot->m_Children)
        if (o->m_Type != kMivoTypeText)
            return o;
    return nullptr;
}
const CQV_MivoObjectGlyph* Glyph(const CQV_MivoPage* page)
{
    const CQV_MivoObjectGroupText* text = FirstText(page);
    return text && text->GetGlyphCount() > 0 ? text->GetGlyph(0) : nullptr;
}

struct EditRow {
    const char* name;
    const char* tag;
    Act act;
    const char* typed;  // typed text, or the item or slider value as a number
    double (*read)(const CQV_MivoPage*);
    double expected;
    // A later row moves what this one set, so the saved project cannot show it.
    bool bMovedLater = false;
};

double Justification(const CQV_MivoPage* p) { return double(FirstText(p)->m_Justification); }

// Text section, the text selected; sizes in inches, fractions as stored.
const EditRow kTextRows[] = {
    {"size", "eTsz", Act::Type, "0.8", [](const CQV_MivoPage* p) { return Glyph(p)->m_FontSize; }, 0.8},
    {"width", "eTwd", Act::Type, "150", [](const CQV_MivoPage* p) { return Glyph(p)->m_FontWidth; }, 1.5},
    {"tracking", "eTtk", Act::Type, "120", [](const CQV_MivoPage* p) { return Glyph(p)->m_Tracking; }, 1.2},
    {"vertical offset", "eTvo", Act::Type, "0.25", [](const CQV_MivoPage* p) { return Glyph(p)->m_VerticalOffset; },
     0.25},
    {"line spacing", "eLed", Act::Type, "0.3",
     [](const CQV_MivoPage* p) {
         double spacing = 0;
         FirstText(p)->GetLineSpacing(spacing);
         return spacing;
     },
     0.3},
    {"first angle", "eTra", Act::Type, "15", [](const CQV_MivoPage* p) { return Glyph(p)->m_Rotate; }, 15},
    {"rotation mode", "eTro", Act::Choose, "1", [](const CQV_MivoPage* p) { return double(Glyph(p)->m_RotateType); },
     1},
    {"second angle", "eTrs", Act::Type, "20", [](const CQV_MivoPage* p) { return Glyph(p)->m_Skew; }, 20},
    {"size mode", "mTfz", Act::Choose, "1", [](const CQV_MivoPage* p) { return double(Glyph(p)->m_FixScaleMode); },
     1},
    {"centred", "bJsc", Act::Click, "", Justification, 1},
    {"right", "bJsr", Act::Click, "", Justification, 2},
    {"bold", "bTbl", Act::Click, "", [](const CQV_MivoPage* p) { return double(Glyph(p)->Font().m_Bold); }, 1},
    {"italic", "bTit", Act::Click, "", [](const CQV_MivoPage* p) { return double(Glyph(p)->Font().m_Italic); }, 1},
};

// Controls of the text section whose change is no edit of the selection, with where
// it is tested.
const std::set<std::string> kTextElsewhere{
    "mTvw",  // which font list shows: CQV_MivoPropertiesText_test (ChoosingAnotherFontList...)
    "mTfn",  // the font: CQV_MivoPropertiesText_test (TwoFontsShowThePlaceholder...)
    "bTfv",  // favourites: CQV_MivoPropertiesText_test (TheFavouriteButton...)
    "bTrf",  // reloads the fonts: no change to the design
    "bFld",  // opens a font file: a file chooser, no change to the design
    "bJsS",  // full-justification window: MainWindowText_test
    "bJsl",  // left is the start: the no-step row below
    "bJsf",  // full: CQV_MivoPropertiesText_test (FullJustificationShows...)
};

// Position-and-size section, the rectangle (1 x 0.5 in at 1, 1) selected; x and y
// are the box's top left corner.
double Width(const CQV_MivoPage* p) { return (FirstShape(p)->m_Bounds.right - FirstShape(p)->m_Bounds.left) / 96; }
double Height(const CQV_MivoPage* p) { return (FirstShape(p)->m_Bounds.bottom - FirstShape(p)->m_Bounds.top) / 96; }
double Left(const CQV_MivoPage* p) { return FirstShape(p)->m_Bounds.left / 96; }
// Where the first point of the shape's outline lies in its box, as fractions across and
// down.
std::pair<double, double> FirstCorner(const CQV_MivoPage* p)
{
    const CQV_MivoObject* shape = FirstShape(p);
    const CQV_MivoSubPath* path = shape->m_PathList.GetSubPath(0);
    const CQV_MivoPoint* first = path ? path->GetPoint(0) : nullptr;
    const CQV_Rect<double>& b = shape->m_Bounds;
    if (!first || b.right <= b.left || b.bottom <= b.top)
        return {-1, -1};
    return {(first->x - b.left) / (b.right - b.left), (first->y - b.top) / (b.bottom - b.top)};
}
// How far the box's edges and centres lie from those of the page's cutting area, in
// inches (the area comes in inches, the box in 96ths).
struct AlignGap {
    double left, right, centreX, top, bottom, centreY;
};
AlignGap Gap(const CQV_MivoPage* p)
{
    CQV_Rect<double> area;  // in inches
    EXPECT_TRUE(Mivo_GetAlignPageRect(p->m_pDocument, &area));
    const CQV_Rect<double>& u = FirstShape(p)->m_Bounds;
    const CQV_Rect<double> b(u.left / 96, u.top / 96, u.right / 96, u.bottom / 96);
    return {b.left - area.left,
            area.right - b.right,
            ((b.left + b.right) - (area.left + area.right)) / 2,
            b.top - area.top,
            area.bottom - b.bottom,
            ((b.top + b.bottom) - (area.top + area.bottom)) / 2};
}
double Top(const CQV_MivoPage* p) { return FirstShape(p)->m_Bounds.top / 96; }
const EditRow kPosSizeRows[] = {
    {"width", "ePsw", Act::Type, "2", Width, 2},
    {"height", "ePsh", Act::Type, "1.5", Height, 1.5},
    {"left", "ePsx", Act::Type, "3", Left, 3},
    {"top", "ePsy", Act::Type, "2", Top, 2},
    // The nudge buttons move by the nudge step, 0.01 in unless changed.
    {"nudge right", "bNdr", Act::Click, "", Left, 3.01},
    {"nudge left", "bNdl", Act::Click, "", Left, 3},
    {"nudge down", "bNdd", Act::Click, "", Top, 2.01},
    {"nudge up", "bNdu", Act::Click, "", Top, 2},
    // Aligned to the page's cutting area, the box's edge or centre meets the area's.
    {"align left", "sHLf", Act::Click, "", [](const CQV_MivoPage* p) { return Gap(p).left; }, 0, true},
    {"align right", "sHRt", Act::Click, "", [](const CQV_MivoPage* p) { return Gap(p).right; }, 0, true},
    {"align centre", "sHCn", Act::Click, "", [](const CQV_MivoPage* p) { return Gap(p).centreX; }, 0, true},
    {"align top", "sVTp", Act::Click, "", [](const CQV_MivoPage* p) { return Gap(p).top; }, 0, true},
    {"align bottom", "sVBt", Act::Click, "", [](const CQV_MivoPage* p) { return Gap(p).bottom; }, 0, true},
    {"align middle", "sVCn", Act::Click, "", [](const CQV_MivoPage* p) { return Gap(p).centreY; }, 0, true},
    // A flip takes the rectangle's first corner, top left, across the box.
    {"flip horizontally", "bFlh", Act::Click, "", [](const CQV_MivoPage* p) { return FirstCorner(p).first; }, 1},
    {"flip vertically", "bFlv", Act::Click, "", [](const CQV_MivoPage* p) { return FirstCorner(p).second; }, 1},
    // A turn of 45 degrees: the 2 x 1.5 box's bounds grow to 3.5 / sqrt 2 across.
    {"rotate clockwise", "bRcw", Act::Click, "", Width, 3.5 / 1.4142135623730951},
    {"rotate anticlockwise", "bRcc", Act::Click, "", Width, 2},
};
const std::set<std::string> kPosSizeElsewhere{
    "uPsa",                                             // the anchor: CQV_MivoPropertiesPosSize_test
    "cRat",  // keep proportions, no undo step: checked before the rows
    "mAlp",  // align to: set to the page before the align rows, CQV_MivoPropertiesPosSize_test
};

// Appearance section, the rectangle selected; opacities as fractions.
template <typename T, int (CQV_MivoObject::*Get)(T&) const>
double Read(const CQV_MivoPage* p)
{
    T value{};
    (FirstShape(p)->*Get)(value);
    return double(value);
}
const EditRow kAppearanceRows[] = {
    {"stroke width", "eStw", Act::Type, "3", Read<double, &CQV_MivoObject::GetStrokeWidth>, 3},
    {"miter limit", "eJmt", Act::Type, "4", Read<double, &CQV_MivoObject::GetStrokeMiter>, 4},
    {"round cap", "bEnr", Act::Click, "", Read<int32_t, &CQV_MivoObject::GetStrokeCap>, 1},
    {"square cap", "bEns", Act::Click, "", Read<int32_t, &CQV_MivoObject::GetStrokeCap>, 2},
    {"butt cap", "bEnb", Act::Click, "", Read<int32_t, &CQV_MivoObject::GetStrokeCap>, 0},
    {"round join", "bJnr", Act::Click, "", Read<int32_t, &CQV_MivoObject::GetStrokeJoin>, 1},
    {"bevel join", "bJnb", Act::Click, "", Read<int32_t, &CQV_MivoObject::GetStrokeJoin>, 2},
    {"miter join", "bJnm", Act::Click, "", Read<int32_t, &CQV_MivoObject::GetStrokeJoin>, 0},
    {"fill opacity box", "eFla", Act::Type, "40", Read<double, &CQV_MivoObject::GetFillAlpha>, 0.4},
    {"fill opacity slider", "slFa", Act::Slide, "70", Read<double, &CQV_MivoObject::GetFillAlpha>, 0.7},
    {"stroke opacity box", "eSta", Act::Type, "60", Read<double, &CQV_MivoObject::GetStrokeAlpha>, 0.6},
    {"stroke opacity slider", "slSa", Act::Slide, "30", Read<double, &CQV_MivoObject::GetStrokeAlpha>, 0.3},
    {"no fill", "mFil", Act::Choose, "0", Read<int32_t, &CQV_MivoObject::GetFillType>, 0},
    {"no stroke", "mSil", Act::Choose, "0", Read<int32_t, &CQV_MivoObject::GetStrokeType>, 0},
};
const std::set<std::string> kAppearanceElsewhere{
    "bFco", "bSco",  // colour pickers: CQV_MivoPropertiesAppearance_test, SideBarMainWindow
    "mLns", "bLns", "uLns",  // line styles: CQV_MivoPropertiesAppearance_test (AppearanceLineStyleTest)
};

// Style section, the rectangle selected.
const EditRow kStyleRows[] = {
    {"blackout", "mSty", Act::Choose, "4", Read<int32_t, &CQV_MivoObject::GetStyle>, 2},
    {"score", "mEcd", Act::Choose, "2", Read<int32_t, &CQV_MivoObject::GetCutDrawType>, 2},
    {"weld", "cWld", Act::Click, "",
     [](const CQV_MivoPage* p) {
         bool weld = false;
         FirstShape(p)->GetWeld(&weld);
         return double(weld);
     },
     1},
};
const std::set<std::string> kStyleElsewhere{
    "eStz", "eStm",  // shadow size and corner: CQV_MivoPropertiesStyle_test (AShadowSizeAndAWeld...)
    "mTol",          // the cutter's tools: CQV_MivoPropertiesStyle_test
    "mClp",          // clipping of a group: CQV_MivoPropertiesStyle_test
    "mPrs", "bPrs",  // material presets: CQV_MivoPropertiesStyle_test
};

// Layers section: its two buttons, the rectangle and a second one selected.
double RootCount(const CQV_MivoPage* p) { return double(p->m_pRoot->m_Children.size()); }
const EditRow kLayersRows[] = {
    {"new layer folder", "bLfl", Act::Click, "", RootCount, 4},
    {"delete", "bLtr", Act::Click, "", RootCount, 3},
};
const std::set<std::string> kLayersElsewhere{
    "uLhr", "uLys", "uLyv",  // header, scrolling and rows: CQV_MivoLayersSection_test
    "bMnu",                  // the layers menu: CQV_MivoLayersSection_test (MenuItemsAreEnabled...)
};

// Hints section: browsing only, no change to the design.
const std::set<std::string> kHintsElsewhere{
    "bHom", "bBak", "bFor", "uHlp",  // home, back, forward and the page: MainWindowHints_test
};

// Document section: display options, kept in the preferences or for the run only;
// none is an undo step.
struct OptionRow {
    const char* name;
    const char* tag;
    Act act;
    const char* typed;
    double (*read)(const CQV_MivoAppSettings&);
    double expected;
    bool bMatChanges;
    // After a restart: the value kept, or the switch's start value when it lasts for the
    // run only.
    double restarted;
};
const OptionRow kDocumentRows[] = {
    {"grid distance", "eGrd", Act::Type, "2",
     [](const CQV_MivoAppSettings& s) { return s.m_fUserGridHdistance; }, 2, false, 2},
    {"grid divisions", "eGrs", Act::Type, "4",
     [](const CQV_MivoAppSettings& s) { return double(s.m_nUserGridHsubdivisions); }, 4, false, 4},
    {"grid", "cGrd", Act::Click, "", [](const CQV_MivoAppSettings& s) { return double(s.m_bShowGrid); }, 0, true, 0},
    {"fill opacity", "slWa", Act::Slide, "40",
     [](const CQV_MivoAppSettings& s) { return double(s.m_nWorkspaceAlphaFill); }, 40, true, 40},
    {"outlines only", "cOut", Act::Click, "", [](const CQV_MivoAppSettings& s) { return double(s.m_bOutlinesOnly); },
     1, true, 1},
    {"registration marks", "cSrm", Act::Click, "",
     [](const CQV_MivoAppSettings& s) { return double(s.m_bShowMatRegMarks); }, 1, true, 0},
    {"print margins", "cSpm", Act::Click, "",
     [](const CQV_MivoAppSettings& s) { return double(s.m_bShowMatPrintMargins); }, 1, true, 0},
    // The new page is white on a white mat: the picture stays.
    {"page colour", "cBgc", Act::Click, "",
     [](const CQV_MivoAppSettings& s) { return double(s.m_bShowMatPageColour); }, 0, false, 1},
};
const std::set<std::string> kDocumentElsewhere{
    "mDsz",  // mat size: the document, below, and CQV_MivoPropertiesDocument_test
    "mDor",  // orientation asks first: CQV_MivoPropertiesDocument_test
    "mDun",  // units: the document, below, and MainWindowDocumentGrid_test
    "bBgc",  // page colour chooser: CQV_MivoPropertiesDocument_test
    "cCvs", "bCvs",  // canvas: CQV_MivoPropertiesDocument_test, MainWindowShippedLibrary_test
    "cGid", "bGid",  // guidelines: CQV_MivoPropertiesDocument_test
};

class MainWindowSideBarTable : public mivora_test::MainWindowDesignTest {
protected:
    void StartWithTextAndRectangle()
    {
        StartRunningApp();
        m_pWindow->resize(1300, 900);
        m_pWindow->show();
        Send("new ");
        QCoreApplication::processEvents();
        auto* shape = new CQV_MivoObjectShape();
        shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 192, 144));
        shape->RecomputeBounds();
        Page()->AddObject(shape, 0, nullptr);
        Page()->m_Selection.Clear();
        m_pWorkspace->SetTool(CQV_MivoToolData::Text);
        for (char c : std::string("Ab"))
            m_pWorkspace->InsertGlyph(static_cast<unsigned char>(c), CQV_MivoToolData::Text);
        m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
        ASSERT_NE(FirstText(Page()), nullptr);
        ASSERT_NE(FirstShape(Page()), nullptr);
    }
    void SelectOnly(const CQV_MivoObject* object)
    {
        Page()->m_Selection.Clear();
        Page()->m_Selection.Add(const_cast<CQV_MivoObject*>(object), false, true);
        m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
        QCoreApplication::processEvents();
    }
    QWidget* SectionRoot(int64_t which)
    {
        return static_cast<QWidget*>(QV_GetDialogView(m_pWorkspace->GetPropertiesUI()->GetSection(which)));
    }
    QWidget* Control(int64_t section, const char* tag)
    {
        QWidget* root = SectionRoot(section);
        return root ? QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))) : nullptr;
    }
    void Use(int64_t section, const char* tag, Act act, const char* typed)
    {
        QWidget* w = Control(section, tag);
        ASSERT_NE(w, nullptr) << tag;
        switch (act) {
        case Act::Type: {
            auto* box = qobject_cast<QLineEdit*>(w);
            ASSERT_NE(box, nullptr) << tag;
            box->setText(QString::fromUtf8(typed));
            emit box->editingFinished();
            break;
        }
        case Act::Choose: {
            auto* list = qobject_cast<QComboBox*>(w);
            ASSERT_NE(list, nullptr) << tag;
            list->setCurrentIndex(std::stoi(typed));
            emit list->activated(std::stoi(typed));
            break;
        }
        case Act::Click: {
            auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(button, nullptr) << tag;
            ASSERT_TRUE(button->isEnabled()) << tag;
            button->click();
            break;
        }
        case Act::Slide: {
            auto* slider = qobject_cast<QSlider*>(w);
            ASSERT_NE(slider, nullptr) << tag;
            slider->setValue(std::stoi(typed));
            break;
        }
        }
        QCoreApplication::processEvents();
    }
    int64_t UndoCursor() { return m_pWorkspace->GetCurrentUndoManager()->m_nCursor; }
    // The mat drawn again whole.
    QImage MatPicture()
    {
        m_pWorkspace->UpdateMatView(1);
        return ShownMat();
    }
    // The mat as the window shows it once the events waiting are handled.
    QImage ShownMat()
    {
        Pump(60);
        auto* mat = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
        return mat->grab().toImage();
    }
    // The saved project holds, for each setting, what the last row that set it gave.
    template <size_t N>
    void ExpectLastOfEachKept(const EditRow (&rows)[N])
    {
        for (size_t i = 0; i < N; ++i) {
            bool setLater = false;
            for (size_t j = i + 1; j < N; ++j)
                setLater = setLater || rows[j].read == rows[i].read;
            if (setLater || rows[i].bMovedLater)
                continue;
            SCOPED_TRACE(rows[i].name);
            EXPECT_NEAR(rows[i].read(Page()), rows[i].expected, 1e-4) << "from the saved project";
        }
    }
    // One edit row on the selected object: one step, none for the same edit again,
    // Undo gives the old value and Redo the new one.
    void RunEditRow(int64_t section, const EditRow& row, const CQV_MivoObject* selected)
    {
        SCOPED_TRACE(row.name);
        SelectOnly(selected);
        const double old = row.read(Page());
        const int64_t before = UndoCursor();
        Use(section, row.tag, row.act, row.typed);
        EXPECT_NEAR(row.read(Page()), row.expected, 1e-6);
        EXPECT_EQ(UndoCursor(), before + 1) << "one undo step";
        if (row.act != Act::Click) {
            Use(section, row.tag, row.act, row.typed);
            EXPECT_EQ(UndoCursor(), before + 1) << "the same value again is no step";
        }
        Send("undV");
        EXPECT_NEAR(row.read(Page()), old, 1e-6) << "one Undo takes it back";
        Send("redV");
        EXPECT_NEAR(row.read(Page()), row.expected, 1e-6);
    }
};

TEST_F(MainWindowSideBarTable, EveryControlOfEverySectionIsInTheTableOrNamedWithItsTest)
{
    struct Section {
        const char* controller;
        std::set<std::string> covered;
    };
    std::vector<Section> sections{{"CQVNS_MivoPropTextViewController", kTextElsewhere},
                                  {"CQVNS_MivoPropPosSizeViewController", kPosSizeElsewhere},
                                  {"CQVNS_MivoPropDocumentViewController", kDocumentElsewhere},
                                  {"CQVNS_MivoPropAppearanceViewController", kAppearanceElsewhere},
                                  {"CQVNS_MivoPropStyleViewController", kStyleElsewhere},
                                  {"CQVNS_MivoPropLayersViewController", kLayersElsewhere},
                                  {"CQVNS_MivoPropHintsViewController", kHintsElsewhere}};
    for (const EditRow& row : kTextRows)
        sections[0].covered.insert(row.tag);
    for (const EditRow& row : kPosSizeRows)
        sections[1].covered.insert(row.tag);
    for (const OptionRow& row : kDocumentRows)
        sections[2].covered.insert(row.tag);
    for (const EditRow& row : kAppearanceRows)
        sections[3].covered.insert(row.tag);
    for (const EditRow& row : kStyleRows)
        sections[4].covered.insert(row.tag);
    for (const EditRow& row : kLayersRows)
        sections[5].covered.insert(row.tag);
    for (const Section& s : sections) {
        SCOPED_TRACE(s.controller);
        const std::set<std::string> controls = ControlsOf(s.controller);
        ASSERT_FALSE(controls.empty());
        for (const std::string& tag : controls)
            EXPECT_TRUE(s.covered.count(tag)) << tag << " is in no row and named nowhere";
        for (const std::string& tag : s.covered)
            EXPECT_TRUE(controls.count(tag)) << tag << " is not in the layout";
    }
}

TEST_F(MainWindowSideBarTable, EachEditIsOneUndoStepAndComesBackFromTheSavedProject)
{
    mivora_test::TempDir dir;
    StartWithTextAndRectangle();
    const CQV_MivoObject* text = FirstText(Page());
    const CQV_MivoObject* shape = FirstShape(Page());
    for (const EditRow& row : kTextRows)
        RunEditRow(QV_PROPERTIES_TEXT, row, text);
    // Aligning one object needs the page as what it is aligned to; choosing that is a
    // setting, no undo step.
    SelectOnly(shape);
    const int64_t beforeAlignTo = UndoCursor();
    Use(QV_PROPERTIES_POSITION_AND_SIZE, "mAlp", Act::Choose, "0");
    EXPECT_EQ(UndoCursor(), beforeAlignTo);
    // Keep proportions is the selected object's flag, set without an undo step; set
    // back, the width and height rows below change one side each.
    const bool keep = Page()->m_Selection.GetKeepAspectRatio();
    Use(QV_PROPERTIES_POSITION_AND_SIZE, "cRat", Act::Click, "");
    EXPECT_EQ(Page()->m_Selection.GetKeepAspectRatio(), !keep);
    Use(QV_PROPERTIES_POSITION_AND_SIZE, "cRat", Act::Click, "");
    EXPECT_EQ(Page()->m_Selection.GetKeepAspectRatio(), keep);
    EXPECT_EQ(UndoCursor(), beforeAlignTo);
    for (const EditRow& row : kPosSizeRows)
        RunEditRow(QV_PROPERTIES_POSITION_AND_SIZE, row, shape);
    for (const EditRow& row : kAppearanceRows)
        RunEditRow(QV_PROPERTIES_APPEARANCE, row, shape);
    for (const EditRow& row : kStyleRows)
        RunEditRow(QV_PROPERTIES_STYLE, row, shape);

    // Left justification when it already is: no step; with nothing selected a size is
    // kept for the next text and is no step either.
    SelectOnly(text);
    Use(QV_PROPERTIES_TEXT, "bJsl", Act::Click, "");
    const int64_t afterLeft = UndoCursor();
    EXPECT_EQ(FirstText(Page())->m_Justification, 0);
    Use(QV_PROPERTIES_TEXT, "bJsl", Act::Click, "");
    EXPECT_EQ(UndoCursor(), afterLeft) << "left again changes nothing";
    Page()->m_Selection.Clear();
    m_pWorkspace->OnSelectionChanged(&Page()->m_Selection, false);
    Use(QV_PROPERTIES_TEXT, "eTsz", Act::Type, "0.6");
    EXPECT_EQ(UndoCursor(), afterLeft);
    SelectOnly(text);
    Use(QV_PROPERTIES_TEXT, "bJsr", Act::Click, "");

    // A picture of the window with the sections as the edits left them.
    m_pWindow->grab().save(QString::fromStdString(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "side_bar_table.png").string()));
    const std::string project = dir.File("side bar");
    m_Panels.Queue({project});
    Send("svas");
    ASSERT_TRUE(std::filesystem::exists(project + ".vesk5"));
    RestartRunningApp();
    while (m_pWorkspace->GetCurrentData())
        Send("clos");
    m_Panels.Queue({project + ".vesk5"});
    Send("open");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() != nullptr && FirstText(Page()) != nullptr; }, 10000));
    ExpectLastOfEachKept(kTextRows);
    ExpectLastOfEachKept(kAppearanceRows);
    ExpectLastOfEachKept(kStyleRows);
    // Turned twice, the box has its typed size again.
    EXPECT_NEAR(Width(Page()), 2, 1e-4);
    EXPECT_NEAR(Height(Page()), 1.5, 1e-4);
    ExpectNoMessages();
}

// The layers section's buttons on the page's objects: a folder added and the selected
// object deleted, one step each, and the saved project holds what they left.
TEST_F(MainWindowSideBarTable, LayerButtonsAreOneStepEachAndTheSavedProjectHoldsTheirResult)
{
    mivora_test::TempDir dir;
    StartWithTextAndRectangle();
    auto* second = new CQV_MivoObjectShape();
    second->m_PathList.AddRect(CQV_Rect<double>(384, 384, 480, 480));
    second->RecomputeBounds();
    Page()->AddObject(second, 0, nullptr);
    ASSERT_EQ(RootCount(Page()), 3);
    for (const EditRow& row : kLayersRows)
        RunEditRow(QV_PROPERTIES_LAYERS, row, second);
    const std::string project = dir.File("layers");
    m_Panels.Queue({project});
    Send("svas");
    ASSERT_TRUE(std::filesystem::exists(project + ".vesk5"));
    Send("clos");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
    m_Panels.Queue({project + ".vesk5"});
    Send("open");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return Page() != nullptr; }, 10000));
    EXPECT_EQ(RootCount(Page()), 3) << "the folder stays and the deleted object is gone";
    ExpectNoMessages();
}

TEST_F(MainWindowSideBarTable, DisplayOptionsChangeTheMatAreNoStepsAndComeBackFromThePreferences)
{
    StartWithTextAndRectangle();
    SelectOnly(FirstShape(Page()));
    const int64_t steps = UndoCursor();
    // The grid's distance and divisions are typed while the grid shows.
    for (const OptionRow& row : kDocumentRows) {
        SCOPED_TRACE(row.name);
        const QImage before = MatPicture();
        if (row.tag == std::string("cGrd")) {
            ASSERT_TRUE(Mivo_GetAppSettings().m_bShowGrid);
        }
        Use(QV_PROPERTIES_DOCUMENT, row.tag, row.act, row.typed);
        EXPECT_NEAR(row.read(Mivo_GetAppSettings()), row.expected, 1e-6);
        EXPECT_EQ(UndoCursor(), steps) << "display options are no undo steps";
        if (row.bMatChanges)
            EXPECT_NE(MatPicture(), before) << "the mat shows the change";
    }
    RestartRunningApp();
    Send("new ");
    for (const OptionRow& row : kDocumentRows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.read(Mivo_GetAppSettings()), row.restarted, 1e-6) << "from the preferences or the start";
        QWidget* w = Control(QV_PROPERTIES_DOCUMENT, row.tag);
        ASSERT_NE(w, nullptr);
        if (auto* check = qobject_cast<QAbstractButton*>(w))
            EXPECT_EQ(check->isChecked(), row.restarted != 0) << "the section shows it";
    }
    ExpectNoMessages();
}

// Registration marks stand around the design: a move through the menu, its Undo and its
// Redo show them where a whole drawing of the mat puts them, and turned off none is left.
TEST_F(MainWindowSideBarTable, RegistrationMarksFollowAMoveItsUndoAndItsRedo)
{
    StartWithTextAndRectangle();
    SelectOnly(FirstShape(Page()));
    const QImage plain = ShownMat();
    Use(QV_PROPERTIES_DOCUMENT, "cSrm", Act::Click, "");
    ASSERT_TRUE(Mivo_GetAppSettings().m_bShowMatRegMarks);
    const QImage marked = ShownMat();
    ASSERT_NE(marked, plain) << "the marks show";
    ASSERT_EQ(marked, MatPicture()) << "as a whole drawing shows them";
    // Each moves the rectangle, and the box of the design with it.
    const char* const moves[] = {"mOlR", "mOlB", "mOlL"};
    std::vector<QImage> after;
    Send("mOlP");
    for (const char* move : moves) {
        SCOPED_TRACE(move);
        Send(move);
        after.push_back(ShownMat());
        EXPECT_NE(after.back(), marked);
        EXPECT_EQ(after.back(), MatPicture()) << "the marks moved with the design";
    }
    for (size_t i = std::size(moves); i-- > 0;) {
        SCOPED_TRACE(moves[i]);
        Send("undV");
        EXPECT_EQ(ShownMat(), i > 0 ? after[i - 1] : marked) << "Undo puts the marks back";
    }
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(moves[i]);
        Send("redV");
        EXPECT_EQ(ShownMat(), after[i]) << "Redo moves them again";
    }
    for (size_t i = 0; i < std::size(moves); ++i)
        Send("undV");
    Use(QV_PROPERTIES_DOCUMENT, "cSrm", Act::Click, "");
    const QImage off = ShownMat();
    EXPECT_EQ(off, MatPicture()) << "no mark is left";
    SelectOnly(FirstShape(Page()));
    EXPECT_EQ(ShownMat(), plain);
    ExpectNoMessages();
}

}  // namespace main_window_side_bar_table
