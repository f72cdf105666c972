// The side bar's Position and Size boxes in the running program around Object >
// Ungroup: an imported group selected shows its place and size; Ungroup leaves nothing
// selected, and the boxes are then greyed out, keeping the text they showed, as after
// any other step that leaves nothing selected (Edit > Deselect All, a click on the
// empty mat).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/app/ui/MatClick_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace main_window_pos_size_after_ungroup {

// One group of three shapes, 240 by 100 pixels, well inside a 12-inch mat.
constexpr const char* kGroupSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">
  <g>
    <rect x="10" y="10" width="60" height="60" fill="#3080c0"/>
    <circle cx="120" cy="50" r="40" fill="#30c080"/>
    <rect x="200" y="70" width="50" height="40" fill="#c03030"/>
  </g>
</svg>
)svg";

constexpr std::array<const char*, 4> kBoxes = {"ePsx", "ePsy", "ePsw", "ePsh"};

struct Boxes {
    std::array<std::string, 4> text;
    std::array<bool, 4> enabled{};
};

class MainWindowPosSizeAfterUngroup : public mivora_test::MainWindowDesignTest {
public:
    // The cases' steps reach the program through the fixture.
    using MainWindowDesignTest::Pick;

    // A new project with the group imported, out of the import's folder and selected,
    // the window shown at 1200 by 800.
    void StartWithGroup()
    {
        StartRunningApp();
        const std::string drawing = m_Files.Write("group.svg", kGroupSvg);
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, drawing));
        mivora_test::UnfoldLayerFolders(*m_pWorkspace);
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
    }
    Boxes Read()
    {
        QCoreApplication::processEvents();
        Boxes out;
        for (size_t i = 0; i < kBoxes.size(); ++i) {
            auto* root = static_cast<QWidget*>(
                QV_GetDialogView(m_pWorkspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_POSITION_AND_SIZE)));
            auto* box = root ? qobject_cast<QLineEdit*>(QV_FindTaggedWidget(root, QV_NameToTag(kBoxes[i]))) : nullptr;
            EXPECT_NE(box, nullptr) << kBoxes[i];
            if (!box)
                continue;
            out.text[i] = box->text().toStdString();
            out.enabled[i] = box->isEnabled();
        }
        return out;
    }
    // What the boxes must show for the selection: X and Y of its top left, its size.
    Boxes OfSelection()
    {
        CQV_Rect<double> b;
        Page()->m_Selection.GetBounds(b, 0);
        double w = 0, h = 0;
        Page()->m_Selection.GetSize(&w, &h);
        Boxes out;
        const double values[4] = {b.left, b.top, w, h};
        for (size_t i = 0; i < 4; ++i) {
            out.text[i] = QString::number(values[i], 'f', 3).toStdString() + " in";
            out.enabled[i] = true;
        }
        return out;
    }
    // A click of the user on the mat two inches right of and below the selection, clear of
    // its frame's handles and the rotation ring round them.
    void ClickBesideTheSelection()
    {
        CQV_Rect<double> b;
        Page()->m_Selection.GetBounds(b, 0);
        mivora_test::ClickMatAt(m_pWorkspace->GetMat(), b.right + 2, b.bottom + 2);
    }
    void SaveShot(const std::string& name)
    {
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        m_pWindow->grab().toImage().save(QString::fromStdString(std::string(folder ? folder : ".") + "/" + name));
    }
    static void ExpectShown(const Boxes& seen, const Boxes& wanted, bool enabled)
    {
        for (size_t i = 0; i < kBoxes.size(); ++i) {
            EXPECT_EQ(seen.text[i], wanted.text[i]) << kBoxes[i];
            EXPECT_EQ(seen.enabled[i], enabled) << kBoxes[i];
        }
    }

    mivora_test::TempDir m_Files;
};

// Each step leaves nothing selected (Ungroup hands the shapes back unselected): the boxes
// are greyed out and keep the group's values, whichever step it was.
TEST_F(MainWindowPosSizeAfterUngroup, NothingSelectedGreysTheBoxesAfterUngroupAsAfterOtherSteps)
{
    struct Case {
        const char* name;
        std::function<void(MainWindowPosSizeAfterUngroup&)> step;
    };
    const Case cases[] = {
        {"Edit > Deselect All", [](auto& t) { t.Pick("mDsl"); }},
        {"a click on the empty mat", [](auto& t) { t.ClickBesideTheSelection(); }},
        {"Object > Ungroup", [](auto& t) { t.Pick("mObu"); }},
        {"Object > Ungroup, then a click on the empty mat",
         [](auto& t) {
             t.Pick("mObu");
             t.ClickBesideTheSelection();
         }},
    };
    ASSERT_NO_FATAL_FAILURE(StartWithGroup());
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pick("sall");
        // The shapes an earlier case took apart are grouped again.
        if (Page()->m_Selection.GetCount() > 1)
            Pick("mObg");
        ASSERT_EQ(Page()->m_Selection.GetCount(), 1);
        ASSERT_TRUE(Page()->m_Selection.GetAt(0)->IsGroup());
        const Boxes group = OfSelection();
        ExpectShown(Read(), group, true);
        c.step(*this);
        ASSERT_EQ(Page()->m_Selection.GetCount(), 0);
        const Boxes after = Read();
        SaveShot("pos_size_nothing_selected_" + std::to_string(shot++) + ".png");
        ExpectShown(after, group, false);
    }
    ExpectNoMessages();
}

}  // namespace main_window_pos_size_after_ungroup
