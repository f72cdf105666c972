// Window > Project Information... in the running program over a two-page design
// (solid, gradient and unfilled shapes, a text in two fonts, rhinestone shapes of two
// colours and sizes): each counting tab shows, for each page and for all pages, the
// rows that python3's own XML reading of the saved project gives; a long accented
// note typed there survives OK, saving and opening the project again.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>

#include <cctype>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoRhinestoneStoneList.h"
#include "app/ui/Mivo_RhinestoneFolder.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_project_info {

// The same string names the step in RunWindow and is the name VisibleWindowNamed looks for, so the
// two cannot drift apart.
constexpr const char* kWindow = "CQVNS_MivoProjectInfoWindowController";

// Two red shapes, a green one, a gradient-filled one and an unfilled one.
constexpr const char* kPageOneSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8in" height="6in" viewBox="0 0 768 576">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient></defs>
  <rect x="300" y="20" width="40" height="40" fill="#FF0000"/>
  <rect x="360" y="20" width="40" height="40" fill="#FF0000"/>
  <rect x="420" y="20" width="40" height="40" fill="#00FF00"/>
  <rect x="480" y="20" width="40" height="40" fill="url(#g)"/>
  <rect x="540" y="20" width="40" height="40" fill="none" stroke="#000"/>
</svg>
)svg";

// A red shape and two blue ones, all to carry stones.
constexpr const char* kPageTwoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8in" height="6in" viewBox="0 0 768 576">
  <rect x="96" y="96" width="96" height="96" fill="#FF0000"/>
  <rect x="240" y="96" width="96" height="96" fill="#0000FF"/>
  <rect x="384" y="96" width="144" height="96" fill="#0000FF"/>
</svg>
)svg";

// Counts the saved project's leaves per page: solid fills by colour, glyphs by font
// name, rhinestone shapes by colour and stone size. Every line: page (0 all pages),
// kind, key, count.
constexpr const char* kCountScript = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
pages = root.iter('page')
out = []
total = {}
def objects(e):
    # A folder lists its children in an "objects" element, a text its glyphs
    # directly; other elements with a fill (a glyph's highlight box) are companions.
    inner = e.find('objects')
    kids = [c for c in inner if 'fill_type' in c.attrib] if inner is not None else []
    return kids + [c for c in e if c.tag == 'glyph']
def walk(e, counts):
    kids = objects(e)
    if kids:
        for k in kids:
            walk(k, counts)
        return
    colour = int(e.get('fill_color', '0')) & 0xFFFFFF
    key = '%02X %02X %02X' % (colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)
    counts['objects'] = counts.get('objects', 0) + 1
    if e.get('fill_type') == 'color':
        counts[('colors', key)] = counts.get(('colors', key), 0) + 1
    if e.tag == 'glyph':
        font = e.find('font')
        name = font.get('name') if font is not None else ''
        counts[('fonts', name)] = counts.get(('fonts', name), 0) + 1
    stone = e.find('rhinestone')
    if stone is not None:
        k = ('stones', key + ' | %.2f mm' % float(stone.get('sizemm')))
        counts[k] = counts.get(k, 0) + 1
for n, page in enumerate(root.iter('page'), 1):
    counts = {}
    for top in page.find('objects'):
        if 'fill_type' in top.attrib:
            walk(top, counts)
    for k, v in counts.items():
        total[k] = total.get(k, 0) + v
        if k == 'objects':
            out.append('%d\tobjects\t-\t%d' % (n, v))
        else:
            out.append('%d\t%s\t%s\t%d' % (n, k[0], k[1], v))
for k, v in total.items():
    if k == 'objects':
        out.append('0\tobjects\t-\t%d' % v)
    else:
        out.append('0\t%s\t%s\t%d' % (k[0], k[1], v))
print('\n'.join(sorted(out)))
)";

// What one tab shows for one entry of its page list: "key | ... -> last cell" per row,
// and the total.
struct Shown {
    // One string per row in the order the list shows them, such as "FF 00 00 | 2.00 mm -> 12";
    // callers that don't care about the order sort a copy.
    std::vector<std::string> rows;
    // The label's text as shown. It stays empty when the tab's widgets were not found, which
    // differs from the "0" of a tab that lists nothing.
    std::string total;
};

