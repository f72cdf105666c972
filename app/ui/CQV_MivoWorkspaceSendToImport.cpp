/*
 * Sends the current page to another running edition by writing it to a file in a shared folder and
 * then posting a notice. QV_SendToImport_Send first has QV_SendToImport_PrepareFolder check for
 * the receiver and fill the record's folder, then copies the page and runs export and notice on a
 * worker. Two local flags carry the outcome back and decide which message the user sees.
 */
#include "app/ui/CQV_MivoWorkspaceSendToImport.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoObjectExporterMivo2.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/Mivo_SupportReport.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "platform/QV_SessionSignal.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr unsigned long kNoReceiverText = 3154;
constexpr unsigned long kSendingText = 25320;
constexpr unsigned long kNotWrittenText = 25321;
constexpr unsigned long kNotToldText = 25322;
constexpr unsigned long kNoFolderText = 25323;
constexpr unsigned long kNoPageText = 25324;

} // namespace

// Only empties the folder; QV_SendToImport_PrepareFolder gives it its value. A null record is
// ignored.
void QV_SendToImport_Init(QV_SEND_TO_IMPORT* pRecord)
{
    if (pRecord)
        pRecord->m_ImportFolder = CQV_Path();
}

bool QV_SendToImport_PrepareFolder(QV_SEND_TO_IMPORT* pRecord, void* pParent)
{
    if (!pRecord)
        return false;
    CQV_MivoProcessList running;
    Mivo_FindRunningProcesses(&running, kMivoEditionVersion2);
    // The answer is taken before the list is cleared, so both ways out leave nothing held.
    const bool found = !running.empty();
    Mivo_ClearProcessList(&running);
    if (!found) {
        Mivo_MessageBoxId(pParent, 10000, kNoReceiverText);
        return false;
    }
    CQV_Path support;
    if (!QV_GetAppSupportFolder(&support, kQV_DomainUser)) {
        Mivo_MessageBoxId(pParent, 10000, kNoFolderText);
        return false;
    }
    CQV_Path maker;
    maker.SetPathInFolder(support, "Orvane");
    pRecord->m_ImportFolder.SetPathInFolder(maker, "Import");
    // With an error code the call reports a file system failure without throwing. The code itself
    // is not read: the second FolderExists decides, which also accepts a folder that another
    // process made in the meantime.
    std::error_code ec;
    if (!pRecord->m_ImportFolder.FolderExists())
        std::filesystem::create_directories(pRecord->m_ImportFolder.GetPathString(), ec);
    if (!pRecord->m_ImportFolder.FolderExists()) {
        Mivo_MessageBoxId(pParent, 10000, kNoFolderText);
        return false;
    }
    return true;
}

bool QV_SendToImport_Send(QV_SEND_TO_IMPORT* pRecord, CQV_MivoWorkspaceUI* pWorkspace)
{
    if (!pRecord || !pWorkspace)
        return false;
    void* parent = pWorkspace->GetParentWindow();
    if (!QV_SendToImport_PrepareFolder(pRecord, parent))
        return false;
    CQV_MivoData* document = pWorkspace->GetCurrentData();
    CQV_MivoPage* page = pWorkspace->GetCurrentPage();
    if (!document || !page) {
        Mivo_MessageBoxId(parent, 10000, kNoPageText);
        return false;
    }
    CQV_Path file;
    file.SetPathInFolder(pRecord->m_ImportFolder, kQV_SendToImportFile);
    // The worker writes a copy, so edits made meanwhile do not race with it. The
    // writer puts a temporary file beside the target and renames it, so the receiver
    // never reads a half-written file.
    std::unique_ptr<CQV_MivoData> copy = CQV_MivoWorkspaceUI::CopyPageForWorker(*document, *page);
    // The notice goes out on the worker too: the bus may be slow to answer, and the
    // window's Cancel stops the wait.
    bool written = false;
    bool told = false;
    // The worker captures the locals of this function by reference, so they must stay alive until
    // RunOnWorker returns. The flags are read only after that.
    auto write = [&](CQV_MivoProgress& progress) {
        CQV_MivoObjectExporterOptions options;
        CQV_MivoObjectExporterMivo2 exporter;
        // A null copy or one without pages leaves the flag false and ends in the "not written"
        // message. The notice is posted only for a finished file.
        written = copy && !copy->m_Pages.empty() && exporter.ExportFile(copy.get(), copy->m_Pages.front(), file, &options);
        if (written)
            told = QV_PostSessionSignal(kQV_SendToImportNotice, [&progress] { return progress.m_bCancelled.load(); });
    };
    CQV_String status;
    status.LoadString(kSendingText);
    // No message box is shown here in this case.
    if (!pWorkspace->RunOnWorker(status, write))
        return false;
    if (!written) {
        Mivo_MessageBoxId(parent, 10000, kNotWrittenText, file.GetPathText());
        return false;
    }
    // The file stays in the folder, and the message gives the user its path.
    if (!told) {
        Mivo_MessageBoxId(parent, 10000, kNotToldText, file.GetPathText());
        return false;
    }
    return true;
}
