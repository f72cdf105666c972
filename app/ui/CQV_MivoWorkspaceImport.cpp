// Importing files by type: the logic's choice by extension, one import per
// foreign format, pictures, and the placing of an imported tree on the page.

#include <memory>
#include <vector>

#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/files/dxf/CQV_MivoObjectImporterDxf.h"
#include "app/files/embroidery/CQV_MivoObjectImporterEmbroidery.h"
#include "app/files/machine/CQV_MivoObjectImporterFcm.h"
#include "app/files/machine/CQV_MivoObjectImporterGsd.h"
#include "app/files/machine/CQV_MivoObjectImporterWpc.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/pdf/Mivo_PdfReadsUnlessCancelled.h"
#include "app/files/plt/CQV_MivoObjectImporterPlt.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "app/files/machine/CQV_MivoObjectImporterVlm.h"
#include "app/files/project/CQV_MivoVesk.h"
#include "app/ui/CQV_MediaImporterManager.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/trace/CQV_TraceBitmap.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MediaImporter.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// The image fitted into the box, keeping its proportions, and drawn centred.
void DrawPictureCentred(CQV_Image& image, CQV_MivoGfxContext& context, long width, long height)
{
    image.Resize((unsigned long)width, (unsigned long)height, true);
    context.DrawImage(&image, (width - long(image.GetWidth())) / 2, (height - long(image.GetHeight())) / 2, false);
}

// Some readers answer an empty group for a file they found nothing in.
bool ImportTreeIsEmpty(CQV_MivoObject* pTree)
{
    if (!pTree)
        return true;
    double width = 0, height = 0;
    pTree->GetSize(&width, &height);
    return pTree->m_Children.empty() && width <= 0 && height <= 0;
}

} // namespace

bool CQV_MivoWorkspaceUI::ExtensionIsOneOf(const CQV_String& extension, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (extension.IsEqual(name, false))
            return true;
    return false;
}

int64_t CQV_MivoWorkspaceUI::DispatchImportByExtension(const CQV_Path& path)
{
    CQV_String ext;
    path.GetExtension(&ext);
    if (ExtensionIsOneOf(ext, {"vesk2", "vesk5", "lumo5", "tarn5", "ruvo5", "vesk4", "lumo4", "tarn4", "ruvo4",
                                "vesk3", "vesk"}))
        return OpenFileWithFlag(path, true);
    if (ExtensionIsOneOf(ext, {"pdf"}))
        return ImportPdfFile(path);
    if (ExtensionIsOneOf(ext, {"wpc"}))
        return ImportWpcFile(path);
    if (ExtensionIsOneOf(ext, {"gsd"}))
        return ImportGsdFile(path);
    if (ExtensionIsOneOf(ext, {"svg", "svgz"}))
        return ImportSvgFile(path);
    if (ExtensionIsOneOf(ext, {"ai"}))
        return ImportAiFile(path);
    if (ExtensionIsOneOf(ext, {"eps"}))
        return ImportEpsFile(path);
    if (ExtensionIsOneOf(ext, {"png"}))
        return ImportPngCut(path, true);
    if (ExtensionIsOneOf(ext, {"mivo"}))
        return ImportDesignPackage(path);
    if (ExtensionIsOneOf(ext, {"mds"}))
        return ImportMds(path);
    return 0;
}

bool CQV_MivoWorkspaceUI::IsProjectFileName(const CQV_Path& path)
{
    CQV_String ext;
    path.GetExtension(&ext);
    return ExtensionIsOneOf(ext, {"vesk5", "lumo5", "tarn5", "ruvo5", "vesk4", "lumo4", "tarn4", "ruvo4", "vesk3",
                                  "vesk2", "vesk"});
}

bool CQV_MivoWorkspaceUI::OpenGivenFile(const CQV_Path& path)
{
    if (IsProjectFileName(path))
        return OpenFile(path, 0);
    // With no project open the design would have no page to go to.
    if (!GetCurrentPage())
        AddProjectWithLastMat();
    return ImportFileByType(path) != 0;
}

bool CQV_MivoWorkspaceUI::HoldsPicture(const CQV_Path& path)
{
    RegisterImageImporters();
    std::unique_ptr<CQV_MediaImporter> handler(m_pMediaImporters ? m_pMediaImporters->FindImporter(path, true, 0)
                                                                  : nullptr);
    return handler && handler->CanImport(path);
}

