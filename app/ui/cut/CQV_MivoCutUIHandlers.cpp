// The handler table per cutter kind, the factories of the windows of a send and
// the show operations that pair each factory with the workspace's runner.

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoRegMarksBase.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto.h"
#include "app/cutting/drivers/CQV_MivoDeviceDovrelKarto2.h"
#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/ui/cutter/CQV_MivoCutterTestCutDialog.h"
#include "app/ui/cut/CQV_MivoCutColorJobDialog.h"
#include "app/ui/cutter/CQV_MivoCutterSettingsDialog.h"
#include "app/ui/cut/CQV_MivoCutFlowDialogs.h"
#include "app/ui/cut/CQV_MivoHpglCalibrateDialog.h"
#include "app/ui/cut/CQV_MivoHpglControllerDialogs.h"
#include "app/ui/cutter/CQV_MivoHpglCalibrateEdit.h"
#include "app/cutting/drivers/CQV_MivoDeviceHpgl.h"
#include "app/ui/cut/CQV_MivoCutSettings2Brands.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.h"
#include "app/ui/cut/CQV_MivoCutUI.h"
#include "app/ui/cutter/CQV_MivoDovrelKartoCalibrate.h"
#include "app/ui/cut/Mivo_Print2CutWindows.h"
#include "app/ui/cut/CQV_MivoReadingDeviceAdapter.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/records/Mivo_HookLog.h"

