#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/cutter/CQV_MivoCutterManagerDialog.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

constexpr unsigned long kCutterErrorTitleId = 10000;
constexpr const char* kCutterNotFoundController = "CQVNS_MivoCutterNotFoundWindowController";
constexpr int64_t kCutterNotFoundDialogNumber = 2163;

} // namespace

void CQV_MivoWorkspaceUI::ReportCutterError(int64_t kind, int64_t code, void* pParent)
{
    if (code == kCutterErrorNotFoundDefault) {
        ShowCutterNotFoundDefault(pParent);
        return;
    }
    if (code == kCutterErrorNotFound) {
        ShowCutterNotFound(kind, pParent);
        return;
    }
    const unsigned long textId = CutterErrorTextId(code);
    if (textId == 0)
        return;
    if (code == kCutterErrorAsync) {
        CQV_MessageBoxOptions options(pParent, 0x401, nullptr, nullptr);
        Mivo_ShowMessageBoxId(&options, 3005, textId);
        return;
    }
    Mivo_MessageBoxId(pParent, kCutterErrorTitleId, textId);
}

void CQV_MivoWorkspaceUI::RunCutterNotFound(int64_t kind, void* pParent, bool anyKind)
{
    // Every kind hears of its missing cutter here, the Silhouette and KNK Force ones
    // too: their drivers run on the cut worker and show nothing themselves. Those two
    // kinds get their family's own window, as their cut dialogs show it.
    (void)anyKind;
    CQV_Dialog* pDialog = NewCutterNotFoundDialog(kind);
    if (!pDialog)
        return;
    const bool family = kind == 29 || kind == 54;
    pDialog->DoModal(GetAppInstance(),
                     family ? CQV_MivoCutterNotFoundDialog::kSilhouetteController : kCutterNotFoundController, pParent,
                     kCutterNotFoundDialogNumber, nullptr);
    QV_DeleteDialog(pDialog);
}

CQV_Dialog* CQV_MivoWorkspaceUI::MakeCutterNotFoundDialog(int64_t kind)
{
    return new CQV_MivoCutterNotFoundDialog(this, kind);
}

bool CQV_MivoWorkspaceUI::FillCutJobList(CUT_JOB_LIST* pJobs, double value1, double value2, double value3,
                                         double value4)
{
    CQV_MivoData* pDocument = GetCurrentData();
    CQV_MivoPage* pPage = pDocument ? pDocument->GetCurrentPage() : nullptr;
    if (!pJobs || !pPage)
        return false;
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    CQV_MivoCutJobObjects::SETTINGS layout;
    layout.bSimplifyWelds = settings.m_bAutoSimplify;
    layout.fSimplifyThreshold = double(settings.m_nAutoSimplifyThresh) / 100.0;
    // The controller passes its cut area as left, top, right, bottom.
    layout.fSheetLeft = value1;
    layout.fSheetRight = value3;
    layout.fSheetTop = value2;
    layout.fSheetBottom = value4;
    pJobs->m_CutByColor.SetGroupMode(settings.m_nCutcolorC == 1);
    pJobs->Prepare(pDocument, pPage, layout);
    return true;
}