bool CQV_MivoWorkspaceUI::DrawPictureOfFile(const CQV_Path& path, CQV_MivoGfxContext* pContext)
{
    if (!pContext || !pContext->IsValid())
        return false;
    const long width = pContext->GetWidth(), height = pContext->GetHeight();
    CQV_String ext;
    path.GetExtension(&ext);
    if (ExtensionIsOneOf(ext, {"svg", "svgz"})) {
        std::unique_ptr<CQV_MivoObject> tree(ReadWithImporter(path, kImportSvg));
        if (!tree)
            return false;
        CQV_MivoObjectPreview preview;
        Mivo_CollectPreviewObjects(preview, tree.get(), false);
        preview.Draw(*pContext, CQV_Rect<long>(2, 2, width - 2, height - 2), 7);
        return true;
    }
    if (ExtensionIsOneOf(ext, {"vesk5", "lumo5", "tarn5", "ruvo5", "vesk4", "lumo4", "tarn4", "ruvo4", "vesk3",
                               "vesk2"})) {
        CQV_MivoVesk reader(-1);
        CQV_ImagePng image;
        if (!reader.ReadPreview(path, image))
            return false;
        DrawPictureCentred(image, *pContext, width, height);
        return true;
    }
    RegisterImageImporters();
    std::unique_ptr<CQV_MediaImporter> handler(m_pMediaImporters ? m_pMediaImporters->FindImporter(path, true, 0)
                                                                  : nullptr);
    CQV_Image image;
    if (!handler || !handler->CanImport(path) || !handler->Load(path) ||
        !handler->GetImage(0, &image, nullptr, 24))
        return false;
    DrawPictureCentred(image, *pContext, width, height);
    return true;
}

CQV_MivoObject* CQV_MivoWorkspaceUI::ReadWithImporter(const CQV_Path& path, MIVO_IMPORTER_KIND kind, bool* pMissing,
                                                      CQV_MivoImportReport* pReport,
                                                      const std::atomic<bool>* pCancel, int64_t nPdfPage)
{
    if (pMissing)
        *pMissing = false;
    if (pReport)
        pReport->Clear();
    std::unique_ptr<CQV_MivoObjectImporter> importer;
    switch (kind) {
    case kImportPdf: {
        // Page 1 unless told; a file of several pages goes through the page window.
        // With a Cancel the read runs on a thread Cancel may leave: the reader's load
        // of the file cannot be stopped part way.
        if (pCancel)
            return Mivo_ImportPdfPageUnlessCancelled(path, nPdfPage, *pCancel, pReport);
        CQV_MivoObjectImporterPdf pdf;
        CQV_MivoObject* tree = pdf.ImportPage(path, nPdfPage, 0);
        if (pReport)
            *pReport = pdf.GetReport();
        return tree;
    }
    case kImportSvg: importer = std::make_unique<CQV_MivoObjectImporterSvg>(); break;
    case kImportPs: importer = std::make_unique<CQV_MivoObjectImporterPs>(); break;
    case kImportDxf: importer = std::make_unique<CQV_MivoObjectImporterDxf>(); break;
    case kImportPlt: importer = std::make_unique<CQV_MivoObjectImporterPlt>(); break;
    case kImportPes: importer = std::make_unique<CQV_MivoObjectImporterPes>(); break;
    case kImportJef: importer = std::make_unique<CQV_MivoObjectImporterJef>(); break;
    case kImportDst: importer = std::make_unique<CQV_MivoObjectImporterDst>(); break;
    case kImportExp: importer = std::make_unique<CQV_MivoObjectImporterExp>(); break;
    case kImportSew: importer = std::make_unique<CQV_MivoObjectImporterSew>(); break;
    case kImportVip: importer = std::make_unique<CQV_MivoObjectImporterVip>(); break;
    case kImportHus: importer = std::make_unique<CQV_MivoObjectImporterHus>(); break;
    case kImportXxx: importer = std::make_unique<CQV_MivoObjectImporterXxx>(); break;
    case kImportGsd: importer = std::make_unique<CQV_MivoObjectImporterGsd>(); break;
    case kImportWpc: importer = std::make_unique<CQV_MivoObjectImporterWpc>(); break;
    case kImportFcm: importer = std::make_unique<CQV_MivoObjectImporterFcm>(); break;
    case kImportVlm:
        // Its stamps and embellishments are traced into their cut lines (the tracer
        // hook, installed at start-up).
        importer = std::make_unique<CQV_MivoObjectImporterVlm>();
        break;
    case kImportMds:
        // No reader for this format exists yet.
        if (pMissing)
            *pMissing = true;
        return nullptr;
    }
    if (!importer)
        return nullptr;
    importer->SetCancelFlag(pCancel);
    CQV_MivoObject* tree = importer->ImportFile(path, 0);
    if (pReport)
        *pReport = importer->GetReport();
    return tree;
}