// Decides which windows and which job sequence a send uses for a cutter kind, and builds those
// windows. InitJobContext clears what the last send left behind and stores member pointers by the
// kind of the cutter it is given; the show operations behind those pointers call a virtual factory
// and hand its window to a workspace runner. The factories read m_pCutter, the driver and the mark
// set at the moment of the call, so m_pCutter has to name the same cutter the table was filled
// for. All reading windows of a context share one reading record, which lives until the next
// InitJobContext. A factory that has no fitting window returns null, and that null travels on
// through the show operation.
void CQV_MivoCutUI::InitJobContext(CQV_MivoCutter* pCutter)
{
    // Reading windows receive this record as a plain pointer, so none of them may still be open
    // here. Deleting it also drops the marks measured for the previous send, which would otherwise
    // be applied to a new one.
    delete m_pPrint2CutState;
    m_pPrint2CutState = nullptr;
    m_pToolChangeJob = 0;
    m_pfnBegin = nullptr;
    // Every slot is emptied first because the switch below assigns just the slots a kind has.
    // Going from kind 59 to kind 54 without this would leave the mat-origin and cutter-settings
    // windows of 59 in the table.
    m_pfnShowCutSettings = m_pfnShowCutterSettings = m_pfnShowTestCut = nullptr;
    m_pfnShowPrintAndCut = m_pfnShowPrintAndCutAlt = nullptr;
    m_pfnShowCalibrate = m_pfnShowCalibrateEdit = m_pfnShowCalibrateAlt = nullptr;
    m_pfnShowMatOrigin = m_pfnShowSetOrigin = m_pfnShowReplaceTool = nullptr;
    m_pCurrentJob = nullptr;
    m_CutArea[0] = m_CutArea[1] = m_CutArea[2] = m_CutArea[3] = 0.0;
    m_JobCount = 0;
    m_NextJob = 0;
    m_JobList.Reset();
    // The plain sequence is set before the early return below, so these two slots are never null
    // after this call, even for a cutter with no windows at all.
    m_pfnBeginJobs = &CQV_MivoCutUI::BeginJobs;
    m_pfnNextJob = &CQV_MivoCutUI::NextJob;

    // A null cutter counts as kind 0, which the range check turns away.
    const int64_t kind = pCutter ? pCutter->m_Kind : 0;
    // A kind turned away here leaves m_pfnBegin and all window slots null and has no reading
    // record. Kind 71 goes on to the default case, while 72 and 19 return here.
    if (kind < 2 || kind > 71 || kind == 9 || kind == 14 || kind == 19 || kind == 69)
        return;
    // Each accepted kind starts through StartCut, so a null m_pfnBegin after this call means the
    // kind was not accepted.
    m_pfnBegin = &CQV_MivoCutUI::StartCut;
    // Both flags start true and a case clears what it does not want: kinds 18 and 48 keep the
    // plain job sequence but get a reading record, kind 10 clears both, and the rest keep both.
    bool toolSequence = true;
    bool state = true;
    switch (kind) {
    // The cut window is the single window slot of this kind. With no print-and-cut slot there is
    // nothing to fill a reading record, so none is made.
    case 10:
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettingsKind10;
        toolSequence = false;
        state = false;
        break;
    case 18:
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettingsGraphtec;
        m_pfnShowCutterSettings = &CQV_MivoCutUI::ShowCutterSettings;
        // Print-and-cut sits in the alternative slot alone, and its factory gives a window just
        // for mark sets the sensor scans. The main slot stays null.
        m_pfnShowPrintAndCutAlt = &CQV_MivoCutUI::ShowHpglPrint2Cut;
        toolSequence = false;
        break;
    case 48:
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettingsRoland;
        m_pfnShowCutterSettings = &CQV_MivoCutUI::ShowCutterSettings;
        toolSequence = false;
        break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 68:
        // These five kinds have neither a cutter-settings nor a test-cut window, and their
        // print-and-cut uses the alternative slot.
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettingsSilhouette;
        m_pfnShowPrintAndCutAlt = &CQV_MivoCutUI::ShowSilhouettePrint2Cut;
        m_pfnShowCalibrateEdit = &CQV_MivoCutUI::ShowSilhouetteCalibrateEdit;
        break;
    case 58:
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettingsKarto1;
        m_pfnShowCutterSettings = &CQV_MivoCutUI::ShowCutterSettings;
        m_pfnShowPrintAndCut = &CQV_MivoCutUI::ShowKarto1Print2Cut;
        m_pfnShowCalibrate = &CQV_MivoCutUI::ShowKarto1Calibrate;
        m_pfnShowCalibrateEdit = &CQV_MivoCutUI::ShowKarto1CalibrateEdit;
        break;
    // This is the one case that fills the mat-origin slot; for other kinds it stays null.
    case 59:
    case 60:
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettingsKarto2;
        m_pfnShowCutterSettings = &CQV_MivoCutUI::ShowCutterSettings;
        m_pfnShowPrintAndCut = &CQV_MivoCutUI::ShowKarto2Print2Cut;
        m_pfnShowCalibrate = &CQV_MivoCutUI::ShowKarto2Calibrate;
        m_pfnShowCalibrateEdit = &CQV_MivoCutUI::ShowKarto2CalibrateEdit;
        m_pfnShowMatOrigin = &CQV_MivoCutUI::ShowKarto2MatOrigin;
        break;
    // All accepted kinds without a case of their own land here, 21, 33, 61 and 65 among them. They
    // share this table, and CreateCutSettingsDialog still gives those four their own cut window
    // class.
    default:
        m_pfnShowCutSettings = &CQV_MivoCutUI::ShowCutSettings;
        m_pfnShowCutterSettings = &CQV_MivoCutUI::ShowCutterSettings;
        m_pfnShowTestCut = &CQV_MivoCutUI::ShowTestCut;
        m_pfnShowPrintAndCut = &CQV_MivoCutUI::ShowPrint2CutSp;
        m_pfnShowPrintAndCutAlt = &CQV_MivoCutUI::ShowHpglPrint2Cut;
        m_pfnShowCalibrate = &CQV_MivoCutUI::ShowCalibrate;
        m_pfnShowCalibrateEdit = &CQV_MivoCutUI::ShowCalibrateEdit;
        m_pfnShowCalibrateAlt = &CQV_MivoCutUI::ShowCalibrateEditAlt;
        m_pfnShowSetOrigin = &CQV_MivoCutUI::ShowSetOrigin;
        m_pfnShowReplaceTool = &CQV_MivoCutUI::ShowReplaceTool;
        // These kinds take the general table and then replace single slots, so this has to come
        // after the assignments above. Kind 29 changes both print-and-cut slots; kind 37 changes
        // the alternative one and keeps ShowPrint2CutSp in the main slot.
        if (kind == 29) {
            m_pfnShowPrintAndCut = &CQV_MivoCutUI::ShowKnkForcePrint2Cut;
            m_pfnShowPrintAndCutAlt = &CQV_MivoCutUI::ShowKnkForcePrint2CutAlt;
        } else if (kind == 30) {
            // ShowHpglPrint2CutAlt uses the same factory and runner as ShowHpglPrint2Cut, so the
            // two behave alike unless a subclass overrides one of them.
            m_pfnShowPrintAndCutAlt = &CQV_MivoCutUI::ShowHpglPrint2CutAlt;
            m_pfnShowCalibrateEdit = &CQV_MivoCutUI::ShowKnkOrbitCalibrateEdit;
        } else if (kind == 37) {
            m_pfnShowPrintAndCutAlt = &CQV_MivoCutUI::ShowPazzlesVuePrint2Cut;
        }
        break;
    }
    // The two pointers change together: the function that begins a sequence and the one that steps
    // to its next job have to belong to the same pair.
    if (toolSequence) {
        m_pfnBeginJobs = &CQV_MivoCutUI::BeginToolJobs;
        m_pfnNextJob = &CQV_MivoCutUI::NextToolJob;
    }
    // The parentheses zero the record, so bRead is 0 and the first reading window finds no earlier
    // reading. Without a record m_pPrint2CutState stays null, and the factories pass that null on.
    if (state)
        m_pPrint2CutState = new PRINT2CUT_PASS_STATE();
}

