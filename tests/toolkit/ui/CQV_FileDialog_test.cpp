/*
 * Covers the path from a file pattern to a finished file dialog. Table-driven cases check the
 * description and the expansion of a pattern; the filter cases check how those two feed the names
 * and extensions in CQV_FileFilter; the last group runs real dialogs. There Drive queues an action
 * for the next modal window, DoModal blocks until that action has filled in and closed the dialog,
 * and the test then reads the result and what Drive noted from the window. Drive therefore has to
 * come before DoModal.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>

#include <string>
#include <vector>

#include "tests/support/TestTempDir.h"
#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/ui/CQVNS_FileDialog.h"
#include "toolkit/ui/CQV_FileDialog.h"
#include "toolkit/ui/QV_FileType.h"

namespace {

// ---- file-type table ----

struct DescriptionCase {
    const char* name;
    const char* pattern;
    bool known;
    const char* description;
};

class FileTypeDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(FileTypeDescriptionTest, DescribesPattern)
{
    const DescriptionCase& c = GetParam();
    // A marker text, so a failed lookup can be seen to leave the buffer alone.
    char out[kQV_FileTypeTextSize] = "untouched";
    EXPECT_EQ(QV_GetFileTypeDescription(c.pattern, out), c.known);
    EXPECT_STREQ(out, c.known ? c.description : "untouched");
}

// The description lookup minds capitals, so *.JPG is unknown here, while the expansion further
// down accepts it as jpg.
INSTANTIATE_TEST_SUITE_P(
    Table, FileTypeDescriptionTest,
    ::testing::Values(DescriptionCase{"AllFiles", "*.*", true, "All Files (*.*)"},
                      DescriptionCase{"Svg", "*.svg", true, "SVG (*.svg)"},
                      DescriptionCase{"Svgz", "*.svgz", true, "SVG Compressed (*.svgz)"},
                      DescriptionCase{"Project2", "*.vesk2", true, "Mivora 2 (*.vesk2)"},
                      DescriptionCase{"Singer", "*.xxx", true, "Singer (*.xxx)"},
                      DescriptionCase{"Mivo", "*.mivoproj", true, "MIVO Publish Project (*.mivoproj)"},
                      DescriptionCase{"CapitalsHaveNone", "*.JPG", false, ""},
                      DescriptionCase{"UnknownHasNone", "*.qqq", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExpandCase {
    const char* name;
    const char* pattern;
    bool wildcards;
    const char* expected;
};

class FileTypeExpandTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(FileTypeExpandTest, Expands)
{
    const ExpandCase& c = GetParam();
    char out[kQV_FileTypeTextSize] = {};
    // Expansion succeeds for unknown patterns too: they come back as themselves, with or without
    // the star and dot. *.qqq gives *.qqq or qqq, and a bare svg gains them and becomes *.svg.
    EXPECT_TRUE(QV_ExpandFileType(c.pattern, out, c.wildcards));
    EXPECT_STREQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FileTypeExpandTest,
                         ::testing::Values(ExpandCase{"Jpg", "*.jpg", true, "*.jpg;*.jpeg"},
                                           ExpandCase{"JpgCapitals", "*.JPG", true, "*.jpg;*.jpeg"},
                                           ExpandCase{"JpgBare", "*.jpg", false, "jpg;jpeg"},
                                           ExpandCase{"Mpg", "*.mpg", false, "mpg;mpeg;mp3"},
                                           ExpandCase{"Unknown", "*.qqq", true, "*.qqq"},
                                           ExpandCase{"UnknownBare", "*.qqq", false, "qqq"},
                                           ExpandCase{"AllFiles", "*.*", true, "*.*"},
                                           ExpandCase{"AllFilesBare", "*.*", false, "*"},
                                           ExpandCase{"NoWildcard", "svg", true, "*.svg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- file filters ----

std::vector<std::string> Extensions(const CQV_FileFilter::FILTER_TYPE* pFilter)
{
    std::vector<std::string> out;
    // One filter can hold several patterns, each with its own extensions; they are joined here in
    // the order they are stored.
    for (const auto* pData : pFilter->m_Data)
        out.insert(out.end(), pData->m_Extensions.begin(), pData->m_Extensions.end());
    return out;
}

TEST(FileFilterTest, ExtensionsComeFromTheExpansionTable)
{
    CQV_FileFilter f;
    f.AddExtension("*.tga");
    f.AddExtension("*.mpg");
    f.AddExtension("*.qqq");
    f.AddAllFiles();
    ASSERT_EQ(f.GetFilterCount(), 4);
    EXPECT_EQ(f.GetFilter(0)->m_Name, "Targa (*.tga)");
    EXPECT_EQ(Extensions(f.GetFilter(0)), (std::vector<std::string>{"tga", "targa"}));
    EXPECT_EQ(Extensions(f.GetFilter(1)), (std::vector<std::string>{"mpg", "mpeg", "mp3"}));
    // No description exists for *.qqq, so the name is empty, but the filter is still made and
    // keeps its extension.
    EXPECT_EQ(f.GetFilter(2)->m_Name, "");
    EXPECT_EQ(Extensions(f.GetFilter(2)), (std::vector<std::string>{"qqq"}));
    // The pattern is kept as it was given, next to the extensions made from it.
    EXPECT_STREQ(f.GetFilter(1)->m_Data[0]->m_SourcePattern, "*.mpg");
    EXPECT_EQ(f.GetFilter(3)->m_Name, "All Files");
    EXPECT_EQ(Extensions(f.GetFilter(3)), (std::vector<std::string>{"*"}));
    // Capitals do not matter to the match, and the star of the last filter accepts anything.
    EXPECT_TRUE(CQV_FileFilter::FilterMatches(f.GetFilter(0), "TARGA"));
    EXPECT_FALSE(CQV_FileFilter::FilterMatches(f.GetFilter(0), "png"));
    EXPECT_TRUE(CQV_FileFilter::FilterMatches(f.GetFilter(3), "anything"));
    EXPECT_EQ(f.GetFilter(4), nullptr);
    EXPECT_EQ(f.GetFilter(-1), nullptr);
}

TEST(FileFilterTest, IndexesInsertAppendOrPutInFront)
{
    CQV_FileFilter f;
    f.AddExtension("*.svg");
    f.AddExtension("*.pdf");
    // Worked through: svg, pdf; png at 1 gives svg, png, pdf; the negative index puts eps in
    // front; 99 is past the end, so ai is appended.
    f.AddExtension("*.png", nullptr, 0, 1);
    f.AddExtension("*.eps", nullptr, 0, -3);
    f.AddExtension("*.ai", nullptr, 0, 99);
    std::vector<std::string> names;
    f.BuildNameArray(&names);
    EXPECT_EQ(names, (std::vector<std::string>{"Encapsulated PostScript (*.eps)", "SVG (*.svg)", "PNG (*.png)",
                                               "PDF (*.pdf)", "Adobe Illustrator (*.ai)"}));
}

TEST(FileFilterTest, PendingFilterCommitsOnNull)
{
    CQV_FileFilter f;
    f.BeginFilter("Vector");
    f.AddPattern("*.svg");
    f.AddPattern("*.jpg");
    // Null closes the filter opened by BeginFilter and adds it to the list. Up to here the
    // patterns are gathered under one name instead of becoming filters of their own.
    f.AddPattern(nullptr);
    ASSERT_EQ(f.GetFilterCount(), 1);
    EXPECT_EQ(f.GetFilter(0)->m_Name, "Vector");
    ASSERT_EQ(f.GetFilter(0)->m_Data.size(), 2u);
    EXPECT_EQ(Extensions(f.GetFilter(0)), (std::vector<std::string>{"svg", "jpg", "jpeg"}));
    CQV_String first;
    EXPECT_TRUE(CQV_FileFilter::GetFirstPattern(f.GetFilter(0), &first));
    EXPECT_STREQ(first.GetString(), "svg");
    // True although *.jpg was added, because the search goes over the expanded extensions.
    EXPECT_TRUE(f.ContainsExtension("jpeg"));
    EXPECT_FALSE(f.ContainsExtension("pdf"));
}

TEST(FileFilterTest, FromListNamesSinglePatternByItsDescription)
{
    CQV_FileFilter f;
    CQV_FileFilter::FILTER_LIST none;
    // A name alone is not enough: a list without patterns is refused, and the count of 2 below
    // shows that it left nothing behind.
    none.m_Name.SetString("Nothing");
    EXPECT_FALSE(f.AddFilterFromList(none));
    CQV_FileFilter::FILTER_LIST one;
    one.m_Patterns.emplace_back("*.pdf");
    EXPECT_TRUE(f.AddFilterFromList(one));
    CQV_FileFilter::FILTER_LIST two;
    two.m_Name.SetString("Pictures");
    two.m_Patterns.emplace_back("*.png");
    two.m_Patterns.emplace_back("*.tiff");
    EXPECT_TRUE(f.AddFilterFromList(two));
    ASSERT_EQ(f.GetFilterCount(), 2);
    EXPECT_EQ(f.GetFilter(0)->m_Name, "PDF (*.pdf)");
    EXPECT_EQ(f.GetFilter(1)->m_Name, "Pictures");
    EXPECT_EQ(Extensions(f.GetFilter(1)), (std::vector<std::string>{"png", "tif", "tiff"}));
}

TEST(FileFilterTest, PresetListsAndFilterBuffer)
{
    CQV_FileFilter images;
    images.AddImageFilters();
    EXPECT_EQ(images.GetFilterCount(), 10);
    EXPECT_EQ(images.GetFilter(0)->m_Name, "All Images");
    EXPECT_EQ(images.GetFilter(9)->m_Name, "All Files");
    CQV_FileFilter text;
    text.AddTextFilters();
    std::vector<char> buffer;
    EXPECT_TRUE(text.BuildFilterBuffer(&buffer));
    // Name and extension alternate, each ended by a zero byte, and one more zero ends the buffer.
    // That last one is the literal's own terminator, which sizeof counts; giving the length is
    // needed because a string made from the pointer alone would stop after the first name.
    const char expected[] = "Text (*.txt)\0txt\0All Files\0*\0";
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(expected, sizeof(expected)));
}

// ---- the dialogs, driven by the test ----

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestApp();
        // Drive works on the widgets of Qt's own dialog, which a native desktop dialog does not
        // use.
        qputenv("MIVORA_QT_FILE_DIALOGS", "1");
    }

    // Fills the dialog's name field, optionally picks a format the way a
    // user does, then confirms (or cancels).
    void Drive(const std::string& folder, const QString& names, int format, bool accept,
               const char* pShotName = nullptr)
    {
        // The action runs after Drive has returned, so folder and names are captured by copy.
        // pShotName is copied as a pointer only; its text must live until DoModal is over.
        QV_WhenModal([=, this](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // Without a file dialog the window is closed after the failure is noted, or DoModal
            // would block the test run.
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                if (w)
                    w->close();
                return;
            }
            m_Title = dialog->windowTitle().toStdString();
            m_Filters = dialog->nameFilters();
            dialog->setDirectory(QString::fromStdString(folder));
            if (format >= 0) {
                auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                if (combo) {
                    // setCurrentIndex in code does not send the activated signals, which Qt keeps
                    // for a user's choice, so they are sent by hand.
                    combo->setCurrentIndex(format);
                    emit combo->activated(format);
                    emit combo->textActivated(combo->itemText(format));
                }
            }
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit && !names.isEmpty())
                edit->setText(names);
            // Read after the format choice, so a changed extension shows up here.
            m_NameField = edit ? edit->text().toStdString() : std::string();
            if (pShotName) {
                dialog->resize(640, 420);
                QImage shot = dialog->grab().toImage();
                shot.save(QString::fromUtf8(pShotName));
            }
            // accept is protected in QFileDialog, so it is called by name through the meta-object;
            // reject is public.
            if (accept)
                QMetaObject::invokeMethod(dialog, "accept");
            else
                dialog->reject();
        });
    }

    std::string m_Title;
    std::string m_NameField;
    QStringList m_Filters;
};

TEST_F(FileDialogTest, OpenReturnsEveryChosenFileInOrder)
{
    mivora_test::TempDir dir;
    dir.Write("a.svg", "<svg/>");
    dir.Write("b.svg", "<svg/>");
    dir.Write("c.svg", "<svg/>");
    CQV_FileDialogSettings settings;
    settings.m_Flags = QV_FILEDIALOG_MULTIPLE | QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_SET_TITLE;
    settings.m_Title.SetString("Import");
    settings.m_Filters.AddExtension("*.svg");
    settings.m_Filters.AddAllFiles();
    CQV_FileDialogResult result;
    // Several names are typed the way Qt's dialog writes them, each in quotes and with blanks
    // between.
    Drive(dir.path, QStringLiteral("\"a.svg\" \"b.svg\" \"c.svg\""), -1, true);
    CQV_FileDialogOpen dialog;
    EXPECT_TRUE(dialog.DoModal(&settings, &result));
    EXPECT_EQ(m_Title, "Import");
    EXPECT_EQ(m_Filters, (QStringList{"SVG (*.svg)", "All Files (*)"}));
    ASSERT_TRUE(result.m_bValid);
    EXPECT_EQ(result.m_PathCount, 3);
    EXPECT_EQ(result.m_SelectedFormat, 0);
    CQV_PathList paths;
    result.GetPaths(&paths);
    ASSERT_EQ(paths.GetCount(), 3);
    EXPECT_EQ(paths.GetAt(0)->GetPathString(), dir.File("a.svg"));
    EXPECT_EQ(paths.GetAt(1)->GetPathString(), dir.File("b.svg"));
    EXPECT_EQ(paths.GetAt(2)->GetPathString(), dir.File("c.svg"));
}

TEST_F(FileDialogTest, SaveFormatChoiceSwapsTheExtension)
{
    mivora_test::TempDir dir;
    CQV_FileDialogSettings settings;
    settings.m_Flags = QV_FILEDIALOG_SHOW_FORMATS | QV_FILEDIALOG_PRESET_NAME;
    // The folder in the preset name is dropped: the field shows just the file name, and the result
    // lies in the directory Drive sets.
    settings.m_FileName.SetString("/somewhere/else/drawing.svg");
    settings.m_Filters.AddExtension("*.svg");
    settings.m_Filters.AddExtension("*.pdf");
    CQV_FileDialogResult result;
    // MIVORA_SCREENSHOTS names a folder that receives a picture of the dialog.
    const char* pShots = std::getenv("MIVORA_SCREENSHOTS");
    const std::string shot = std::string(pShots ? pShots : "") + "/file_dialog_save.png";
    // Empty names leave the preset in the field, and format 1 is the pdf filter, which turns
    // drawing.svg into drawing.pdf.
    Drive(dir.path, QString(), 1, true, pShots ? shot.c_str() : nullptr);
    CQV_FileDialogSave dialog;
    EXPECT_TRUE(dialog.DoModal(&settings, &result));
    EXPECT_EQ(m_NameField, "drawing.pdf");
    ASSERT_TRUE(result.m_bValid);
    EXPECT_EQ(result.m_SelectedFormat, 1);
    EXPECT_EQ(result.m_PathCount, 1);
    EXPECT_EQ(result.m_Path.GetPathString(), dir.File("drawing.pdf"));
}

TEST_F(FileDialogTest, CancelLeavesTheResultInvalid)
{
    mivora_test::TempDir dir;
    CQV_FileDialogSettings settings;
    CQV_FileDialogResult result;
    // Set beforehand, so the false below must come from the cancelled run.
    result.m_bValid = true;
    Drive(dir.path, QString(), -1, false);
    CQV_FileDialogOpen dialog;
    // True even when cancelled; a caller has to look at m_bValid to learn if a file was chosen.
    EXPECT_TRUE(dialog.DoModal(&settings, &result));
    EXPECT_FALSE(result.m_bValid);
    EXPECT_EQ(result.m_PathCount, 0);
    CQV_PathList paths;
    result.GetPaths(&paths);
    EXPECT_EQ(paths.GetCount(), 0);
}

// Every dialog was forced to Qt's own on every desktop.
TEST_F(FileDialogTest, TheDesktopsDialogUnlessQtsIsAskedFor)
{
    for (bool qtOwn : {false, true}) {
        if (qtOwn)
            qputenv("MIVORA_QT_FILE_DIALOGS", "1");
        else
            qunsetenv("MIVORA_QT_FILE_DIALOGS");
        EXPECT_EQ(QV_UseQtFileDialogs(), qtOwn);
        // Starts as the wrong answer, so the check fails too when the action never meets a file
        // dialog.
        bool forced = !qtOwn;
        QV_WhenModal([&forced](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w))
                forced = dialog->testOption(QFileDialog::DontUseNativeDialog);
            if (w)
                w->close();
        });
        CQV_FileDialogSettings settings;
        CQV_FileDialogResult result;
        CQV_FileDialogOpen dialog;
        EXPECT_TRUE(dialog.DoModal(&settings, &result));
        EXPECT_EQ(forced, qtOwn);
    }
}

TEST_F(FileDialogTest, FolderDialogReturnsTheFolder)
{
    mivora_test::TempDir dir;
    // Makes the folder by writing a file in it; the result has to be the folder, not the file.
    dir.Write("out/keep.txt", "x");
    CQV_FileDialogSettings settings;
    CQV_FileDialogResult result;
    Drive(dir.path, QStringLiteral("out"), -1, true);
    CQV_FileDialogFolder dialog;
    EXPECT_TRUE(dialog.DoModal(&settings, &result));
    ASSERT_TRUE(result.m_bValid);
    EXPECT_EQ(result.m_PathCount, 1);
    EXPECT_EQ(result.m_Path.GetPathString(), dir.File("out"));
}

} // namespace