CQV_MivoObject* CQV_MivoWorkspaceUI::ReadImportTree(const CQV_Path& path, MIVO_IMPORTER_KIND kind, bool* pMissing,
                                                    CQV_MivoProgress& progress)
{
    return ReadWithImporter(path, kind, pMissing, &m_ImportReport, &progress.m_bCancelled);
}

bool CQV_MivoWorkspaceUI::ImportWith(const CQV_Path& path, MIVO_IMPORTER_KIND kind, uint32_t addFlags)
{
    m_ImportReport.Clear();
    if (!GetCurrentPage())
        return false;
    bool missing = false;
    std::unique_ptr<CQV_MivoObject> tree;
    // The placement point is known before the read: the worker moves the design there
    // and brings its geometry up to date, which for a design of many objects held the
    // window twice as long as the rest of the import.
    double px = 0, py = 0;
    CQV_MivoControlMatUI* mat = GetMatControl();
    const bool placeOnWorker = mat && (addFlags & kAddAtPlacementPoint) && !(addFlags & kAddCopy);
    if (placeOnWorker)
        mat->GetPlacementPoint(&px, &py);
    bool placed = false;
    auto read = [&](CQV_MivoProgress& progress) {
        tree.reset(ReadImportTree(path, kind, &missing, progress));
        if (placeOnWorker && !ImportTreeIsEmpty(tree.get()) && !progress.m_bCancelled) {
            tree->SetPosition(px, py);
            tree->RefreshTransform(0);
            placed = true;
        }
    };
    // Cancelled: what the reader gave is dropped and the page stays as it was.
    if (!RunOnWorker(ImportStatusText(path), read))
        return false;
    if (missing) {
        Mivo_MessageBoxId(GetParentWindow(), 10000, 10520, path.GetPathText());
        return false;
    }
    if (placed)
        addFlags = (addFlags & ~uint32_t(kAddAtPlacementPoint)) | kAddPlaced;
    return AddImportedTree(path, tree, addFlags);
}

bool CQV_MivoWorkspaceUI::AddImportedTree(const CQV_Path& path, std::unique_ptr<CQV_MivoObject>& tree,
                                          uint32_t addFlags, TreeAdder pfnAdd)
{
    if (ImportTreeIsEmpty(tree.get())) {
        // A reader that answered an empty tree read the file and found nothing to draw.
        if (tree)
            m_ImportReport.Fail(QV_ImportFailure::kEmpty);
        return false;
    }
    if (!(this->*pfnAdd)(tree.get(), addFlags, 0, 0))
        return false;
    tree.release();
    TellImportOmissions(path);
    return true;
}

bool CQV_MivoWorkspaceUI::ImportPdfPage(const CQV_Path& path, int64_t nPage, uint32_t addFlags)
{
    m_ImportReport.Clear();
    std::unique_ptr<CQV_MivoObject> tree;
    auto read = [&](CQV_MivoProgress& progress) {
        tree.reset(ReadWithImporter(path, kImportPdf, nullptr, &m_ImportReport, &progress.m_bCancelled, nPage));
    };
    // Cancelled: what the reader gave is dropped, and cancelling is no failure to tell.
    if (!RunOnWorker(ImportStatusText(path), read))
        return false;
    const bool bRead = !ImportTreeIsEmpty(tree.get());
    if (AddImportedTree(path, tree, addFlags, &CQV_MivoWorkspaceUI::AddImportedObjects))
        return true;
    if (!bRead)
        TellImportFailure(path);
    return false;
}