// ---- factories

CQV_MivoCutterWindow* CQV_MivoCutUI::CreateCutSettingsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                            CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
{
    // Every kind gets a cut window: its own, its family's, or the base window.
    CQV_MivoCutSettings2Dialog* pDialog = nullptr;
    // This switch picks the window class, while the table in InitJobContext picks the show
    // operation and with it the runner. A kind that gets its own window needs a case here even
    // when the table treats it as general; a missing cutter gives the base window.
    switch (m_pCutter ? m_pCutter->m_Kind : 0) {
    case 58: pDialog = new CQV_MivoCutSettings2DovrelKarto1Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 59:
    case 60: pDialog = new CQV_MivoCutSettings2DovrelKarto2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 18: pDialog = new CQV_MivoCutGraphtec2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 48: pDialog = new CQV_MivoCutRoland2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 21: pDialog = new CQV_MivoCutFoison2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 29: pDialog = new CQV_MivoCutKnkForce2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 33: pDialog = new CQV_MivoCutMasterVinylCutter2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 68: pDialog = new CQV_MivoCutSilhouette2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 61: pDialog = new CQV_MivoCutSilverBullet2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    case 65: pDialog = new CQV_MivoCutUSCutter2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    default: pDialog = new CQV_MivoCutSettings2Dialog(pWorkspace, pData, pJobs, pDevice); break;
    }
    // Create runs before the two fields below are set, so code reached from it cannot rely on this
    // function's values for m_pCutter or m_pCutUI. The cutter is not among the constructor's
    // arguments either.
    pDialog->Create();
    pDialog->m_pCutter = m_pCutter;
    pDialog->m_pCutUI = this;
    return pDialog;
}

