#include "app/online/CQV_MivoImportShapesDialog.h"

#include "toolkit/ui/CQV_FileDialog.h"
#include "app/online/CQV_MivoOnlineAccountErrorHandler.h"
#include "app/online/CQV_MivoPublishProgressDialog.h"

namespace {

constexpr unsigned long kShapesCheckTitle = 10001;
constexpr unsigned long kShapesWindowTitle = 25330;

} // namespace

CQV_MivoImportShapesDialog::CQV_MivoImportShapesDialog(CQV_MivoOnlineHost* pHost)
    : CQV_MivoImportPatternsDialog(pHost)
{
    // The drawing readers are the workspace's: the package of a drawing is written there.
    m_Data.m_WriteDesign = [pHost](const CQV_MivoPublishItem& item, const CQV_Path& target) {
        return pHost && pHost->WriteDrawingPackage(item, target);
    };
}

bool CQV_MivoImportShapesDialog::OnInitDialog()
{
    const bool shown = CQV_MivoImportPatternsDialog::OnInitDialog();
    SetWindowTextId(kShapesWindowTitle);
    return shown;
}

void CQV_MivoImportShapesDialog::ShowKindError(int kind)
{
    // Kinds 1, 3 and 4 and equal titles as the list of checks says; a title that is no
    // file name or a package not written is told as what it is.
    ShowBox(kShapesCheckTitle, CQV_MivoPublishData::ErrorTextId(kind));
}

void CQV_MivoImportShapesDialog::AddFileFilters(CQV_FileDialogSettings& settings)
{
    const char* const drawings[] = {"*.svg", "*.svgz", "*.pdf", "*.eps", "*.ai"};
    settings.m_Filters.AddFilter("All Readable Files", 5, drawings, kQV_FilterAppend);
    for (const char* pattern : drawings)
        settings.m_Filters.AddExtension(pattern);
}

bool CQV_MivoImportShapesDialog::GetTargetFolder(CQV_Path* pFolder)
{
    return m_pHost && m_pHost->GetLibraryImportFolder(pFolder);
}

int CQV_MivoImportShapesDialog::WriteFlags() const
{
    // The items the user chose to replace are written over; the others stay as they are.
    return CQV_MivoPublishData::kWriteIndividual | CQV_MivoPublishData::kWriteReplace;
}

bool CQV_MivoImportShapesDialog::RenderItemPicture(const CQV_MivoPublishItem& item, CQV_Image* pImage)
{
    return m_pHost && m_pHost->RenderDrawingPicture(item.m_SourcePath, pImage);
}

CQV_MivoImportShapesProgressDialog* CQV_MivoImportShapesDialog::NewProgressDialog()
{
    return new CQV_MivoImportShapesProgressDialog(CQV_MivoImportShapesProgressDialog::Start{
        [this](CQV_MivoImportShapesProgressDialog* pWindow) { StartImportThread(pWindow); }});
}

void CQV_MivoImportShapesDialog::StartImportThread(CQV_MivoImportShapesProgressDialog* pWindow)
{
    IMPORT_THREAD_PARAMS* job = &GetThreadParams();
    job->pProgress = pWindow;
    pWindow->StartWorker([job] { ImportThreadMain(job); });
}

void CQV_MivoImportShapesDialog::ImportThreadMain(IMPORT_THREAD_PARAMS* pParams)
{
    // The designs are written as the pattern import writes its packages: status 1083,
    // the job marked running, result 1 with the package's error kind on a failure.
    ThreadProc(pParams);
}