void CQV_MivoWorkspaceUI::TellImportFailure(const CQV_Path& path)
{
    Mivo_MessageBoxId(GetParentWindow(), 10000, m_ImportReport.FailureTextId(), path.GetPathText());
}

void CQV_MivoWorkspaceUI::TellImportOmissions(const CQV_Path& path)
{
    if (!m_ImportReport.HasOmissions())
        return;
    const std::string what = m_ImportReport.OmissionText();
    Mivo_MessageBoxId(GetParentWindow(), 10540, 10569, path.GetPathText(), what.c_str());
}

bool CQV_MivoWorkspaceUI::ImportVlmFile(const CQV_Path& path)
{
    if (ImportWith(path, kImportVlm, kAddKeepPosition))
        return true;
    // Nothing came in: what was left out, and why, is told before the failure.
    if (!m_bWorkerCancelled)
        TellImportOmissions(path);
    return false;
}

bool CQV_MivoWorkspaceUI::ImportSvg(const CQV_Path& path)
{
    return ImportWith(path, kImportSvg, kAddKeepPosition | kAddAtPlacementPoint);
}

bool CQV_MivoWorkspaceUI::ImportIllustrator(const CQV_Path& path)
{
    if (!GetCurrentPage())
        return false;
    // Files saved with PDF content read as PDF when PostScript gives nothing.
    std::unique_ptr<CQV_MivoObject> tree;
    m_ImportReport.Clear();
    auto read = [&](CQV_MivoProgress& progress) {
        tree.reset(ReadImportTree(path, kImportPs, nullptr, progress));
        if (ImportTreeIsEmpty(tree.get()) && !progress.m_bCancelled)
            tree.reset(ReadImportTree(path, kImportPdf, nullptr, progress));
    };
    if (!RunOnWorker(ImportStatusText(path), read))
        return false;
    return AddImportedTree(path, tree, kAddKeepPosition | kAddAtPlacementPoint);
}

bool CQV_MivoWorkspaceUI::ImportPackage(const CQV_Path& path)
{
    if (!GetCurrentPage())
        return false;
    m_ImportReport.Clear();
    std::unique_ptr<CQV_MivoObject> tree;
    auto read = [&](CQV_MivoProgress&) {
        CQV_MivoDigiFile package;
        if (!package.Load(path, kMivoDigiReadObjects | kMivoDigiReadMainOnly)) {
            const int error = package.GetContext().m_Error;
            m_ImportReport.Fail(error == 3   ? QV_ImportFailure::kCannotOpen
                                : error == 4 ? QV_ImportFailure::kTooLarge
                                             : QV_ImportFailure::kDamaged);
            return;
        }
        CQV_MivoDigiFile_TagContents* contents = package.GetContents();
        tree.reset(contents ? contents->TakeObject() : nullptr);
        if (!tree) {
            m_ImportReport.Fail(QV_ImportFailure::kEmpty);
            return;
        }
        Mivo_GetDigiObjectCodec()->PrepareLoaded(*tree, package.m_SourceId == 23);
    };
    if (!RunOnWorker(ImportStatusText(path), read))
        return false;
    // The whole design goes to the page as one step, as any other import.
    const bool bRead = tree != nullptr;
    if (AddImportedTree(path, tree, kAddKeepPosition | kAddAtPlacementPoint))
        return true;
    if (!bRead)
        TellImportFailure(path);
    return false;
}

bool CQV_MivoWorkspaceUI::ImportPicture(const CQV_Path& path)
{
    if (!GetCurrentPage())
        return false;
    RegisterImageImporters();
    // The worker only decodes; the image's store numbers, store files and the
    // program-wide file map are written here, on the main thread.
    CQV_Image pixels;
    bool decoded = false;
    std::string why;
    auto decode = [&](CQV_MivoProgress&) { decoded = CQV_MivoObjectImage::DecodePictureFile(path, pixels, &why); };
    if (!RunOnWorker(ImportStatusText(path), decode))
        return false;
    auto image = std::make_unique<CQV_MivoObjectImage>();
    if (!decoded || !image->LoadFromDecoded(path, pixels)) {
        // The reader's reason, when it gives one, follows the plain sentence.
        std::string text = CQV_String(3096).GetString();
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, path.GetPathText());
        if (!why.empty())
            text += " " + why;
        Mivo_MessageBox(GetParentWindow(), CQV_String(10000).GetString(), "%s", text.c_str());
        return false;
    }
    if (!AddObjectToPage(image.get(), kAddKeepPosition | kAddAtPlacementPoint))
        return false;
    image.release();
    return true;
}