using TabCounts = std::map<std::string, std::map<int, Shown>>;  // tab -> page entry

// Reads the display role, so a number arrives as the text a user would see and can be compared as
// a string.
std::string Cell(QAbstractItemModel* model, int row, int column)
{
    return model->data(model->index(row, column)).toString().toStdString();
}

// A missing list, model or label gives an empty Shown instead of a crash. The empty total then
// fails the comparison in the test, because an empty tab must still show a number.
Shown ReadList(QWidget* pane)
{
    Shown shown;
    auto* tree = pane->findChild<QTreeView*>("lvSz");
    auto* total = pane->findChild<QLabel*>("sCnt");
    if (!tree || !tree->model() || !total)
        return shown;
    QAbstractItemModel* model = tree->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        std::string key;
        // Stops one column early, since the last column is the count and goes behind the arrow.
        // Two columns give "name -> 2", three give "colour | size -> 12".
        for (int c = 0; c + 1 < model->columnCount(); ++c)
            key += (c ? " | " : "") + Cell(model, r, c);
        shown.rows.push_back(key + " -> " + Cell(model, r, model->columnCount() - 1));
    }
    shown.total = total->text().toStdString();
    return shown;
}

// Every counting tab, for every entry of its page list.
TabCounts ReadTabs(QWidget* window)
{
    TabCounts counts;
    for (const char* tab : {"Colors", "Fonts", "Rhinestones"}) {
        const std::string name = std::string("CQVNS_MivoProjectInfo") + tab + "ViewController";
        auto* pane = window->findChild<QWidget*>(QString::fromStdString(name));
        auto* pages = pane ? pane->findChild<QComboBox*>("mPag") : nullptr;
        // A tab that is not found gets no entry. The tests read the map with [], which then yields
        // an empty Shown whose total matches no number.
        if (!pages)
            continue;
        // Entry 0 stands for all pages and entry n for page n, the same numbering the python
        // script writes in its first column.
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Qt sends activated() only when a user picks an entry, not on setCurrentIndex(), so
            // it is sent by hand here before the list is read.
            emit pages->activated(i);
            counts[tab][i] = ReadList(pane);
        }
    }
    return counts;
}

