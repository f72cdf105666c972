// The workspace's hooks reach the side bar's sections: sections that record the
// calls they get stand in the places of Document, Text, Appearance, Style,
// Layers and Hints; the position section is the real one.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/app/ui/TestWorkspace.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

// Checks which workspace calls reach which side bar sections, and in what order. Six recording
// sections write to one log held by the fixture, so comparing the whole log catches a missing,
// extra, repeated or misplaced call. The position section writes nothing there, so its boxes are
// read instead. SetUp puts the recorders in before the side bar is created and empties the log
// afterwards, so a test sees only the calls it causes.
class RecordingSection : public CQV_MivoPropertiesSectionUI4 {
public:
    RecordingSection(CQV_MivoPropertiesUI4* pOwner, const char* pName, std::vector<std::string>* pLog)
        : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropSectionViewController", 100, 1), m_pName(pName),
          m_pLog(pLog)
    {
    }
    void UpdateControls() override { Log("update"); }
    void OnUnitsChanged() override { Log("units"); }
    void OnCutterChanged() override { Log("cutter"); }
    void OnLayersChanged() override { Log("layers"); }

private:
    // An entry is the event, a space and the section's name, such as "units Text".
    void Log(const char* what) { m_pLog->push_back(std::string(what) + " " + m_pName); }
    // Neither pointer is owned. The name is not copied, so it must outlive the section, as the
    // string literals in SetUp do.
    const char* m_pName;
    std::vector<std::string>* m_pLog;
};

class PropertiesRelays : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            int64_t place;
            const char* name;
        } places[] = {{QV_PROPERTIES_DOCUMENT, "Document"}, {QV_PROPERTIES_TEXT, "Text"},
                      {QV_PROPERTIES_APPEARANCE, "Appearance"}, {QV_PROPERTIES_STYLE, "Style"},
                      {QV_PROPERTIES_LAYERS, "Layers"}, {QV_PROPERTIES_HINTS, "Hints"}};
        for (const auto& p : places)
            ASSERT_TRUE(workspace.m_Properties.ReplaceSection(p.place, new RecordingSection(&workspace.m_Properties,
                                                                                            p.name, &log)));
        page = mivora_test::AddCurrentDocument(workspace);
        ASSERT_NE(page, nullptr);
        workspace.m_SideBar.OnCreate(0, 0, 0);
        // Drops whatever setting up the document and side bar has logged.
        log.clear();
    }
    // The order counts, since vectors are compared item by item. The fifth refreshed section is
    // the position section, which does not log.
    const std::vector<std::string> kFour = {"update Document", "update Text", "update Appearance", "update Style"};

    mivora_test::TestWorkspace workspace;
    CQV_MivoPage* page = nullptr;
    std::vector<std::string> log;
};

// Layers and Hints do log, so their absence from the expected lists shows that these hooks pass
// them by; units and cutter changes go to the same four recorders.
TEST_F(PropertiesRelays, EveryPanelHookRefreshesTheFiveAndNeverLayersOrHints)
{
    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // different types and the braced list could not be deduced.
    for (auto hook : {+[](CQV_MivoWorkspaceUI& w) { w.UpdatePropertiesPanel(); },
                      +[](CQV_MivoWorkspaceUI& w) { w.RefreshProperties(0); },
                      +[](CQV_MivoWorkspaceUI& w) { w.SetPropertiesPreview(false); }}) {
        log.clear();
        hook(workspace);
        EXPECT_EQ(log, kFour);
    }
    log.clear();
    workspace.NotifyUnitsChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"units Document", "units Text", "units Appearance", "units Style"}));
    log.clear();
    workspace.NotifyCutterChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"cutter Document", "cutter Text", "cutter Appearance", "cutter Style"}));
}

// A refresh of one section must not touch its neighbours, and both layer hooks arrive as a layers
// call, not as an update.
TEST_F(PropertiesRelays, SingleSectionsAndTheLayersHaveHooksOfTheirOwn)
{
    workspace.RefreshPropertiesSection(QV_PROPERTIES_STYLE);
    EXPECT_EQ(log, (std::vector<std::string>{"update Style"}));
    log.clear();
    workspace.RefreshLayersSection();
    workspace.RefreshLayersPanel(false);
    EXPECT_EQ(log, (std::vector<std::string>{"layers Layers", "layers Layers"}));
}

TEST_F(PropertiesRelays, TheFifthIsThePositionSectionAndTheMatsMovesReachIt)
{
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.AddRect(CQV_Rect<double>(96, 96, 288, 192));
    shape->RecomputeBounds();
    page->AddObject(shape, 0, nullptr);
    // The workspace is not told of this selection, so the later panel update is what has to bring
    // it to the boxes.
    page->m_Selection.Add(shape, false, false);
    // Widgets need a QApplication, and SetUp makes no explicit call for one, so it is ensured
    // before the section's view is built.
    QV_TestQtApp();
    ASSERT_TRUE(workspace.m_Properties.AttachToSideBar());
    auto* view = static_cast<QWidget*>(QV_GetDialogView(workspace.m_Properties.GetPosSize()));
    ASSERT_NE(view, nullptr);
    auto text = [view](const char* tag) {
        auto* box = qobject_cast<QLineEdit*>(QV_FindTaggedWidget(view, QV_NameToTag(QString::fromLatin1(tag))));
        return box ? box->text().toStdString() : std::string("<no box>");
    };
    log.clear();
    workspace.UpdatePropertiesPanel();
    EXPECT_EQ(log, kFour);
    // The rectangle runs from 96 to 288 across, at 96 to the inch: 192 / 96 = 2 in.
    EXPECT_EQ(text("ePsw"), "2.000 in");
    // A live move of the mat: only the boxes follow.
    log.clear();
    page->m_Selection.MoveTo(3, 4);
    workspace.RefreshPositionPanel();
    // An empty log proves that the recorders were spared, while the boxes below show the position
    // section did follow, to 3 and 4 inches.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(text("ePsx"), "3.000 in");
    EXPECT_EQ(text("ePsy"), "4.000 in");
}

} // namespace
