/*
 * Drives the tags dialogs through their widgets and checks what comes back: the modal code, the
 * message boxes shown, the values in the entry and, for an SVG entry, the file and its index row.
 * A test fills an entry and hands its steps to RunTagsDialog, which queues them on the event loop
 * and then blocks in DoModal. The steps find widgets by object name, type, choose and click, and
 * copy what they see into the test's locals. Expectations on those locals and on the entry come
 * after the dialog has closed, while the fixture keeps the boxes' texts.
 */
#include "app/library/CQV_MivoMyLibraryTagsDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabase.h"
#include "app/library/CQV_MivoFileEntrySvg.h"
#include "tests/app/library/LibraryDataTest_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/WithoutWriteOverride.h"
#include "tests/support/ui/ScriptedMessageBoxes.h"
#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

using TagsStep = std::function<void(QWidget*)>;

// The view side of the dialog: the library index to update.
struct TagsTestView : CQV_MivoTagsDialogView {
    // Stays null unless a test sets it. The index belongs to the test and has to outlive the
    // dialog run.
    CQV_MivoFileEntryDatabase* pIndex = nullptr;
    CQV_MivoFileEntryDatabase* GetTagsFileIndex() override { return pIndex; }
};

std::string TagsText(QWidget* w, const char* name)
{
    auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr;
    return e ? e->text().toStdString() : std::string("<none>");
}

void TagsType(QWidget* w, const char* name, const std::string& text)
{
    if (auto* e = w ? w->findChild<QLineEdit*>(name) : nullptr)
        e->setText(QString::fromStdString(text));
}

// The index is the row in the category list. Row 0 is the placeholder, so a real category starts
// at 1.
void TagsChoose(QWidget* w, int index)
{
    if (auto* c = w ? w->findChild<QComboBox*>("mCat") : nullptr)
        c->setCurrentIndex(index);
}

void TagsClick(QWidget* w, const char* name)
{
    if (auto* b = w ? w->findChild<QPushButton*>(name) : nullptr)
        b->click();
}

// Qt reports a widget as disabled when one of its parents is, so disabling a whole group counts
// here too. A missing widget also gives false.
bool TagsEnabled(QWidget* w, const char* name)
{
    auto* child = w ? w->findChild<QWidget*>(name) : nullptr;
    return child && child->isEnabled();
}

// Saves a picture only when the environment names a folder. The result of the save is not checked,
// so pictures never decide whether a test passes.
void TagsShot(QWidget* w, const char* name)
{
    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    if (folder && w)
        w->grab().save(QString::fromStdString((std::filesystem::path(folder) / name).string()));
}

// State shared by RunTagsDialog and the queued timer calls. It is held by shared_ptr because a
// timer can still be pending when RunTagsDialog returns. A null dialog tells such a late call that
// the run is over.
struct TagsRun {
    CQV_MivoMyLibraryTagsDialog* dialog = nullptr;
    std::vector<TagsStep> steps;
};

// Runs step i and queues step i + 1. With one step, turn 0 runs it and turn 1 finds no step left:
// it cancels if the dialog is still visible and does nothing if the step closed it.
void TagsRunStep(const std::shared_ptr<TagsRun>& run, size_t i)
{
    if (!run->dialog)
        return;
    // Looked up anew on each turn, since the window may have gone since the last one. It can be
    // null, which is why the helpers above accept a null widget.
    QWidget* w = run->dialog->GetDialogImpl() ? run->dialog->GetDialogImpl()->GetWidget() : nullptr;
    if (i < run->steps.size()) {
        run->steps[i](w);
        // Queued rather than called directly, so the dialog handles the events of one step before
        // the next one looks at it. The copied pointer keeps the run alive until then.
        QTimer::singleShot(0, [run, i] { TagsRunStep(run, i + 1); });
    } else if (w && w->isVisible()) {
        // The cancel command. DoModal then returns the same code, which is how a test recognises
        // that OK was refused and the dialog stayed open.
        run->dialog->OnCommand(QV_FourCC("not!"), nullptr);
    }
}