// Helpers that build a design, read it back through the window and count it in the saved file.
// They work on Page() and Document(), so a test must start the program and send "new " first. A
// fatal assertion inside a void helper leaves that helper only, not the test that called it.
class MainWindowProjectInfo : public mivora_test::MainWindowDesignTest {
protected:
    // Imports the SVG text into the current page through the scripted file panel and returns the
    // path of the file written for it.
    std::string Import(const char* name, const char* svg)
    {
        const std::string file = m_Files.Write(name, svg);
        // The answer has to be queued before the command is sent, because the command opens the
        // panel that takes it.
        m_Panels.Queue({file});
        // The wait below takes a non-empty selection as the sign that the import is done; a
        // selection left from before would end it at once.
        Page()->m_Selection.Clear();
        Send("mImp");
        EXPECT_TRUE(PumpUntil([&] { return Page()->m_Selection.GetCount() > 0; }, 5000));
        return file;
    }
    // "Hey" typed with the text tool; its last glyph then set in a second installed font.
    void TypeTextInTwoFonts()
    {
        auto* mat = static_cast<QWidget*>(m_pWorkspace->GetMat()->GetViewBridge()->GetNativeView());
        ASSERT_NE(mat, nullptr);
        m_pWorkspace->SetTool(CQV_MivoToolData::Text);
        double vx = 0, vy = 0;
        // The click point is given in document coordinates and converted, so it does not depend on
        // how the view is scrolled or zoomed.
        m_pWorkspace->GetMat()->DocumentToView(&vx, &vy, 1, 4);
        const QPointF at(vx, vy);
        // A click is a press followed by a release. The buttons argument holds the state after the
        // event: left still down for the press, none for the release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, mat->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(mat, &event);
            QCoreApplication::processEvents();
        }
        // The std::string matters: looping over the bare literal would also visit its closing zero
        // and send a fourth key.
        for (char c : std::string("Hey"))
            m_pWorkspace->GetMat()->DispatchKeyDown(static_cast<unsigned char>(c), 0);
        m_pWorkspace->SetTool(CQV_MivoToolData::Arrow);
        CQV_MivoObjectGroupText* text = nullptr;
        // There is no break, so the last text directly under the root wins, which is the newest
        // one if new objects are appended.
        for (CQV_MivoObject* o : Page()->m_pRoot->m_Children)
            if (o->m_Type == kMivoTypeText)
                text = static_cast<CQV_MivoObjectGroupText*>(o);
        ASSERT_NE(text, nullptr) << Design();
        // One glyph per typed letter. This also guards GetGlyph(2) below.
        ASSERT_EQ(text->m_Children.size(), 3u);
        CQV_MivoObjectGlyph* last = text->GetGlyph(2);
        const std::string first = text->GetGlyph(0)->Font().m_Name.GetString();
        const CQV_MivoFontList* fonts = Mivo_GetCurrentFontList();
        ASSERT_NE(fonts, nullptr);
        const CQV_MivoFontRef* other = nullptr;
        // Takes the last system font whose name differs from the first glyph's. With the same list
        // and the same first font the pick is the same on each call, which the fonts test relies
        // on for its second page. The name is checked for null before it is compared, since
        // comparing a std::string with a null pointer is undefined.
        for (const CQV_MivoFontRef* f : fonts->m_AllFonts)
            if (f->m_Name.GetString() && first != f->m_Name.GetString() && f->m_Source == CQV_MivoFontRef::kSourceSystem)
                other = f;
        ASSERT_NE(other, nullptr) << "a second installed font";
        // Only the "y" changes, so the text counts two glyphs in the first font and one in the
        // other.
        last->EditFont().Assign(*other);
    }
    // Stones on the page's three shapes: red 2 mm, blue 2 mm and blue 3 mm.
    void AddStones()
    {
        CQV_MivoRhinestoneStoneList* list = Mivo_GetStoneList(nullptr);
        if (!list)
            list = Mivo_CreateStoneList(nullptr);
        // The stones are loaded only into an empty list, so a second call does not load the folder
        // again.
        if (list->GetCount() == 0) {
            CQV_Path folder;
            folder.SetPath(MivoraTestPath("resources/Rhinestones"));
            Mivo_LoadRhinestoneFolder(*list, folder);
        }
        ASSERT_GT(list->GetCount(), 0);
        std::vector<CQV_MivoObject*> leaves;
        // A std::function held by name, because the lambda has to call itself. An object without
        // children counts as a leaf, so groups are passed through and only their contents
        // collected.
        std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
            if (o->m_Children.empty())
                leaves.push_back(o);
            for (CQV_MivoObject* c : o->m_Children)
                walk(c);
        };
        walk(Page()->m_pRoot);
        // The sizes below are matched to the leaves by index, so the page must hold these three
        // shapes and nothing else. An empty page would give one leaf, the root itself.
        ASSERT_EQ(leaves.size(), 3u) << Design();
        // With the shapes in file order this gives three different pairs: red at 2 mm, blue at 2
        // mm and blue at 3 mm. Blue in two sizes shows that rows are split by size as well as by
        // colour.
        const double sizes[] = {2.0, 2.0, 3.0};
        for (size_t i = 0; i < leaves.size(); ++i) {
            CQV_MivoRhinestoneSettings s;
            s.m_Size = sizes[i];
            s.m_Spacing = 1.0;
            s.m_pStone = list->GetAt(0);
            ASSERT_TRUE(leaves[i]->SetRhinestone(&s, true));
        }
    }
    // File > Save As... under that name in the test's folder; the file written.
    std::string SaveAs(const char* name)
    {
        // The name is queued without an extension, and the file is then expected with ".vesk5"
        // added. It is looked for right after Send returns, with no wait.
        const std::string project = m_Files.File(name);
        m_Panels.Queue({project});
        Send("svas");
        const std::string file = project + ".vesk5";
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        return file;
    }
    // The saved project counted by python3.
    std::map<std::string, std::string> CountFile(const std::string& file)
    {
        // Each line the script prints is split at its last tab: page 1, "objects", "-" and 8
        // becomes the key "1\tobjects\t-" with the value "8". The keys come out sorted, as in any
        // std::map.
        const std::string script = m_Files.Write("count.py", kCountScript);
        const std::string command = "python3 " + script + " " + file;
        std::map<std::string, std::string> lines;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return lines;
        char buffer[1024];
        while (fgets(buffer, sizeof buffer, pipe)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            const size_t last = line.rfind('\t');
            lines[line.substr(0, last)] = line.substr(last + 1);
        }
        // pclose gives the script's exit status, so a python error or a project that does not
        // parse fails here and not only as missing counts.
        EXPECT_EQ(pclose(pipe), 0) << command;
        return lines;
    }
    // Opens the window; act runs in it.
    bool RunWindow(const std::function<void(QWidget*)>& act)
    {
        WindowSteps steps;
        // act returns void because fatal assertions need that. One that fails inside it ends act
        // alone, so the window's closing click after it is not reached.
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, act);
        return PickAndAnswer("mWNt", steps);
    }
    // Saves a picture such as project_info_0.png into the folder named by MIVORA_TEST_SHOTS, or
    // the working directory when it is unset. The folder must exist, since a failed save fails the
    // test.
    static void Shot(QWidget* w, const std::string& name)
    {
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        EXPECT_TRUE(w->grab().toImage().save(
            QString::fromStdString(std::string(folder ? folder : ".") + "/project_info_" + name + ".png")));
    }

    // Holds the SVG files, the script and the saved projects. Each test gets its own fixture and
    // so its own folder.
    mivora_test::TempDir m_Files;
};

