// The pattern chooser opened from the appearance section's fill list: a pattern
// picture written by cairo into the user's "My Patterns" folder is chosen for two
// selected shapes, the chooser is cancelled, and an empty library says so.

#include <cairo.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/cutting/CQV_MivoAppContext.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoFileEntryDatabaseManager.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/CQV_MivoAppSettings.h"
#include "app/ui/CQV_MivoMyPatternsDialog.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Appearance.h"
#include "tests/app/ui/PropertiesSectionTest_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

namespace fs = std::filesystem;

int g_PatternChooserNotices = 0;
uint64_t PatternChooserAnswer(const CQV_MessageBoxOptions&, const char*, const char*)
{
    ++g_PatternChooserNotices;
    return QV_RESULT_OK;
}

class PatternChooserTest : public ::testing::Test, public mivora_test::PropertiesSectionDriver {
public:
    void SetUp() override
    {
        Mivo_GetCurrentAppearance().Reset();
        savedFolder.SetPath(Mivo_GetAppSettings().m_MyPatternsPath.GetPathText());
        folder = dir.path + "/My Patterns";
        fs::create_directories(folder);
        Mivo_GetAppSettings().m_MyPatternsPath.SetPath(folder);
        g_PatternChooserNotices = 0;
        QV_SetMessageBoxAnswerer(&PatternChooserAnswer);
        section = dynamic_cast<CQV_MivoPropertiesSectionUI4Appearance*>(Open(QV_PROPERTIES_APPEARANCE));
        ASSERT_NE(section, nullptr);
        a = AddSquare(1, 1);
        b = AddSquare(3, 1);
        SelectObjects({a, b});
    }
    void TearDown() override
    {
        QV_SetMessageBoxAnswerer(nullptr);
        Close();
        Mivo_GetAppSettings().m_MyPatternsPath.SetPath(savedFolder.GetPathText());
        Mivo_GetCurrentAppearance().Reset();
    }
    // A 30 x 20 picture of one colour, written by cairo as a PNG file.
    void WritePattern(const char* name, double r, double g, double bl)
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 20);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, r, g, bl);
        cairo_paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(s, (folder + "/" + name + ".png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }
    // "Pattern" chosen in the fill list; the action runs in the chooser once it is up.
    void ChoosePattern(std::function<void(CQV_MivoMyPatternsDialog&, QWidget*)> action)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            QWidget* w = QApplication::activeModalWidget();
            auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
            auto* dialog = window && window->m_pController
                               ? dynamic_cast<CQV_MivoMyPatternsDialog*>(window->m_pController->m_pCPPDlg)
                               : nullptr;
            ASSERT_NE(dialog, nullptr);
            action(*dialog, w);
            if (QApplication::activeModalWidget() == w)
                Click(w, "bCancel");
        });
        Choose("mFil", 2);
        EXPECT_TRUE(ran);
    }
    // The image pattern of that name as a press on its cell hands it over; null when
    // the image page does not show it.
    static CQV_MivoFileEntry* Pick(CQV_MivoMyPatternsDialog& dialog, const char* name)
    {
        CQV_MivoFileEntry* found = nullptr;
        for (CQV_MivoFileEntry* entry : dialog.GetImageView()->GetImages()->m_Files)
            if (fs::path(entry->m_Path.GetPathText()).stem() == name)
                found = entry;
        if (found)
            dialog.GetImageView()->GetPatternThumbs().OpenEntry(found);
        return found;
    }
    static void Click(QWidget* w, const char* name)
    {
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static int32_t FillTypeOf(CQV_MivoObject* o)
    {
        int32_t v = -1;
        o->GetFillType(v);
        return v;
    }
    static std::string PatternFileOf(CQV_MivoObject* o)
    {
        const CQV_MivoPatternFill* fill = nullptr;
        o->GetPatternFillState(&fill);
        CQV_Image image;
        if (!fill || !fill->LoadImage(image))
            return "";
        return fs::path(fill->m_Source.GetPathText()).filename().string();
    }
    std::string ShotPath(const char* name)
    {
        const char* f = std::getenv("MIVORA_TEST_SHOTS");
        const fs::path d = f ? fs::path(f) : fs::temp_directory_path() / "mivora_appearance_shots";
        fs::create_directories(d);
        return (d / name).string();
    }

    mivora_test::TempDir dir;
    std::string folder;
    CQV_Path savedFolder;
    CQV_MivoPropertiesSectionUI4Appearance* section = nullptr;
    CQV_MivoObject* a = nullptr;
    CQV_MivoObject* b = nullptr;
};