bool CQV_MivoWorkspaceUI::HoldsManyObjects(const CQV_MivoObject* tree)
{
    constexpr size_t kMany = 5000;
    size_t count = 0;
    std::vector<const CQV_MivoObject*> stack{tree};
    while (!stack.empty() && count <= kMany) {
        const CQV_MivoObject* object = stack.back();
        stack.pop_back();
        count += object->m_Children.size();
        stack.insert(stack.end(), object->m_Children.begin(), object->m_Children.end());
    }
    return count > kMany;
}

bool CQV_MivoWorkspaceUI::PlaceObjectOnPage(CQV_MivoObject* pObject, uint32_t flags, double x, double y)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!pObject || !page)
        return false;
    CQV_MivoObject* object = pObject;
    std::unique_ptr<CQV_MivoObject> copy;
    if (flags & kAddCopy) {
        copy.reset(pObject->Clone(0xFFFF, 0xFFFF));
        if (!copy)
            return false;
        object = copy.get();
    }
    double width = 0, height = 0;
    object->GetSize(&width, &height);
    double px = 0, py = 0;
    CQV_MivoControlMatUI* mat = GetMatControl();
    if (mat)
        mat->GetPlacementPoint(&px, &py);
    if (flags & kAddAtOrigin) {
        object->SetPosition(0, 0);
    } else if (flags & kAddAtPlacementPoint) {
        if (mat)
            object->SetPosition(px, py);
    } else if (flags & kAddAtPointStartRow) {
        object->SetPosition(x, y);
        m_PasteRect = CQV_Rect<double>(x, y, x + width, y + height);
    } else if (flags & kAddNextInRow) {
        object->SetPosition(m_PasteRect.right, m_PasteRect.top);
        m_PasteRect.right += width;
        m_PasteRect.bottom = std::max(m_PasteRect.bottom, m_PasteRect.top + height);
    }

    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = nullptr;
    if (!(flags & kAddNoUndo)) {
        action = NewUndoAction(4009, 2);
        if (action)
            action->Begin(CQV_UndoAction_Mivo::kModeItems);
    }
    if (!page->AddObject(object, 1, action)) {
        delete action;
        return false;
    }
    copy.release();
    page->ClearSelection();
    page->m_Selection.Add(object, false, false);
    // Adding a layer is always a change, whatever the counter says.
    if (action) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        AddUndoAction(action, 0);
    }
    if (!(flags & kAddNoRedraw)) {
        // A large import is drawn in slices: the window answers while it is drawn.
        const bool geometryDone = (flags & kAddPlaced) != 0;
        if (mat) {
            mat->UpdateViewInSlices();
            // The import that placed it ends here: nothing is left to find on the page.
            if (geometryDone)
                m_bCommandDrewMat = true;
        }
        // A tree placed by its reader has its geometry as it is to be. Of a design of
        // many objects, the panels and menus follow when the loop is next idle, after
        // the first slice of its drawing: posted, they ran in the same turn as the
        // placing, and the window waited for both.
        if (geometryDone && HoldsManyObjects(object)) {
            CQV_MivoWorkspaceUI* workspace = this;
            QV_RunWhenMainLoopIdle([workspace, page] {
                if (!QV_IsLiveDialog(static_cast<CQV_Dialog*>(workspace)) || workspace->GetCurrentPage() != page)
                    return;
                const bool held = workspace->m_bSelectionOnlyChanged;
                workspace->m_bSelectionOnlyChanged = true;
                workspace->OnSelectionChanged(&page->m_Selection, false);
                workspace->m_bSelectionOnlyChanged = held;
            });
        } else {
            const bool held = m_bSelectionOnlyChanged;
            m_bSelectionOnlyChanged = held || geometryDone;
            OnSelectionChanged(&page->m_Selection, false);
            m_bSelectionOnlyChanged = held;
        }
    }
    return true;
}