// The window is built from m_pCutter and the driver; the document and the job list play no part in
// it.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateTestCutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*,
                                                        CUT_JOB_LIST*, CQV_MivoDevice* pDevice)
{
    auto* pDialog = new CQV_MivoCutterTestCutDialog(pWorkspace, m_pCutter, pDevice, nullptr);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// The windows of these steps come with their own work; until then the step
// reports that there is no window.
#define MIVO_CUT_NO_WINDOW_YET(name)                                                                        \
    CQV_MivoCutterWindow* CQV_MivoCutUI::name(CQV_MivoWorkspaceHost*, CQV_MivoData*, CUT_JOB_LIST*, CQV_MivoDevice*) \
    {                                                                                                       \
        return nullptr;                                                                                     \
    }
// A null from one of these is not an error in the show operation: it goes to the runner like a
// window would, and the result is what the runner returns for it.
MIVO_CUT_NO_WINDOW_YET(CreateSpareDialog)
MIVO_CUT_NO_WINDOW_YET(CreateSilhouetteCalibrateEditDialog)
MIVO_CUT_NO_WINDOW_YET(CreateCalibrateEditAltDialog)
#undef MIVO_CUT_NO_WINDOW_YET

namespace {

// The reading windows come from the factories the print-and-cut folder installs; an
// empty one is noted in the log and the step has no window. A window made answers to
// the controller that asked for it.
template <typename Device>
CQV_MivoCutterWindow* NewReadingWindow(CQV_MivoCutterWindow* (*make)(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                     CUT_JOB_LIST*, Device*, PRINT2CUT_PASS_STATE*),
                                       CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                       CQV_MivoDevice* pDevice, PRINT2CUT_PASS_STATE* pReading, CQV_MivoCutUI* pCutUI)
{
    // The test is on the driver's real class, not on the cutter kind, and a null driver fails it
    // too. It comes before the check of the factory, so the log notes an empty factory just when
    // the driver would have fitted.
    auto* device = dynamic_cast<Device*>(pDevice);
    if (!device)
        return nullptr;
    if (!make) {
        Mivo_HookEmpty("print-and-cut windows");
        return nullptr;
    }
    // The factory may itself return null, hence the check before the controller is stored.
    CQV_MivoCutterWindow* pDialog = make(pWorkspace, pData, pJobs, device, pReading);
    if (pDialog)
        pDialog->m_pCutUI = pCutUI;
    return pDialog;
}

} // namespace

// The reading windows take the job's reading record; a driver of another family has
// no such window (the step says so in words).
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto1Print2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                       CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                       CQV_MivoDevice* pDevice)
{
    // Device is deduced from the fourth parameter of the factory pointer, so the declaration of
    // pNewKarto1 decides which driver class the cast accepts. The reading record is lent, not
    // given: this controller deletes it.
    return NewReadingWindow(Mivo_GetPrint2CutWindowFactories().pNewKarto1, pWorkspace, pData, pJobs, pDevice,
                            m_pPrint2CutState, this);
}

// The Silhouette family's cutters find the marks with their own sensor.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateSilhouettePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                    CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                    CQV_MivoDevice* pDevice)
{
    // The kinds 54 to 57 and 68 come here through the alternative slot. The driver has to be of
    // the class that the factory's own signature names.
    return NewReadingWindow(Mivo_GetPrint2CutWindowFactories().pNewSilhouette, pWorkspace, pData, pJobs, pDevice,
                            m_pPrint2CutState, this);
}

// Serves kinds 59 and 60 alike, since the factory is told the driver and the record but not the
// kind.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto2Print2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                       CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                       CQV_MivoDevice* pDevice)
{
    return NewReadingWindow(Mivo_GetPrint2CutWindowFactories().pNewKarto2, pWorkspace, pData, pJobs, pDevice,
                            m_pPrint2CutState, this);
}

// The KNK Force reads the marks with its camera, whichever way its marks are read.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateKnkForcePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                  CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                  CQV_MivoDevice* pDevice)
{
    // Kind 29 arrives here from both of its print-and-cut slots, and the mark set is not
    // consulted, unlike in CreateManualPrint2CutDialog.
    return NewReadingWindow(Mivo_GetPrint2CutWindowFactories().pNewKnkForce, pWorkspace, pData, pJobs, pDevice,
                            m_pPrint2CutState, this);
}

// The call goes through the virtual function, so a subclass that overrides
// CreateKnkForcePrint2CutDialog changes both slots at once.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateKnkForcePrint2CutAltDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                     CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                     CQV_MivoDevice* pDevice)
{
    return CreateKnkForcePrint2CutDialog(pWorkspace, pData, pJobs, pDevice);
}