TEST_F(PatternChooserTest, ThePatternChosenFillsBothSelectedShapesInOneUndoStep)
{
    WritePattern("Bricks", 1, 0, 0);
    WritePattern("Waves", 0, 0, 1);
    const int64_t before = Steps();
    ChoosePattern([this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_GE(dialog.GetImageView()->GetImages()->m_Files.size(), 2u);
        EXPECT_FALSE(w->findChild<QPushButton*>("bOk")->isEnabled());
        ASSERT_NE(Pick(dialog, "Waves"), nullptr);
        EXPECT_TRUE(w->findChild<QPushButton*>("bOk")->isEnabled());
        EXPECT_EQ(w->findChild<QLabel*>("sNam")->text().toStdString(), "Waves");
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser.png")));
        Click(w, "bOk");
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(FillTypeOf(a), 2);
    EXPECT_EQ(FillTypeOf(b), 2);
    EXPECT_EQ(PatternFileOf(a), "Waves.png");
    EXPECT_EQ(PatternFileOf(b), "Waves.png");
    EXPECT_EQ(Steps(), before + 1);
    // The fill list's own open step is the one the chooser finishes.
    EXPECT_EQ(LastTitle(), "Fill");
    EXPECT_EQ(section->GetFillButton().GetKind(), 2);
    EXPECT_EQ(List("mFil")->currentIndex(), 2);
    ASSERT_NE(Mivo_GetCurrentAppearance().m_pPatternFill, nullptr);
    EXPECT_EQ(fs::path(Mivo_GetCurrentAppearance().m_pPatternFill->m_Source.GetPathText()).filename(), "Waves.png");
    // The swatch of a pattern fill opens the chooser with a step of its own.
    PressForModal<CQV_MivoMyPatternsDialog>("bFco", [](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        Click(w, "bOk");
    });
    EXPECT_EQ(PatternFileOf(a), "Bricks.png");
    EXPECT_EQ(PatternFileOf(b), "Bricks.png");
    EXPECT_EQ(Steps(), before + 2);
    EXPECT_EQ(LastTitle(), "Fill Pattern");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(PatternFileOf(a), "Waves.png");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 1);
}

TEST_F(PatternChooserTest, CancelRestoresTheListAndTheSwatchMixedItemIncluded)
{
    WritePattern("Bricks", 1, 0, 0);
    b->SetFillType(0);
    SelectObjects({a, b});
    const int64_t before = Steps();
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        Click(w, "bCancel");
    });
    QComboBox* fills = List("mFil");
    EXPECT_EQ(fills->count(), 5);
    EXPECT_EQ(fills->currentIndex(), 4);
    EXPECT_STREQ(fills->itemText(4).toUtf8().constData(), "---------");
    EXPECT_FALSE(Visible("bFco"));
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 0);
    EXPECT_EQ(Steps(), before);
    SelectObjects({a});
    ChoosePattern([](CQV_MivoMyPatternsDialog&, QWidget* w) { Click(w, "bCancel"); });
    EXPECT_EQ(fills->count(), 4);
    EXPECT_EQ(fills->currentIndex(), 1);
    EXPECT_TRUE(Visible("bFco"));
    EXPECT_EQ(section->GetFillButton().GetKind(), 1);
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(Steps(), before);
}

TEST_F(PatternChooserTest, WithoutPatternsNothingIsChosenAndOkIsDisabled)
{
    ChoosePattern([this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        if (!dialog.GetImageView()->GetImages()->m_Files.empty())
            GTEST_SKIP() << "the installed pattern folder holds pictures";
        EXPECT_EQ(w->findChild<QLabel*>("sNam")->text().toStdString(), "");
        EXPECT_FALSE(w->findChild<QPushButton*>("bOk")->isEnabled());
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_empty.png")));
        Click(w, "bOk");
        EXPECT_EQ(QApplication::activeModalWidget(), w);
    });
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(g_PatternChooserNotices, 0);
}