// Runs the dialog modally, one step per turn; a dialog still open after the steps is
// cancelled so that no test hangs.
int64_t RunTagsDialog(CQV_MivoMyLibraryTagsDialog& dialog, std::vector<TagsStep> steps)
{
    QV_TestQtApp();
    auto run = std::make_shared<TagsRun>();
    run->dialog = &dialog;
    run->steps = std::move(steps);
    // Has to be queued before DoModal, which does not return until the dialog closes. The timer
    // fires once the dialog's own event loop is running.
    QTimer::singleShot(0, [run] { TagsRunStep(run, 0); });
    const int64_t code = dialog.DoModal(QV_GetAppInstance(), CQV_MivoMyLibraryTagsDialog::kControllerClass, nullptr,
                                        CQV_MivoMyLibraryTagsDialog::kDialogNumber, nullptr);
    // The dialog belongs to the caller and may be destroyed right after this returns. A step still
    // queued would otherwise reach it from a later event loop.
    run->dialog = nullptr;
    return code;
}

std::string TagsMessage(unsigned long id)
{
    // The text is copied into the returned std::string before the temporary CQV_String is
    // destroyed.
    return CQV_String(id).GetString();
}

// Values the dialog accepts as they stand for a pattern entry, so a test changes just the one it
// is about. The category has to be spelled as in the list: "Love" passes, "love" does not.
void TagsFillEntry(CQV_MivoFileEntry& entry, int32_t kind)
{
    entry.m_nKind = kind;
    entry.m_Name.SetString("heart");
    entry.m_Path = CQV_Path("/nowhere/heart.svg");
    entry.m_Title.SetString("Heart");
    entry.m_Artist.SetString("Ann");
    entry.m_Category.SetString("Love");
    entry.m_Description.SetString("A heart");
}

class TagsDialogTest : public mivora_test::LibraryDataTest {
protected:
    mivora_test::ScriptedMessageBoxes m_Boxes;
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& s : m_Boxes.GetShown())
            texts.push_back(s.text);
        return texts;
    }
};

// The category is matched with regard to letter case: "love" does not find "Love", so the list
// opens on row 0. OK is refused with message 3108, the dialog stays open, and the driver's next
// turn cancels it.
TEST_F(TagsDialogTest, CategoryNotInTheListOpensWithThePlaceholderAndIsRefused)
{
    CQV_MivoFileEntry entry;
    TagsFillEntry(entry, FILEENTRY_PATTERN);
    entry.m_Category.SetString("love");
    TagsTestView view;
    CQV_MivoMyLibraryTagsDialog dialog(&view, &entry);
    // Row 0 is the expected answer, so the start value must differ from it, or a missing list
    // would go unnoticed.
    int shownIndex = -1;
    const int64_t code = RunTagsDialog(dialog, {[&](QWidget* w) {
                                                    if (auto* c = w->findChild<QComboBox*>("mCat"))
                                                        shownIndex = c->currentIndex();
                                                    TagsClick(w, "bOk");
                                                }});
    EXPECT_EQ(shownIndex, 0);
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(Shown(), std::vector<std::string>{TagsMessage(3108)});
    EXPECT_EQ(m_Boxes.GetShown().at(0).title, TagsMessage(10001));
}

TEST_F(TagsDialogTest, TitlesAreLimitedToSixtyFourBytes)
{
    // "é" is two bytes: 31 of them and two letters make 64 bytes, one more letter 65.
    std::string e31;
    for (int i = 0; i < 31; ++i)
        e31 += "\xC3\xA9";
    const struct {
        const char* name;
        std::string title;
        bool taken;
    } cases[] = {{"64 bytes", e31 + "ab", true}, {"65 bytes", e31 + "abc", false}, {"empty", "", false}};
    for (const auto& c : cases) {
        CQV_MivoFileEntry entry;
        TagsFillEntry(entry, FILEENTRY_PATTERN);
        CQV_MivoMyLibraryTagsDialog dialog(nullptr, &entry);
        // The fixture's boxes serve all three cases, so the messages of the case before have to be
        // cleared.
        m_Boxes.ClearShown();
        const int64_t code = RunTagsDialog(dialog, {[&](QWidget* w) {
                                                        TagsType(w, "eTit", c.title);
                                                        TagsClick(w, "bOk");
                                                    }});
        if (c.taken) {
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << c.name;
            EXPECT_EQ(entry.m_Title.GetString(), c.title) << c.name;
            EXPECT_TRUE(Shown().empty()) << c.name;
        } else {
            // An empty title and one that is too long get the same message, and neither reaches
            // the entry.
            EXPECT_EQ(Shown(), std::vector<std::string>{TagsMessage(3111)}) << c.name;
            EXPECT_STREQ(entry.m_Title.GetString(), "Heart") << c.name;
        }
    }
}

