// The choosers of the workspace's factories in the running program: File > Install
// Font... offers the font files, takes the one chosen and says it is installed; a file
// that is no font is refused in words; the presets' filters as the panels list them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/CQV_MivoChooseFileUI.h"
#include "tests/app/ui/MainWindowDesign_p.h"

namespace main_window_choosers {

class MainWindowChoosers : public mivora_test::MainWindowDesignTest {
protected:
    std::string Messages()
    {
        std::string out;
        for (const auto& shown : m_Boxes.GetShown())
            out += shown.title + ": " + shown.text + "\n";
        return out;
    }
};

TEST_F(MainWindowChoosers, InstallFontOffersFontFilesAndInstallsTheChosenOne)
{
    StartRunningApp();
    ASSERT_TRUE(Offered("mTlf"));
    m_Panels.Queue({"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"});
    Pick("mTlf");
    ASSERT_EQ(m_Panels.GetAsked().size(), 1u);
    const auto& asked = m_Panels.GetAsked()[0];
    ASSERT_FALSE(asked.filterNames.empty());
    EXPECT_EQ(asked.filterNames.front(), "Readable Files (*.ttf, *.otf, *.opf)");
    EXPECT_EQ(asked.filterNames.size(), 5u) << "the combined filter, one per pattern and All Files";
    EXPECT_EQ(asked.extensions, (std::vector<std::string>{"ttf", "otf", "opf", "ttf", "otf", "opf", "*"}));
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 5000));
    EXPECT_EQ(Messages(), "Font Installed: The font \"DejaVu Serif Book\" is installed and can be used now.\n");

    // A picture chosen instead is refused in words; a cancelled panel does nothing.
    m_Boxes.ClearShown();
    m_Panels.Queue({MivoraTestPath("tests/app/files/data/svg/shapes.svg")});
    Pick("mTlf");
    ASSERT_TRUE(mivora_test::PumpUntil([&] { return m_Boxes.GetCount() > 0; }, 5000));
    EXPECT_EQ(Messages(), "Error: The font could not be read. Choose a TrueType or OpenType font file.\n");
    m_Boxes.ClearShown();
    Pick("mTlf");
    mivora_test::PumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_Boxes.GetCount(), 0u);
}

// The presets' filters, and a file name in capitals matched by its filter.
TEST_F(MainWindowChoosers, PresetsListTheirFiltersAndMatchNamesInAnyCase)
{
    StartRunningApp();
    CQV_MivoChooseFileUI open(m_pWorkspace);
    open.SetImageFilters();
    const CQV_FileFilter& images = open.m_Settings.m_Filters;
    ASSERT_EQ(images.GetFilterCount(), 7);
    EXPECT_EQ(images.GetFilter(0)->m_Name, "Readable Files (*.bmp, *.gif, *.jpg, *.png, *.tiff)");
    EXPECT_TRUE(CQV_FileFilter::FilterMatches(images.GetFilter(0), "JPG")) << "PHOTO.JPG";
    EXPECT_FALSE(CQV_FileFilter::FilterMatches(images.GetFilter(0), "svg"));
    EXPECT_NE(open.m_Settings.m_Flags & QV_FILEDIALOG_SHOW_FORMATS, 0);

    CQV_MivoChooseFileUI readable(m_pWorkspace);
    readable.SetReadableFilters();
    EXPECT_EQ(readable.m_Settings.m_Filters.GetFilterCount(), 12);
    EXPECT_TRUE(CQV_FileFilter::FilterMatches(readable.m_Settings.m_Filters.GetFilter(0), "VESK5"));
    CQV_MivoChooseFileUI projects(m_pWorkspace);
    projects.SetProjectFilters();
    EXPECT_EQ(projects.m_Settings.m_Filters.GetFilterCount(), 7);

    CQV_MivoSaveFileUI save(m_pWorkspace);
    save.SetExportFilters();
    EXPECT_EQ(save.m_pSettings->m_Filters.GetFilterCount(), 6) << "no combined filter and no All Files";
    CQV_MivoSaveFileUI saveProject(m_pWorkspace);
    saveProject.SetProjectFilters();
    ASSERT_EQ(saveProject.m_pSettings->m_Filters.GetFilterCount(), 1);
    EXPECT_TRUE(CQV_FileFilter::FilterMatches(saveProject.m_pSettings->m_Filters.GetFilter(0), "vesk5"));

    // The folder chooser answers the folder the panel gives.
    CQV_MivoChooseFolderUI folder(m_pWorkspace);
    m_Panels.Queue({m_Home.path});
    ASSERT_TRUE(folder.Run());
    EXPECT_EQ(folder.m_Path.GetPathString(), m_Home.path);
    EXPECT_FALSE(folder.Run()) << "cancelled";
}

} // namespace main_window_choosers