// Closing the window by its frame left the open fill step and the list half changed.
TEST_F(PatternChooserTest, ClosingTheWindowEndsAsCancelDoes)
{
    WritePattern("Bricks", 1, 0, 0);
    const int64_t before = Steps();
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        w->close();
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(List("mFil")->currentIndex(), 1);
    EXPECT_EQ(section->GetFillButton().GetKind(), 1);
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(FillTypeOf(b), 1);
    EXPECT_EQ(Steps(), before);
}

} // namespace

namespace {

// The two squares as the mat draws them, into a white 500 x 200 picture.
std::vector<uint32_t> RenderSquares(std::initializer_list<CQV_MivoObject*> objects)
{
    CQV_MivoGfxContext gc;
    EXPECT_TRUE(gc.Create(500, 200, QV_GFX_KIND_VIEW_RGB));
    gc.Clear(0xffffffff);
    for (CQV_MivoObject* o : objects)
        o->Draw(gc, 0x1 | 0x2 | 0x4, nullptr, nullptr);
    cairo_surface_t* s = cairo_get_target(gc.GetCGContext());
    cairo_surface_flush(s);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 200; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            y * cairo_image_surface_get_stride(s));
        pixels.insert(pixels.end(), row, row + 500);
    }
    return pixels;
}

std::string EditText(QWidget* w, const char* name)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    EXPECT_NE(edit, nullptr) << name;
    return edit ? edit->text().toStdString() : "";
}

void TypeInto(QWidget* w, const char* name, const char* text)
{
    auto* edit = w->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

} // namespace

TEST_F(PatternChooserTest, WithoutAPatternFillTheSettingsShowTheDefaultsAndNothingIsChosen)
{
    WritePattern("Bricks", 1, 0, 0);
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        EXPECT_EQ(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(EditText(w, "eSzw"), "1.00");
        EXPECT_EQ(EditText(w, "eSzh"), "1.00");
        for (const char* name : {"eOrx", "eOry", "eRot", "eSkw", "eOff"})
            EXPECT_EQ(EditText(w, name), "0.00") << name;
        auto* mode = w->findChild<QComboBox*>("mOff");
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->currentIndex(), 0);
        EXPECT_EQ(mode->itemText(1).toStdString(), "Row Offset");
        EXPECT_FALSE(w->findChild<QLineEdit*>("eOff")->isEnabled());
        // Neither Preview nor OK works while no pattern is chosen.
        EXPECT_FALSE(dialog.SaveData());
        EXPECT_FALSE(w->findChild<QPushButton*>("bPrv")->isEnabled());
    });
}

TEST_F(PatternChooserTest, OffsetModeNoneNeverReadsTheOffsetBoxAndMillimetresStoreAsTyped)
{
    WritePattern("Bricks", 1, 0, 0);
    workspace.GetCurrentData()->SetUnits(1);
    struct Case {
        int mode;
        double offset;
    };
    bool first = true;
    for (const Case c : {Case{0, 0.0}, Case{1, 7.0}}) {
        auto run = [c](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
            EXPECT_EQ(w->findChild<QLabel*>("sSzw")->text().toStdString(), "mm");
            EXPECT_EQ(w->findChild<QLabel*>("sOry")->text().toStdString(), "mm");
            ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
            w->findChild<QComboBox*>("mOff")->setCurrentIndex(c.mode);
            dialog.OnOffsetModeChanged();
            TypeInto(w, "eOff", "7");
            TypeInto(w, "eSzw", "2.5");
            TypeInto(w, "eRot", "45");
            ASSERT_TRUE(dialog.SaveData());
            EXPECT_EQ(dialog.GetFill().m_OffsetType, c.mode);
            EXPECT_EQ(dialog.GetFill().m_Offset, c.offset);
            EXPECT_EQ(dialog.GetFill().m_TileWidth, 2.5);
            EXPECT_EQ(dialog.GetFill().m_Rotation, 45.0);
            Click(w, "bOk");
        };
        // The second time the fill is a pattern already: its swatch opens the window.
        if (first)
            ChoosePattern(run);
        else
            PressForModal<CQV_MivoMyPatternsDialog>("bFco", run);
        first = false;
        const CQV_MivoPatternFill* fill = nullptr;
        a->GetPatternFillState(&fill);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->m_TileWidth, 2.5);
        EXPECT_EQ(fill->m_OffsetType, c.mode);
    }
    workspace.GetCurrentData()->SetUnits(0);
}