// The accented note: 2,000 characters, most of them two bytes in UTF-8.
std::string LongNote()
{
    const std::string piece = "Ça déjà vu, señor — naïve Ünïcödé! ";
    std::string note;
    // QString::size() counts UTF-16 units, not bytes. The piece has 35, so 58 copies reach 2030
    // and the cut below trims them to 2000.
    while (QString::fromStdString(note).size() < 2000)
        note += piece;
    // Cut as a QString, because cutting the UTF-8 string could split a two-byte or three-byte
    // character.
    return QString::fromStdString(note).left(2000).toStdString();
}

// The rows are read from the window, compared with the counts python3 takes from the saved file,
// then read again after closing and reopening that file. The note goes the same way: typed,
// accepted with OK, saved and opened.
TEST_F(MainWindowProjectInfo, CountsEqualTheSavedFileAndALongNoteSurvivesOkSaveAndOpen)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    // Command codes are four characters long, so "new" carries a trailing space.
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    Import("one.svg", kPageOneSvg);
    TypeTextInTwoFonts();
    // Accepting the page window as it opens adds the second page. What follows relies on that page
    // being current, since Import and AddStones work on Page().
    WindowSteps page;
    page.Add("CQVNS_MivoPageWindowController", [] { return VisibleWindowNamed("CQVNS_MivoPageWindowController"); },
             [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    ASSERT_TRUE(PickAndAnswer("mPgn", page));
    ASSERT_EQ(Document()->GetPageCount(), 2);
    Import("two.svg", kPageTwoSvg);
    AddStones();

    const std::string note = LongNote();
    ASSERT_EQ(QString::fromStdString(note).size(), 2000);
    // More bytes than characters, so a limit of 2000 counted in bytes would show up as a shortened
    // note.
    ASSERT_GT(note.size(), 2000u);
    // Declared outside the window step so that what act reads can still be checked once the window
    // has closed.
    std::string title;
    std::vector<std::string> tabs;
    TabCounts shown;
    ASSERT_TRUE(RunWindow([&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* tab = w->findChild<QTabWidget*>("tbPr");
        ASSERT_NE(tab, nullptr);
        for (int i = 0; i < tab->count(); ++i)
            tabs.push_back(tab->tabText(i).toStdString());
        // Read before anything is typed and before OK, while the window still shows the design's
        // own counts.
        shown = ReadTabs(w);
        w->findChild<QLineEdit*>("eWeb")->setText("https://example.org/ü");
        w->findChild<QLineEdit*>("eAut")->setText("Zoë");
        w->findChild<QPlainTextEdit*>("eNot")->setPlainText(QString::fromStdString(note));
        for (int i = 0; i < tab->count(); ++i) {
            tab->setCurrentIndex(i);
            Shot(w, std::to_string(i));
        }
        // This comes last in act, as it closes the window whose widgets the lines above use.
        mivora_test::ClickShown(w, "bOk");
    }));
    EXPECT_EQ(title, "Project Information");
    EXPECT_EQ(tabs, (std::vector<std::string>{"Notes", "Colors", "Fonts", "Rhinestones"}));
    EXPECT_EQ(std::string(Document()->m_ProjectInfo.m_Notes.GetString()), note) << "the note kept whole";
    EXPECT_EQ(std::string(Document()->m_ProjectInfo.m_Author.GetString()), "Zoë");

    const std::string file = SaveAs("counted");
    const std::map<std::string, std::string> counted = CountFile(file);
    // Without any lines from the script the loops below would have nothing to compare with.
    ASSERT_FALSE(counted.empty());

    // The file's counts, row for row, in each tab for page 1, page 2 and all pages.
    const struct {
        const char* tab;
        // The word the script writes in its second column for this tab.
        const char* kind;
    } kinds[] = {{"Colors", "colors"}, {"Fonts", "fonts"}, {"Rhinestones", "stones"}};
    for (const auto& k : kinds)
        for (int entry : {0, 1, 2}) {
            std::vector<std::string> want;
            // The closing tab is part of the prefix, so what remains of a matching key is the bare
            // row key, such as "FF 00 00".
            const std::string prefix = std::to_string(entry) + "\t" + k.kind + "\t";
            for (const auto& [key, count] : counted)
                if (key.rfind(prefix, 0) == 0) {
                    want.push_back(key.substr(prefix.size()));
                    // The script counts the shapes that carry stones while the tab counts the
                    // stones themselves, so for stones only the colour and size are compared.
                    if (std::string(k.kind) != "stones")
                        want.back() += " -> " + count;
                }
            std::vector<std::string> got = shown[k.tab][entry].rows;
            if (std::string(k.kind) == "stones")
                for (std::string& row : got)  // stones are placed by the program: their number is checked below
                    row = row.substr(0, row.rfind(" -> "));
            // The wanted rows come out of the map in key order, so the shown ones are sorted to
            // match; the tab's own order is not tested here.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << k.tab << " entry " << entry;
            // For colours and fonts the total is the number of different rows, not of objects: two
            // red shapes add one to it.
            if (std::string(k.kind) != "stones")
                EXPECT_EQ(shown[k.tab][entry].total, std::to_string(want.size())) << k.tab << " entry " << entry;
        }
    // The objects the file holds are the objects counted: page 1 five shapes and three
    // glyphs, page 2 three shapes.
    EXPECT_EQ(counted.at("1\tobjects\t-"), "8");
    EXPECT_EQ(counted.at("2\tobjects\t-"), "3");
    EXPECT_EQ(counted.at("0\tobjects\t-"), "11");
    // Stones: one row per colour and size, the first colour's sizes first; the total
    // is the sum of the rows, every shape carries some.
    int64_t sum = 0;
    for (const std::string& row : shown["Rhinestones"][0].rows) {
        // Skips the four characters of " -> ", so "FF 00 00 | 2.00 mm -> 25" gives 25. Text that
        // is no number gives 0 and fails the next check.
        const int64_t stones = std::atoll(row.substr(row.rfind(" -> ") + 4).c_str());
        EXPECT_GT(stones, 0) << row;
        sum += stones;
    }
    EXPECT_EQ(shown["Rhinestones"][0].total, std::to_string(sum));
    // Only page 2 has stones, so its list and the list for all pages must agree, row order
    // included.
    EXPECT_EQ(shown["Rhinestones"][0].rows, shown["Rhinestones"][2].rows);
    EXPECT_EQ(shown["Fonts"][1].rows.size(), 2u);
    EXPECT_EQ(shown["Rhinestones"][2].rows.size(), 3u);
    EXPECT_TRUE(shown["Rhinestones"][1].rows.empty());
    // A page without stones must still show a zero, not an empty label.
    EXPECT_EQ(shown["Rhinestones"][1].total, "0");

    // Closed and opened again: the same note, the same rows with the same stone numbers.
    Send("clos");
    // The old project has to be gone before "open" is sent, or the later wait for a page would be
    // met by the old one.
    ASSERT_TRUE(PumpUntil([&] { return m_pWorkspace->GetCurrentData() == nullptr; }, 5000));
    EXPECT_FALSE(Offered("mWNt")) << "no document, no project information";
    m_Panels.Queue({file});
    Send("open");
    ASSERT_TRUE(PumpUntil([&] { return Page() != nullptr; }, 5000));
    EXPECT_TRUE(m_pWorkspace->GetPropSideBar() != nullptr);
    std::string reopenedNote;
    TabCounts again;
    ASSERT_TRUE(RunWindow([&](QWidget* w) {
        reopenedNote = w->findChild<QPlainTextEdit*>("eNot")->toPlainText().toStdString();
        again = ReadTabs(w);
        // Cancel, as this visit only reads what the reopened file holds.
        mivora_test::ClickShown(w, "bCancel");
    }));
    EXPECT_EQ(reopenedNote, note);
    EXPECT_EQ(std::string(Document()->m_ProjectInfo.m_Website.GetString()), "https://example.org/ü");
    for (const char* tab : {"Colors", "Fonts", "Rhinestones"})
        for (int entry : {0, 1, 2}) {
            // Compared unsorted, so the reopened project must also list its rows in the same
            // order.
            EXPECT_EQ(again[tab][entry].rows, shown[tab][entry].rows) << tab << " entry " << entry;
            EXPECT_EQ(again[tab][entry].total, shown[tab][entry].total) << tab << " entry " << entry;
        }
    ExpectNoMessages();
}

// Letters swapped between upper and lower case: the same font name in another case.
std::string OtherCase(const std::string& name)
{
    std::string out = name;
    // "Arial" becomes "aRIAL"; digits and spaces stay as they are. The casts to unsigned char are
    // needed because isupper and its kin are undefined for negative values, which char can hold
    // for non-ASCII bytes.
    for (char& c : out)
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                         : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Texts on two pages in three fonts, one of them another's name in another case: the
// Fonts tab lists each name apart with its glyphs on each page and on all pages, as
// python3 counts them in the saved project.
TEST_F(MainWindowProjectInfo, FontsTabCountsGlyphsPerNameAcrossPagesWithCaseKeptApart)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    Send("new ");
    ASSERT_NE(Page(), nullptr);
    TypeTextInTwoFonts();
    // The text is the only object on the page, so it is the root's last child. Glyph 0 carries the
    // font it was typed in, glyph 2 the one set afterwards.
    const std::string first = static_cast<CQV_MivoObjectGroupText*>(Page()->m_pRoot->m_Children.back())
                                  ->GetGlyph(0)->Font().m_Name.GetString();
    const std::string second = static_cast<CQV_MivoObjectGroupText*>(Page()->m_pRoot->m_Children.back())
                                   ->GetGlyph(2)->Font().m_Name.GetString();
    WindowSteps page;
    page.Add("CQVNS_MivoPageWindowController", [] { return VisibleWindowNamed("CQVNS_MivoPageWindowController"); },
             [](QWidget* w) { mivora_test::ClickShown(w, "bOk"); });
    ASSERT_TRUE(PickAndAnswer("mPgn", page));
    ASSERT_EQ(Document()->GetPageCount(), 2);
    TypeTextInTwoFonts();
    auto* text = static_cast<CQV_MivoObjectGroupText*>(Page()->m_pRoot->m_Children.back());
    // The expected counts below hold only if both pages use the same two fonts, so this is checked
    // before any glyph is changed.
    ASSERT_EQ(std::string(text->GetGlyph(1)->Font().m_Name.GetString()), first);
    ASSERT_EQ(std::string(text->GetGlyph(2)->Font().m_Name.GetString()), second);
    const std::string third = OtherCase(first);
    // A name without letters would come back unchanged and leave only two names to tell apart.
    ASSERT_NE(third, first);
    // Only the name of the "H" is replaced, directly in the document; its "e" keeps the first
    // font.
    text->GetGlyph(0)->EditFont().SetName(CQV_String(third.c_str()));

    TabCounts shown;
    ASSERT_TRUE(RunWindow([&](QWidget* w) {
        auto* tab = w->findChild<QTabWidget*>("tbPr");
        ASSERT_NE(tab, nullptr);
        shown = ReadTabs(w);
        for (int i = 0; i < tab->count(); ++i)
            if (tab->tabText(i) == "Fonts") {
                tab->setCurrentIndex(i);
                Shot(w, "fonts_three");
            }
        mivora_test::ClickShown(w, "bCancel");
    }));
    // Page 1: "He" in the first font, "y" in the second; page 2 the same, its "H" in
    // the first font's name in another case.
    auto rows = [](std::vector<std::pair<std::string, int>> named) {
        std::vector<std::string> out;
        // Builds the same "name -> count" text as ReadList, so both sides can be compared as plain
        // strings.
        for (const auto& [name, count] : named)
            out.push_back(name + " -> " + std::to_string(count));
        std::sort(out.begin(), out.end());
        return out;
    };
    // Copies, so that sorting them leaves the rows in shown as the tab listed them.
    std::vector<std::string> all = shown["Fonts"][0].rows, one = shown["Fonts"][1].rows, two = shown["Fonts"][2].rows;
    for (auto* list : {&all, &one, &two})
        std::sort(list->begin(), list->end());
    EXPECT_EQ(one, rows({{first, 2}, {second, 1}}));
    EXPECT_EQ(two, rows({{first, 1}, {second, 1}, {third, 1}}));
    // The sums over both pages: 2 + 1 for the first font, 1 + 1 for the second and 0 + 1 for the
    // name in the other case.
    EXPECT_EQ(all, rows({{first, 3}, {second, 2}, {third, 1}}));
    // Three names, not the six glyphs. Folding the case would give 2.
    EXPECT_EQ(shown["Fonts"][0].total, "3");

    // The font name was changed in the document itself, so the saved file has it although the
    // window was closed with Cancel.
    const std::map<std::string, std::string> counted = CountFile(SaveAs("fonts"));
    for (int entry : {0, 1, 2}) {
        std::vector<std::string> want;
        const std::string prefix = std::to_string(entry) + "\tfonts\t";
        for (const auto& [key, count] : counted)
            if (key.rfind(prefix, 0) == 0)
                want.push_back(key.substr(prefix.size()) + " -> " + count);
        std::vector<std::string> got = shown["Fonts"][entry].rows;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << "entry " << entry;
    }
    ExpectNoMessages();
}

// Cancel leaves the notes as they were; OK with only a website typed makes the side
// bar's Document icon show that the project has notes.
TEST_F(MainWindowProjectInfo, CancelKeepsTheNotesAndAWebsiteAloneShowsTheNotesIcon)
{
    StartRunningApp();
    Send("new ");
    ASSERT_NE(Document(), nullptr);
    // A lambda, so that each check asks the side bar again for its present icon and not one read
    // earlier.
    auto icon = [&] { return m_pWorkspace->GetPropSideBar()->GetEntry(kMivoPropEntryDocument)->GetIconIndex(); };
    EXPECT_EQ(icon(), 0);
    // Set in the document and not through the window, so the window has to show a value it did not
    // type itself.
    Document()->m_ProjectInfo.SetEmail(CQV_String("kept@example.org"));
    ASSERT_TRUE(RunWindow([&](QWidget* w) {
        auto* email = w->findChild<QLineEdit*>("eEml");
        ASSERT_NE(email, nullptr);
        EXPECT_EQ(email->text().toStdString(), "kept@example.org");
        email->setText("changed@example.org");
        mivora_test::ClickShown(w, "bCancel");
    }));
    // The window's edit must not reach the document before OK.
    EXPECT_EQ(std::string(Document()->m_ProjectInfo.m_Email.GetString()), "kept@example.org");

    ASSERT_TRUE(RunWindow([&](QWidget* w) {
        w->findChild<QLineEdit*>("eEml")->setText("");
        mivora_test::ClickShown(w, "bOk");
    }));
    // With the one filled field emptied through OK, the project counts as having no notes again.
    // This is the starting point for the website check that follows.
    EXPECT_FALSE(Document()->m_ProjectInfo.HasNotes());
    EXPECT_EQ(icon(), 0);
    ASSERT_TRUE(RunWindow([&](QWidget* w) {
        w->findChild<QLineEdit*>("eWeb")->setText("https://example.org");
        mivora_test::ClickShown(w, "bOk");
    }));
    EXPECT_TRUE(Document()->m_ProjectInfo.HasNotes());
    // The icon goes from 0 to 1 with the website as the only field filled in.
    EXPECT_EQ(icon(), 1);
    ExpectNoMessages();
}

}  // namespace main_window_project_info
