// Window > Project Information in the running program: the window shows the notes and
// counts the page's solid fill colours; OK keeps the notes typed with the project,
// Cancel keeps nothing.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "tests/app/ui/MainWindowDesign_p.h"

using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_project_info {

constexpr const char* kWindow = "CQVNS_MivoProjectInfoWindowController";

class MainWindowProjectInfo : public mivora_test::MainWindowDesignTest {
protected:
    // The page's shapes without children and with a solid fill, by colour, read from the page.
    std::map<std::string, int> PageColours()
    {
        std::map<std::string, int> out;
        std::function<void(const CQV_MivoObject*)> walk = [&](const CQV_MivoObject* o) {
            if (o->m_Children.empty() && o->m_Type != kMivoTypeGlyph) {
                int32_t fill = 0;
                CQV_Color c;
                o->GetFillType(fill);
                o->GetFillColor(c);
                if (fill == 1) {
                    char key[16];
                    std::snprintf(key, sizeof(key), "%02X %02X %02X", int(c.fRed * 255 + 0.5), int(c.fGreen * 255 + 0.5),
                                  int(c.fBlue * 255 + 0.5));
                    ++out[key];
                }
            }
            for (const CQV_MivoObject* child : o->m_Children)
                walk(child);
        };
        walk(Page()->m_pRoot);
        return out;
    }
};

TEST_F(MainWindowProjectInfo, NotesAreKeptOnOkAndColoursAreCounted)
{
    StartWithShapes(false);
    const std::map<std::string, int> expected = PageColours();
    ASSERT_FALSE(expected.empty());
    std::string title;
    std::vector<std::string> tabs;
    std::map<std::string, int> listed;
    std::string total;
    WindowSteps ok;
    ok.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        auto* tab = w->findChild<QTabWidget*>("tbPr");
        ASSERT_NE(tab, nullptr);
        for (int i = 0; i < tab->count(); ++i)
            tabs.push_back(tab->tabText(i).toStdString());
        mivora_test::TypeInto(w, "eWeb", "https://example.org/me");
        tab->setCurrentIndex(1);
        QWidget* colours = w->findChild<QWidget*>("CQVNS_MivoProjectInfoColorsViewController");
        ASSERT_NE(colours, nullptr);
        auto* list = colours->findChild<QTreeView*>("lvSz");
        ASSERT_NE(list, nullptr);
        for (int r = 0; r < list->model()->rowCount(); ++r)
            listed[list->model()->index(r, 0).data().toString().toStdString()] =
                list->model()->index(r, 1).data().toString().toInt();
        if (auto* count = colours->findChild<QLabel*>("sCnt"))
            total = count->text().toStdString();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/project_info_colours.png"));
        mivora_test::ClickShown(w, "bOk");
    });
    ASSERT_TRUE(PickAndAnswer("mWNt", ok));
    EXPECT_EQ(title, "Project Information");
    EXPECT_EQ(tabs, (std::vector<std::string>{"Notes", "Colours", "Fonts"}));
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(total, std::to_string(expected.size()));
    EXPECT_EQ(std::string(Document()->m_ProjectInfo.m_Website.GetString()), "https://example.org/me");
    EXPECT_TRUE(Document()->m_ProjectInfo.HasNotes());

    WindowSteps cancel;
    cancel.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, [&](QWidget* w) {
        mivora_test::TypeInto(w, "eTit", "Not kept");
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_TRUE(PickAndAnswer("mWNt", cancel));
    EXPECT_EQ(Document()->m_ProjectInfo.m_Title.GetLength(), 0u);
    ExpectNoMessages();
}

}  // namespace main_window_project_info