TEST_F(PatternChooserTest, CancelAfterPreviewRestoresTheMatsPicturePixelForPixel)
{
    WritePattern("Bricks", 1, 0, 0);
    const std::vector<uint32_t> before = RenderSquares({a, b});
    const int64_t steps = Steps();
    ChoosePattern([this, &before](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Bricks"), nullptr);
        Click(w, "bPrv");
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        EXPECT_EQ(FillTypeOf(a), 2);
        EXPECT_NE(RenderSquares({a, b}), before);
        Click(w, "bCancel");
    });
    EXPECT_EQ(FillTypeOf(a), 1);
    EXPECT_EQ(RenderSquares({a, b}), before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(PatternChooserTest, TheBandGrowsWithTheWindowAndNeverShrinksBelow224)
{
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(dialog.GetCurrentView(), nullptr);
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetLibraryView());
        const int width = w->width(), height = w->height();
        struct Case {
            int grow;
            int64_t bandHeight;
        };
        for (const Case c : {Case{100, 324}, Case{-40, 224}, Case{0, 224}}) {
            w->resize(width, height + c.grow);
            QApplication::processEvents();
            QV_RECT band;
            dialog.GetCurrentView()->GetWindowRect(&band);
            EXPECT_EQ(band.top, CQV_MivoMyPatternsDialog::kBandTop) << c.grow;
            EXPECT_EQ(band.Height(), c.bandHeight) << c.grow;
        }
        // The image page takes the band's size when it is shown.
        w->resize(width, height + 100);
        QApplication::processEvents();
        ASSERT_TRUE(dialog.SelectView(1));
        QV_RECT band;
        dialog.GetCurrentView()->GetWindowRect(&band);
        EXPECT_EQ(band.Height(), 324);
        EXPECT_FALSE(dialog.SelectView(2));
        EXPECT_FALSE(dialog.SelectView(-1));
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetImageView());
    });
}

TEST_F(PatternChooserTest, AFillsPictureIsChosenAgainOnTheImageTabOrAddedThere)
{
    WritePattern("Bricks", 1, 0, 0);
    WritePattern("Waves", 0, 0, 1);
    ChoosePattern([](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        ASSERT_NE(Pick(dialog, "Waves"), nullptr);
        Click(w, "bOk");
    });
    ASSERT_EQ(PatternFileOf(a), "Waves.png");
    PressForModal<CQV_MivoMyPatternsDialog>("bFco", [this](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetImageView());
        ASSERT_NE(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(fs::path(dialog.GetChosenEntry()->m_Path.GetPathText()).filename(), "Waves.png");
        EXPECT_EQ(w->findChild<QLabel*>("sNam")->text().toStdString(),
                  std::string(dialog.GetChosenEntry()->m_Title.GetString()));
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_images.png")));
        Click(w, "bCancel");
    });
    // A picture in neither page: the fill's own file, outside both folders.
    const std::string elsewhere = dir.path + "/elsewhere";
    fs::create_directories(elsewhere);
    fs::rename(folder + "/Bricks.png", elsewhere + "/Dots.png");
    CQV_MivoPatternFill fill;
    ASSERT_TRUE(fill.SetImageFile(CQV_Path((elsewhere + "/Dots.png").c_str())));
    fill.SetSourceType(1);
    for (CQV_MivoObject* o : {a, b}) {
        o->SetFillType(2);
        o->SetPatternFill(&fill, true);
    }
    SelectObjects({a, b});
    PressForModal<CQV_MivoMyPatternsDialog>("bFco", [&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        EXPECT_EQ(dialog.GetCurrentView(), dialog.GetImageView());
        ASSERT_NE(dialog.GetChosenEntry(), nullptr);
        EXPECT_EQ(dialog.GetChosenEntry()->m_nKind, FILEENTRY_PATTERN);
        EXPECT_EQ(fs::path(dialog.GetChosenEntry()->m_Path.GetPathText()).filename(), "Dots.png");
        EXPECT_EQ(dialog.GetImageView()->GetImages()->m_Files.size(), 2u);
        // A picture dropped on the window is no pattern package: nothing happens.
        EXPECT_FALSE(dialog.OnFileDropped((folder + "/Waves.png").c_str()));
        Click(w, "bCancel");
    });
    EXPECT_EQ(g_PatternChooserNotices, 0);
}