TEST_F(TagsDialogTest, EmptyDescriptionIsRefusedOnlyByTheDesignDialog)
{
    for (int which = 0; which < 3; ++which) {
        CQV_MivoFileEntry entry;
        TagsFillEntry(entry, FILEENTRY_PATTERN);
        std::unique_ptr<CQV_MivoMyLibraryTagsDialog> dialog;
        if (which == 0)
            dialog = std::make_unique<CQV_MivoMyLibraryTagsDialog>(nullptr, &entry);
        else if (which == 1)
            dialog = std::make_unique<CQV_MivoMyCanvasTagsDialog>(nullptr, &entry);
        else
            dialog = std::make_unique<CQV_MivoMyPatternsTagsDialog>(nullptr, &entry);
        m_Boxes.ClearShown();
        std::string label;
        const int64_t code = RunTagsDialog(*dialog, {[&](QWidget* w) {
                                                         // Read through the Qt property, so the test need not
                                                         // know which class of widget the label is.
                                                         if (auto* l = w->findChild<QWidget*>("sSrc"))
                                                             label = l->property("text").toString().toStdString();
                                                         TagsType(w, "eDes", "");
                                                         TagsClick(w, "bOk");
                                                     }});
        if (which == 0) {
            EXPECT_EQ(Shown(), std::vector<std::string>{TagsMessage(3140)});
            EXPECT_EQ(label, "/nowhere/heart.svg");
        } else {
            EXPECT_EQ(code, int64_t(QV_FourCC("ok  "))) << which;
            EXPECT_TRUE(Shown().empty()) << which;
            // The emptied box is accepted but does not erase the description the entry had.
            EXPECT_STREQ(entry.m_Description.GetString(), "A heart") << which;
            EXPECT_EQ(label, "heart") << which;
        }
    }
}

// The boxes are read in order and empty ones are skipped: "", "rose", "", "tulip" give keywords 0
// and 1. The new set replaces the old one, so "old" is gone.
TEST_F(TagsDialogTest, KeywordsInBoxesTwoAndFourBecomeKeywordsOneAndTwo)
{
    CQV_MivoFileEntry entry;
    TagsFillEntry(entry, FILEENTRY_PATTERN);
    entry.AddKeyword(new CQV_String("old"));
    CQV_MivoMyLibraryTagsDialog dialog(nullptr, &entry);
    std::string shownFirst;
    const int64_t code = RunTagsDialog(dialog, {[&](QWidget* w) {
                                                    shownFirst = TagsText(w, "eKy1");
                                                    TagsType(w, "eKy1", "");
                                                    TagsType(w, "eKy2", "rose");
                                                    TagsType(w, "eKy4", "tulip");
                                                    TagsClick(w, "bOk");
                                                }});
    EXPECT_EQ(shownFirst, "old");
    ASSERT_EQ(code, int64_t(QV_FourCC("ok  ")));
    // Checked with ASSERT because the lines below index the keywords.
    ASSERT_EQ(entry.GetKeywordCount(), 2);
    EXPECT_STREQ(entry.GetKeyword(0)->GetString(), "rose");
    EXPECT_STREQ(entry.GetKeyword(1)->GetString(), "tulip");
}