// The manual reading of the HPGL family: the user puts the laser pointer on each mark.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateManualPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                                CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
{
    // Null here does not yet end the step: a driver of another class can still be wrapped below if
    // the marks are scanned.
    auto* device = dynamic_cast<CQV_MivoDeviceHpgl*>(pDevice);
    // A mark set the cutter's sensor scans is read automatically, the others by hand.
    const bool scanned = ReadsItsOwnMarks();
    // The mark set alone chooses between the two factories. The kind is passed to them as an
    // argument because one factory serves many kinds.
    const auto make = scanned ? Mivo_GetPrint2CutWindowFactories().pNewHpglAuto
                              : Mivo_GetPrint2CutWindowFactories().pNewHpglManual;
    // The previous adapter goes before anything can return, so a call that yields no window leaves
    // no old adapter behind. A window still using that adapter must be closed by now.
    m_pReadingAdapter.reset();
    if (!device && scanned && pDevice) {
        // The Graphtec and Pazzles drivers speak their own languages: the automatic
        // reading drives them through a controller that hands each call on.
        m_pReadingAdapter = std::make_unique<CQV_MivoReadingDeviceAdapter>(pDevice);
        // The member keeps ownership and the window gets a plain pointer, so the adapter has to
        // stay alive as long as the window. The adapter in turn works through pDevice, which must
        // not be deleted while the reading runs.
        device = m_pReadingAdapter.get();
    }
    // Reached with null when there is no driver, or when a driver of another class meets marks
    // that are read by hand. Kind 18 with a Graphtec mark set and a driver that is not HPGL
    // passes, because the adapter has taken the driver's place.
    if (!device)
        return nullptr;
    if (!make) {
        Mivo_HookEmpty("print-and-cut windows");
        return nullptr;
    }
    // The window gets the adapter or the HPGL driver itself and cannot tell them apart by type.
    // Results go into the shared record, which a later pass of the same context is given again.
    CQV_MivoCutterWindow* pDialog = make(Kind(), pWorkspace, pData, pJobs, device, m_pPrint2CutState);
    if (pDialog)
        pDialog->m_pCutUI = this;
    return pDialog;
}

// The reading of cutters whose sensor finds the marks: the automatic reading for the
// sets the sensor scans; the others have none yet.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateHpglPrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                              CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
{
    // Without this check the shared function below would answer a hand-read mark set with the
    // manual window, which this slot is not meant to offer.
    if (!ReadsItsOwnMarks())
        return nullptr;
    // The function called asks ReadsItsOwnMarks again and gets the same answer, so from here it
    // takes the automatic factory.
    return CreateManualPrint2CutDialog(pWorkspace, pData, pJobs, pDevice);
}

// The Pazzles cutters find the marks themselves: their reading is the automatic one.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreatePazzlesVuePrint2CutDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                    CQV_MivoData* pData, CUT_JOB_LIST* pJobs,
                                                                    CQV_MivoDevice* pDevice)
{
    // There is no check of the marks here: an AutoScanPazzles set gives the automatic window, and
    // a set outside the three scanned classes would give the manual one.
    return CreateManualPrint2CutDialog(pWorkspace, pData, pJobs, pDevice);
}

// The sets a cutter's own sensor scans: the automatic scan sets, the Graphtec and
// the Pazzles sets.
bool CQV_MivoCutUI::ReadsItsOwnMarks() const
{
    // A missing cutter or mark set needs no special case, since a dynamic_cast of null is null and
    // the result is then false.
    CQV_MivoRegMarksBase* marks = m_pCutter ? m_pCutter->GetRegMarks() : nullptr;
    // The casts also accept classes derived from these three. A new scanned mark set that derives
    // from none of them has to be added here, or its cutter is offered the manual reading.
    return dynamic_cast<CQV_MivoRegMarks_AutoScan*>(marks) || dynamic_cast<CQV_MivoRegMarks_Graphtec*>(marks) ||
           dynamic_cast<CQV_MivoRegMarks_AutoScanPazzles*>(marks);
}

// This is the main print-and-cut slot of the general kinds. Unlike CreateHpglPrint2CutDialog it
// lets hand-read marks through, so both readings can come from it.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreatePrint2CutSpDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                            CUT_JOB_LIST* pJobs, CQV_MivoDevice* pDevice)
{
    return CreateManualPrint2CutDialog(pWorkspace, pData, pJobs, pDevice);
}

