// The workspace's side of the import-shapes window: the library folder the designs go
// in, and the drawing readers that make each item's picture and its design package.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/document/CQV_MivoDigiObjects.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/online/CQV_MivoImportShapesDialog.h"
#include "app/online/CQV_MivoPublishData.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// The preview's size in pixels.
constexpr long kShapesPreviewSize = 200;

} // namespace

// Gives the folder only on success: *pFolder keeps its old value when the setting is empty or the
// folder can't be made.
bool CQV_MivoWorkspaceUI::GetLibraryImportFolder(CQV_Path* pFolder)
{
    const CQV_Path& folder = Mivo_GetAppSettings().m_MyDesignsPath;
    if (!pFolder || folder.GetPathString().empty())
        return false;
    std::error_code ec;
    // The error_code overload reports a file system failure through ec instead of throwing.
    // Neither ec nor the return value decides, since the call also returns false for a folder that
    // already exists; FolderExists settles it.
    std::filesystem::create_directories(folder.GetPathString(), ec);
    if (!folder.FolderExists())
        return false;
    *pFolder = folder;
    return true;
}

// The caller owns the tree returned; both callers here put it straight into a unique_ptr. The
// extension alone picks the importer, and any other extension gives null.
CQV_MivoObject* CQV_MivoWorkspaceUI::ReadDrawing(const CQV_Path& path)
{
    std::string ext = path.GetExtension();
    // The cast matters for bytes above 127, because tolower is undefined for negative char values.
    // "SVG" becomes "svg" and matches below.
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg" || ext == "svgz")
        return ReadWithImporter(path, kImportSvg);
    if (ext == "pdf")
        return ReadWithImporter(path, kImportPdf);
    if (ext == "eps" || ext == "ai")
        return ReadWithImporter(path, kImportPs);
    return nullptr;
}

bool CQV_MivoWorkspaceUI::RenderDrawingPicture(const CQV_Path& path, CQV_Image* pImage)
{
    std::unique_ptr<CQV_MivoObject> tree(ReadDrawing(path));
    CQV_MivoGfxContext context;
    if (!tree || !pImage || !context.Create(kShapesPreviewSize, kShapesPreviewSize, 1))
        return false;
    // The white background has to go in before the shapes are drawn on it.
    context.Clear(0xFFFFFF);
    CQV_MivoObjectPreview preview;
    Mivo_CollectPreviewObjects(preview, tree.get(), false);
    // A margin of 2 pixels stays free on each side: from 2 to 198 leaves 196 of the 200.
    preview.Draw(context, CQV_Rect<long>(2, 2, kShapesPreviewSize - 2, kShapesPreviewSize - 2), 7);
    return context.CopyToImage(pImage);
}

bool CQV_MivoWorkspaceUI::WriteDrawingPackage(const CQV_MivoPublishItem& item, const CQV_Path& target)
{
    std::unique_ptr<CQV_MivoObject> tree(ReadDrawing(item.m_SourcePath));
    if (!tree)
        return false;
    CQV_MivoDigiFile package;
    package.SetHeader(item.NewPackageHeader());
    auto* contents = new CQV_MivoDigiFile_TagContents();
    // The name must be set before release(), which leaves tree null and hands the object to the
    // contents.
    tree->m_Name = item.m_Title;
    contents->SetObject(tree.release());
    package.SetContents(contents);
    return package.Save(target, 0);
}

bool CQV_MivoWorkspaceUI::RunImportShapes()
{
    CQV_MivoImportShapesDialog dialog(this);
    // Any result of zero or more counts as success, so the caller doesn't learn which command
    // closed the window.
    return dialog.DoModal(GetAppInstance(), CQV_MivoImportShapesDialog::kControllerClass, GetParentWindow(),
                          CQV_MivoImportShapesDialog::kDialogId, nullptr) >= 0;
}