// The values are still shown, but none of the nine controls takes input. OK is among them, so it
// is the driver that closes the dialog.
TEST_F(TagsDialogTest, DesignPackageOpensReadOnly)
{
    CQV_MivoFileEntry entry;
    TagsFillEntry(entry, FILEENTRY_MIVO);
    entry.AddKeyword(new CQV_String("kw"));
    CQV_MivoMyLibraryTagsDialog dialog(nullptr, &entry);
    std::vector<bool> enabled;
    std::string title, keyword;
    RunTagsDialog(dialog, {[&](QWidget* w) {
                      for (const char* name : {"eTit", "eArt", "mCat", "eKy1", "eKy2", "eKy3", "eKy4", "eDes", "bOk"})
                          enabled.push_back(TagsEnabled(w, name));
                      title = TagsText(w, "eTit");
                      keyword = TagsText(w, "eKy1");
                      TagsShot(w, "tags_design_package.png");
                  }});
    EXPECT_EQ(enabled, std::vector<bool>(9, false));
    EXPECT_EQ(title, "Heart");
    EXPECT_EQ(keyword, "kw");
}

using TagsWithoutWriteOverride = mivora_test::WithoutWriteOverride;

// Reads in binary mode, so a comparison covers every byte, line ends included.
std::string TagsReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Canonical XML evens out attribute order, quoting and empty tags, so two files compare by content
// rather than by how they were written. The path stands in single quotes for the shell and must
// not contain one.
std::string TagsCanonical(const std::string& path)
{
    int status = -1;
    std::string text = mivora_test::RunCommand("xmllint --nonet --c14n '" + path + "'", &status);
    EXPECT_EQ(status, 0) << text;
    return text;
}

std::string TagsWithoutMeta(const std::string& canonical)
{
    // Canonical form writes an empty element as a start and an end tag, so the closing tag is
    // there even if the file had a self-closing one. [\s\S] also matches line breaks, which a dot
    // would not, and the lazy *? stops at the first closing tag.
    return std::regex_replace(canonical, std::regex("<mivo_meta[\\s\\S]*?</mivo_meta>"), "");
}

TEST_F(TagsDialogTest, SvgEntryGetsOnlyItsLibraryElementRewrittenAndItsIndexRow)
{
    const std::string file = m_Data.File("tags-plain.svg");
    std::filesystem::copy_file(std::string(MIVORA_TEST_DATA) + "/tags-plain.svg", file);
    const std::string before = TagsCanonical(file);
    CQV_MivoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 1));
    entry.m_nKind = FILEENTRY_SVG;
    CQV_MivoFileEntryDatabase index("Designs");
    ASSERT_TRUE(index.Open());
    // The row exists before the dialog opens, so what is read at the end shows the dialog's change
    // to it.
    ASSERT_TRUE(index.AddFile(&entry, 0));
    TagsTestView view;
    view.pIndex = &index;
    CQV_MivoMyLibraryTagsDialog dialog(&view, &entry);
    std::string shownTitle;
    const int64_t code = RunTagsDialog(dialog, {[&](QWidget* w) {
                                                    shownTitle = TagsText(w, "eTit");
                                                    // The ampersand shows the escaping: the file must
                                                    // hold &amp; while the index holds the plain
                                                    // character.
                                                    TagsType(w, "eTit", "Bride & Groom");
                                                    TagsType(w, "eArt", "Ann");
                                                    TagsChoose(w, 46);
                                                    TagsType(w, "eKy1", "rings");
                                                    TagsType(w, "eKy3", "cake");
                                                    TagsType(w, "eDes", "Two rings");
                                                    TagsShot(w, "tags_design.png");
                                                    TagsClick(w, "bOk");
                                                }});
    // No title is set in this test, so "Old" can only come from the copied file.
    EXPECT_EQ(shownTitle, "Old");
    ASSERT_EQ(code, int64_t(QV_FourCC("ok  "))) << (Shown().empty() ? "" : Shown()[0]);
    const std::string after = TagsCanonical(file);
    EXPECT_NE(after, before);
    // With the library element cut out of both, the rest of the drawing must be equal.
    EXPECT_EQ(TagsWithoutMeta(after), TagsWithoutMeta(before));
    EXPECT_NE(after.find("title=\"Bride &amp; Groom\""), std::string::npos) << after;
    EXPECT_NE(after.find("category=\"Wedding\""), std::string::npos) << after;
    // Read back by the sqlite3 program.
    int status = -1;
    // A separate process sees only what has been committed, even though the index is still open
    // here.
    std::string row = mivora_test::RunCommand("sqlite3 -readonly '" + IndexFile("Designs") +
                                                  "' \"SELECT title || '|' || category || '|' || keywords FROM files "
                                                  "WHERE fname='tags-plain.svg'\"",
                                              &status);
    ASSERT_EQ(status, 0) << row;
    row = row.substr(0, row.find('\n'));
    // Takes everything before the second bar: from "Bride & Groom|Wedding|..." it leaves title and
    // category. The keywords are only searched for, so their separator does not matter.
    EXPECT_EQ(row.substr(0, row.find('|', row.find('|') + 1)), "Bride & Groom|Wedding");
    EXPECT_NE(row.find("rings"), std::string::npos) << row;
    EXPECT_NE(row.find("cake"), std::string::npos) << row;
    // No shared scratch folder is left behind anywhere near the file.
    for (const auto& item : std::filesystem::directory_iterator(m_Data.path))
        EXPECT_EQ(item.path().filename().string().find("_meta"), std::string::npos) << item.path();
}