TEST_F(PatternChooserTest, ADroppedPatternPackageJoinsTheDownloads)
{
    CQV_Path* folders = Mivo_GetMainAppContext()->folders;
    const CQV_Path oldApp = folders[kMivo_FolderApplication], oldMine = folders[kMivo_FolderMyPatterns],
                   oldDownloads = folders[kMivo_FolderPatternDownloads], oldFavorites = folders[kMivo_FolderFavorites];
    for (const char* name : {"app/Patterns", "Pattern Downloads", "Favorites"})
        fs::create_directories(dir.path + "/" + name);
    folders[kMivo_FolderApplication] = CQV_Path((dir.path + "/app").c_str());
    folders[kMivo_FolderMyPatterns] = CQV_Path(folder.c_str());
    folders[kMivo_FolderPatternDownloads] = CQV_Path((dir.path + "/Pattern Downloads").c_str());
    folders[kMivo_FolderFavorites] = CQV_Path((dir.path + "/Favorites").c_str());
    static char s_Owner;
    ASSERT_NE(Mivo_CreateFileDatabases(&s_Owner), nullptr);
    workspace.m_PatternManager.m_pDatabasesOwner = &s_Owner;
    ASSERT_TRUE(workspace.m_PatternManager.Load());
    const std::string dropped = dir.path + "/X.MIVOPAT";
    {
        // A package around a picture cairo wrote, kept out of the pattern folders.
        WritePattern("Inner", 0, 1, 0);
        const std::string picture = dir.path + "/Inner.png";
        fs::rename(folder + "/Inner.png", picture);
        CQV_MivoDigiPattern package;
        auto* header = new CQV_MivoDigiFile_TagHeader();
        header->SetTitle(CQV_String("Inner"));
        package.SetHeader(header);
        auto* tag = new CQV_MivoDigiFile_TagContentPattern();
        ASSERT_TRUE(tag->SetImageFile(CQV_Path(picture.c_str())));
        package.SetContentPattern(tag);
        ASSERT_TRUE(package.Save(CQV_Path(dropped.c_str()), 0)) << package.GetErrorText();
    }
    ChoosePattern([&](CQV_MivoMyPatternsDialog& dialog, QWidget* w) {
        CQV_MivoFileEntry* downloads = workspace.m_PatternManager.m_pDownloadsFolder;
        ASSERT_NE(downloads, nullptr);
        EXPECT_TRUE(w->acceptDrops());
        dialog.OnDropFile(CQV_Path(dropped.c_str()));
        ASSERT_EQ(downloads->m_Files.size(), 1u);
        EXPECT_EQ(fs::path(downloads->m_Files[0]->m_Path.GetPathText()).filename(), "X.MIVOPAT");
        EXPECT_EQ(workspace.m_PatternManager.m_pRecentDownloadsFolder->m_Files.size(), 1u);
        w->grab().save(QString::fromStdString(ShotPath("pattern_chooser_library.png")));
        Click(w, "bCancel");
    });
    workspace.m_PatternManager.Clear();
    folders[kMivo_FolderApplication] = oldApp;
    folders[kMivo_FolderMyPatterns] = oldMine;
    folders[kMivo_FolderPatternDownloads] = oldDownloads;
    folders[kMivo_FolderFavorites] = oldFavorites;
}