// The laser calibration is the Foison wizard, for the two kinds that have it; the
// partner line's kinds have their own.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateCalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*,
                                                          CUT_JOB_LIST*, CQV_MivoDevice* pDevice)
{
    auto* device = dynamic_cast<CQV_MivoDeviceHpgl*>(pDevice);
    const int64_t kind = m_pCutter ? m_pCutter->m_Kind : 0;
    if (!device || (kind != 59 && kind != 60))
        return nullptr;
    auto* pDialog = new CQV_MivoFoisonCalibrateDialog(pWorkspace, device);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// Both ShowCalibrateEdit and ShowKnkOrbitCalibrateEdit build their window here and differ just in
// the workspace runner. The driver is handed over as its base type, without a cast to the HPGL
// class.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateCalibrateEditDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData,
                                                              CUT_JOB_LIST*, CQV_MivoDevice* pDevice)
{
    auto* pDialog = new CQV_MivoHpglCalibrateEditDialog(pWorkspace, m_pCutter, pDevice, pData);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// The driver goes in unchecked as the base type, so a driver of another class does not make this
// factory return null as it does for the reading windows.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto1CalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*,
                                                                       CUT_JOB_LIST*, CQV_MivoDevice* pDevice)
{
    auto* pDialog = new CQV_MivoDovrelKarto1CalibrateDialog(pWorkspace, pDevice, m_pCutter);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// Chosen for kinds 59 and 60 through the calibrate slot. It works on the cutter and the driver and
// does not touch the print-and-cut reading record.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto2CalibrateDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*,
                                                                       CUT_JOB_LIST*, CQV_MivoDevice* pDevice)
{
    auto* pDialog = new CQV_MivoDovrelKarto2CalibrateDialog(pWorkspace, pDevice, m_pCutter);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// The window behind the mat-origin slot. Like the calibrate window it takes its cutter from
// m_pCutter, not from an argument, so that member must be set before the step runs.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto2CalibrateMatOriginDialog(CQV_MivoWorkspaceHost* pWorkspace,
                                                                                CQV_MivoData*, CUT_JOB_LIST*,
                                                                                CQV_MivoDevice* pDevice)
{
    auto* pDialog = new CQV_MivoDovrelKarto2CalibrateMatOriginDialog(pWorkspace, pDevice, m_pCutter);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// The window is given the cutter alone. The driver and the workspace passed in are ignored here;
// the show operation uses the workspace afterwards to run the window.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto1CalibrateEditDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                           CUT_JOB_LIST*, CQV_MivoDevice*)
{
    auto* pDialog = new CQV_MivoDovrelKarto1CalibrateEditDialog(m_pCutter);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// As for the first Karto, the cutter is all this window is built from, so the factory works with a
// null driver.
CQV_MivoCutterWindow* CQV_MivoCutUI::CreateDovrelKarto2CalibrateEditDialog(CQV_MivoWorkspaceHost*, CQV_MivoData*,
                                                                           CUT_JOB_LIST*, CQV_MivoDevice*)
{
    auto* pDialog = new CQV_MivoDovrelKarto2CalibrateEditDialog(m_pCutter);
    pDialog->m_pCutUI = this;
    return pDialog;
}

CQV_MivoCutterWindow* CQV_MivoCutUI::CreateCutterSettingsDialog(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*,
                                                               CUT_JOB_LIST*, CQV_MivoDevice*)
{
    CQV_MivoCutterSettings* pSettings = m_pCutter ? m_pCutter->GetSettings() : nullptr;
    // With no cutter or no settings object the options fall back to 0, and the window is still
    // created.
    auto* pDialog =
        new CQV_MivoCutterSettingsDialog(pWorkspace, m_pCutter, pSettings ? pSettings->m_DialogOptions : 0);
    pDialog->m_pCutUI = this;
    return pDialog;
}

// The controller is a constructor argument here, so there is no m_pCutUI to fill in afterwards.
// The caller owns the window.
CQV_MivoProgressDialog* CQV_MivoCutUI::CreateProgressDialog()
{
    return new CQV_MivoProgressDialog(m_pWorkspace, this);
}

// The window works on the controller's own job list through a pointer, together with the index of
// the job in question. The list must therefore not be reset while the window is open. Without a
// cutter the settings argument is null.
CQV_Dialog* CQV_MivoCutUI::CreateColorJobDialog(int64_t jobIndex)
{
    return new CQV_MivoCutColorJobDialog(m_pData, m_pDevice, &m_JobList, jobIndex,
                                         m_pCutter ? m_pCutter->GetSettings() : nullptr);
}

// The signature has to stay the same as that of CreateColorJobDialog, because AskColorJob takes
// its factory as a member pointer of exactly this type.
CQV_Dialog* CQV_MivoCutUI::CreateColorJobDialog4(int64_t jobIndex)
{
    return new CQV_MivoCutColorJobDialog4(m_pData, m_pDevice, &m_JobList, jobIndex,
                                          m_pCutter ? m_pCutter->GetSettings() : nullptr);
}

// The warning needs nothing from the send, so it can be made without a cutter, driver or job list.
CQV_Dialog* CQV_MivoCutUI::CreateWarnMatOriginDialog()
{
    return new CQV_MivoWarningMatOriginNotSetDialog;
}

// ---- show operations: factory, then the workspace's runner

#define MIVO_CUT_SHOW_WITH(name, factory, runner)                                                          \
    bool CQV_MivoCutUI::name(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData* pData, CUT_JOB_LIST* pJobs,    \
                             CQV_MivoDevice* pDevice)                                                      \
    {                                                                                                      \
        CQV_MivoCutterWindow* pDialog = factory(pWorkspace, pData, pJobs, pDevice);                         \
        if (pDialog && !pDialog->m_pCutUI)                                                                 \
            pDialog->m_pCutUI = this;                                                                      \
        if (!pWorkspace) {                                                                                 \
            QV_DeleteDialog(pDialog);                                                                      \
            return false;                                                                                  \
        }                                                                                                  \
        return pWorkspace->runner(pDialog);                                                                \
    }
// Each of these builds the window first and checks the workspace second, so without a workspace
// the finished window has to be deleted here. Otherwise the runner takes it over, its answer is
// returned unchanged and the window is not touched again. The controller is filled in only if the
// factory left it empty, which covers overriding factories. QV_DeleteDialog and the runners can
// both be handed null.
MIVO_CUT_SHOW_WITH(ShowCutSettings, CreateCutSettingsDialog, ShowCutSettingsWindow)
MIVO_CUT_SHOW_WITH(ShowCutSettingsSilhouette, CreateCutSettingsDialog, ShowCutSettingsWindow)
MIVO_CUT_SHOW_WITH(ShowCutSettingsKarto1, CreateCutSettingsDialog, ShowCutSettingsWindowKarto1)
MIVO_CUT_SHOW_WITH(ShowCutSettingsKarto2, CreateCutSettingsDialog, ShowCutSettingsWindowKarto2)
// The spare runners run the window their factory built, as the named ones do.
MIVO_CUT_SHOW_WITH(ShowCutSettingsKind10, CreateCutSettingsDialog, ShowSpareCutSettingsDialog)
MIVO_CUT_SHOW_WITH(ShowCutSettingsGraphtec, CreateCutSettingsDialog, ShowSpareCutSettingsDialog)
MIVO_CUT_SHOW_WITH(ShowCutSettingsRoland, CreateCutSettingsDialog, ShowSpareCutSettingsDialog)
MIVO_CUT_SHOW_WITH(ShowCutSettingsSpare, CreateCutSettingsDialog, ShowSpareCutSettingsDialog)
MIVO_CUT_SHOW_WITH(ShowCutterSettings, CreateCutterSettingsDialog, ShowCutterSettingsWindow)
MIVO_CUT_SHOW_WITH(ShowTestCut, CreateTestCutDialog, ShowCutterTestCutWindow)
MIVO_CUT_SHOW_WITH(ShowPrint2CutSp, CreatePrint2CutSpDialog, ShowHpglPrint2CutWindow)
MIVO_CUT_SHOW_WITH(ShowKarto1Print2Cut, CreateDovrelKarto1Print2CutDialog, RunDovrelKarto1Print2CutDialog)
MIVO_CUT_SHOW_WITH(ShowKarto2Print2Cut, CreateDovrelKarto2Print2CutDialog, RunDovrelKarto2Print2CutDialog)
MIVO_CUT_SHOW_WITH(ShowHpglPrint2Cut, CreateHpglPrint2CutDialog, ShowHpglPrint2CutWindow2)
MIVO_CUT_SHOW_WITH(ShowHpglPrint2CutAlt, CreateHpglPrint2CutDialog, ShowHpglPrint2CutWindow2)
MIVO_CUT_SHOW_WITH(ShowKnkForcePrint2Cut, CreateKnkForcePrint2CutDialog, ShowSparePrint2CutDialog)
MIVO_CUT_SHOW_WITH(ShowKnkForcePrint2CutAlt, CreateKnkForcePrint2CutAltDialog, ShowSparePrint2CutDialog)
MIVO_CUT_SHOW_WITH(ShowPazzlesVuePrint2Cut, CreatePazzlesVuePrint2CutDialog, ShowSparePrint2CutDialog)
MIVO_CUT_SHOW_WITH(ShowSparePrint2Cut, CreateSpareDialog, ShowSparePrint2CutDialog)
MIVO_CUT_SHOW_WITH(ShowSilhouettePrint2Cut, CreateSilhouettePrint2CutDialog, ShowSparePrint2CutDialog)
MIVO_CUT_SHOW_WITH(ShowCalibrate, CreateCalibrateDialog, ShowHpglCalibrateWindow)
MIVO_CUT_SHOW_WITH(ShowKarto1Calibrate, CreateDovrelKarto1CalibrateDialog, ShowCalibrateWindowKarto1)
MIVO_CUT_SHOW_WITH(ShowKarto2Calibrate, CreateDovrelKarto2CalibrateDialog, ShowCalibrateWindowKarto2)
MIVO_CUT_SHOW_WITH(ShowCalibrateEdit, CreateCalibrateEditDialog, ShowHpglCalibrateEditWindow)
MIVO_CUT_SHOW_WITH(ShowKnkOrbitCalibrateEdit, CreateCalibrateEditDialog, ShowKnkOrbitCalibrateEditWindow)
MIVO_CUT_SHOW_WITH(ShowSilhouetteCalibrateEdit, CreateSilhouetteCalibrateEditDialog, ShowSpareCalibrateEditDialog)
MIVO_CUT_SHOW_WITH(ShowKarto1CalibrateEdit, CreateDovrelKarto1CalibrateEditDialog, ShowHpglCalibrateEditWindow2)
MIVO_CUT_SHOW_WITH(ShowKarto2CalibrateEdit, CreateDovrelKarto2CalibrateEditDialog, ShowHpglCalibrateEditWindow3)
MIVO_CUT_SHOW_WITH(ShowCalibrateEditAlt, CreateCalibrateEditAltDialog, ShowHpglCalibrateEditWindow4)
MIVO_CUT_SHOW_WITH(ShowKarto2MatOrigin, CreateDovrelKarto2CalibrateMatOriginDialog, RunDovrelKarto2CalibrateMatOriginDialog)
#undef MIVO_CUT_SHOW_WITH

// The set-origin and tool-change windows of the HPGL family, with the controller's
// driver; any other driver has no such window (the step says so in words).
bool CQV_MivoCutUI::ShowSetOrigin(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*, CUT_JOB_LIST*, CQV_MivoDevice* pDevice)
{
    // Unlike the reading windows there is no adapter for other drivers, so a Graphtec driver that
    // is not of the HPGL class ends here with false.
    auto* hpgl = dynamic_cast<CQV_MivoDeviceHpgl*>(pDevice);
    // Both conditions are tested before the window exists, so returning early leaves nothing to
    // delete.
    if (!pWorkspace || !hpgl)
        return false;
    auto* pDialog = new CQV_MivoHpglSetOriginDialog(pWorkspace, hpgl);
    pDialog->m_pCutUI = this;
    // From this call on the window belongs to the runner, so m_pCutUI has to be set before it.
    return pWorkspace->ShowHpglSetOriginWindow(pDialog);
}

bool CQV_MivoCutUI::ShowReplaceTool(CQV_MivoWorkspaceHost* pWorkspace, CQV_MivoData*, CUT_JOB_LIST*,
                                    CQV_MivoDevice* pDevice)
{
    // The same conditions as for the set-origin window: a null driver and one of another class
    // both give a null cast and end the step with false.
    auto* hpgl = dynamic_cast<CQV_MivoDeviceHpgl*>(pDevice);
    if (!pWorkspace || !hpgl)
        return false;
    auto* pDialog = new CQV_MivoHpglReplaceToolDialog(pWorkspace, hpgl);
    pDialog->m_pCutUI = this;
    // The runner's result is passed straight back, so false can mean a missing workspace, an
    // unsuitable driver or a window the runner did not open.
    return pWorkspace->ShowHpglReplaceToolWindow(pDialog);
}