TEST_F(TagsDialogTest, SvgInAReadOnlyFolderIsRefusedAndLeftAsItWas)
{
    const std::string folder = m_Data.File("locked");
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/tags-plain.svg";
    std::filesystem::copy_file(std::string(MIVORA_TEST_DATA) + "/tags-plain.svg", file);
    const std::string before = TagsReadAll(file);
    // Only the folder is locked; the mode of the file itself stays as it was.
    chmod(folder.c_str(), 0555);
    CQV_MivoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetPath(CQV_Path(file.c_str()), 1));
    entry.m_nKind = FILEENTRY_SVG;
    CQV_MivoMyLibraryTagsDialog dialog(nullptr, &entry);
    TagsWithoutWriteOverride asAnyUser;
    // Root can write regardless of the mode bits. The probe stops the test if that still holds,
    // since the refusal below would then prove nothing.
    ASSERT_FALSE(std::ofstream(folder + "/probe").is_open()) << "the folder must refuse writing";
    bool stillOpen = false;
    // The second step runs a turn after the click, so it sees whether the failed save left the
    // dialog open. The driver cancels on the turn after that.
    const int64_t code = RunTagsDialog(dialog, {[&](QWidget* w) {
                                                    TagsType(w, "eTit", "New");
                                                    TagsType(w, "eArt", "Ann");
                                                    TagsChoose(w, 3);
                                                    TagsType(w, "eDes", "Text");
                                                    TagsClick(w, "bOk");
                                                },
                                                [&](QWidget* w) { stillOpen = w && w->isVisible(); }});
    // Without write permission on the folder, its contents could not be removed when the test data
    // is cleaned up.
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(code, int64_t(QV_FourCC("not!")));
    EXPECT_EQ(Shown(), std::vector<std::string>{TagsMessage(3113)});
    EXPECT_EQ(m_Boxes.GetShown().at(0).title, TagsMessage(10000));
    EXPECT_EQ(TagsReadAll(file), before);
    // The entry already holds the new values, as the user typed them.
    EXPECT_STREQ(entry.m_Title.GetString(), "New");
}

// Passes when both dialogs open and can be cancelled; the pictures are for looking at by eye.
TEST_F(TagsDialogTest, MatAndPatternDialogsShowTheirEntries)
{
    CQV_MivoFileEntry entry;
    TagsFillEntry(entry, FILEENTRY_PATTERN);
    CQV_MivoMyCanvasTagsDialog mats(nullptr, &entry);
    RunTagsDialog(mats, {[&](QWidget* w) { TagsShot(w, "tags_mat_template.png"); }});
    CQV_MivoMyPatternsTagsDialog patterns(nullptr, &entry);
    RunTagsDialog(patterns, {[&](QWidget* w) { TagsShot(w, "tags_pattern.png"); }});
    SUCCEED();
}

TEST_F(TagsDialogTest, NoEntryIsRefusedInWords)
{
    CQV_MivoMyLibraryTagsDialog dialog(nullptr, nullptr);
    RunTagsDialog(dialog, {[&](QWidget* w) {
                      // A category is chosen first so that the placeholder is not what gets
                      // refused; the one message must be about the missing entry.
                      TagsChoose(w, 2);
                      TagsClick(w, "bOk");
                  }});
    EXPECT_EQ(Shown(), std::vector<std::string>{TagsMessage(3109)});
}

} // namespace
