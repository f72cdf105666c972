// The document section's grid boxes in the real main window: in millimetres a
// distance of 25.4 is one inch, the mat snaps by distance / subdivisions, and
// the preferences written at exit hold both; typed nonsense and zero change nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_GridStep.h"
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "tests/app/ui/RunningAppTest_p.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace main_window_document_grid {

// Adds nothing to the running-app fixture; it only gives the grid test a suite name of its own.
class MainWindowDocumentGrid : public mivora_test::RunningAppTest {};

TEST_F(MainWindowDocumentGrid, TypedGridValuesSetTheMatsGridStepAndAreStored)
{
    StartRunningApp();
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    QV_SendMainMenuCommand(QV_FourCC("new "));
    QCoreApplication::processEvents();
    m_pWorkspace->m_SideBar.SelectSectionByCode(kMivoPropEntryDocument);
    QCoreApplication::processEvents();
    CQV_MivoPropertiesSectionUI4* section = m_pWorkspace->GetPropertiesUI()->GetSection(QV_PROPERTIES_DOCUMENT);
    auto* root = static_cast<QWidget*>(QV_GetDialogView(section));
    ASSERT_NE(root, nullptr);
    auto tagged = [root](const char* tag) { return QV_FindTaggedWidget(root, QV_NameToTag(QString::fromLatin1(tag))); };
    // qobject_cast yields null both for a missing widget and for one of another class, so the
    // asserts below catch either before a box is used.
    auto* units = qobject_cast<QComboBox*>(tagged("mDun"));
    auto* distance = qobject_cast<QLineEdit*>(tagged("eGrd"));
    auto* subdivisions = qobject_cast<QLineEdit*>(tagged("eGrs"));
    ASSERT_NE(units, nullptr);
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(subdivisions, nullptr);
    // setCurrentIndex alone doesn't emit activated, which Qt keeps for a user's choice, so the
    // signal is sent by hand. This has to come before the typing, since "25.4" carries no unit of
    // its own.
    units->setCurrentIndex(1);
    emit units->activated(1);
    QCoreApplication::processEvents();
    // The rows build on each other, so their order matters: 50.8 mm gives 2 inches, and with the 4
    // subdivisions from the row before the step is 2 / 4 = 0.5 inch. The last three rows expect
    // those same values again. A divisions of -1 leaves the count and the step unchecked, as no
    // count has been typed yet.
    const struct {
        QLineEdit* box;
        const char* typed;
        double inches;
        int64_t divisions;
    } steps[] = {
        {distance, "25.4", 1.0, -1},
        {subdivisions, "4", 1.0, 4},
        {distance, "50.8 mm", 2.0, 4},
        {distance, "zero", 2.0, 4},
        {distance, "0", 2.0, 4},
        {subdivisions, "0", 2.0, 4},
    };
    for (const auto& s : steps) {
        s.box->setFocus();
        s.box->setText(QString::fromLatin1(s.typed));
        // setText doesn't emit editingFinished, so the end of typing is signalled by hand.
        emit s.box->editingFinished();
        QCoreApplication::processEvents();
        const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
        EXPECT_NEAR(settings.m_fUserGridHdistance, s.inches, 1e-9) << s.typed;
        if (s.divisions > 0) {
            EXPECT_EQ(settings.m_nUserGridHsubdivisions, s.divisions) << s.typed;
            EXPECT_NEAR(Mivo_GetGridStep(), s.inches / double(s.divisions), 1e-9) << s.typed;
        }
    }
    // The box shows the distance kept, in millimetres.
    EXPECT_EQ(distance->text().toStdString(), "50.80 mm");
    // The exit sequence must run before the preferences are opened, because it writes the values
    // read back below.
    ASSERT_TRUE(m_pWorkspace->RunExitSequence());
    QV_PREFS prefs;
    double stored = 0;
    long storedDivisions = 0;
    ASSERT_TRUE(QV_PrefsOpen(&prefs, kMivo_SettingsDomain, QV_PREFS_SCOPE_USER));
    // EXPECT rather than ASSERT lets a failed read still reach QV_PrefsClose; the variables start
    // at 0.
    EXPECT_TRUE(QV_PrefsGetDouble(&prefs, "user_grid_hdistance", stored));
    EXPECT_TRUE(QV_PrefsGetLong(&prefs, "user_grid_hsubdivisions", storedDivisions));
    QV_PrefsClose(&prefs);
    // The distance is stored in inches, 2.0, though the box shows 50.80 mm.
    EXPECT_NEAR(stored, 2.0, 1e-9);
    EXPECT_EQ(storedDivisions, 4);
}

} // namespace main_window_document_grid
