/*
 * Converts a list of SVG files to FCM one after another, keeping the written paths and the skipped
 * sources with their reasons. Run resets the results and passes each source to ConvertFile, which
 * works out the output path, imports the drawing, exports it and records the outcome. Path checks
 * are purely lexical and come before the costly import. ConvertFile and BuildMirroredPath rely on
 * the output folder that Run stores.
 */
#include "app/files/export/CQV_MivoBatchFcmWorker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/document/CQV_MivoObject.h"
#include "app/files/export/CQV_MivoObjectExporterFcm.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"

namespace fs = std::filesystem;

namespace {

bool IsSvgExtension(const CQV_Path& path)
{
    std::string ext = path.GetExtension();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "svg" || ext == "svgz";
}

// The normal form used to tell two outputs of one run apart.
std::string OutputKey(const CQV_Path& path)
{
    // Works on the text alone, so it also serves outputs that do not exist yet.
    return fs::path(path.GetPathString()).lexically_normal().string();
}

// The folder's normal form without a trailing separator.
fs::path FolderForm(const fs::path& folder)
{
    fs::path normal = folder.lexically_normal();
    // "/out/" has an empty last component, so its parent "/out" is taken; an empty path has no
    // parent and stays as it is.
    return normal.has_filename() || !normal.has_parent_path() ? normal : normal.parent_path();
}

// Compares whole components: below "/out", "/out/a/../b.fcm" gives "b.fcm" and passes, while
// "/out2/b.fcm" gives "../out2/b.fcm" and fails. The folder itself gives "." and does not count as
// below.
bool LiesBelow(const fs::path& folder, const fs::path& path)
{
    const fs::path rel = path.lexically_normal().lexically_relative(FolderForm(folder));
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute() && rel != ".";
}

} // namespace

unsigned long Mivo_BatchFcmSkipTextId(Mivo_BatchFcmSkip reason)
{
    switch (reason) {
    case Mivo_BatchFcmSkip::kNotSvg: return 25301;
    case Mivo_BatchFcmSkip::kNotRead: return 25302;
    case Mivo_BatchFcmSkip::kOutsideOutput: return 25303;
    case Mivo_BatchFcmSkip::kNameTaken: return 25304;
    case Mivo_BatchFcmSkip::kNoFolder: return 25305;
    case Mivo_BatchFcmSkip::kNotWritten: return 25306;
    case Mivo_BatchFcmSkip::kCancelled: return 25307;
    }
    // Reached only by a value outside the enum, which gets the same text as kNotRead.
    return 25302;
}

// True means the run took place, not that anything was written: sources may all have been skipped.
// pParams is kept after the return, so it must outlive later calls that use it, such as
// MakeOutputPath.
bool CQV_MivoBatchFcmWorker::Run(const CQV_PathList& sources, const CQV_Path& outputFolder,
                                 QV_BATCH_FCM_PARAMS* pParams)
{
    if (!pParams || !outputFolder.FolderExists())
        return false;
    m_pParams = pParams;
    m_OutputFolder = outputFolder;
    m_Skipped.clear();
    m_Written.clear();
    m_Taken.clear();
    m_bCancelled = false;
    if (pParams->pfnStart)
        pParams->pfnStart(sources.GetCount(), pParams->pUser);
    for (long i = 0; i < sources.GetCount(); ++i) {
        // Once seen, the cancel is latched in m_bCancelled: each remaining source is listed as
        // cancelled without a pfnFile call, and pfnEnd still runs.
        if (m_bCancelled || (pParams->pCancel && pParams->pCancel->load())) {
            m_bCancelled = true;
            Skip(*sources.GetAt(i), Mivo_BatchFcmSkip::kCancelled);
            continue;
        }
        ConvertFile(*sources.GetAt(i), i);
    }
    if (pParams->pfnEnd)
        pParams->pfnEnd(pParams->pUser);
    return true;
}

// Returns false so that ConvertFile can record a reason and leave in one statement.
bool CQV_MivoBatchFcmWorker::Skip(const CQV_Path& source, Mivo_BatchFcmSkip reason)
{
    m_Skipped.push_back({source, reason});
    return false;
}

// The caller owns the returned tree.
CQV_MivoObject* CQV_MivoBatchFcmWorker::ImportSource(const CQV_Path& source)
{
    CQV_MivoObjectImporterSvg importer;
    // A large drawing stops part way when the run is cancelled.
    importer.SetCancelFlag(m_pParams ? m_pParams->pCancel : nullptr);
    return importer.ImportFile(source, 0);
}

bool CQV_MivoBatchFcmWorker::ExportObjects(CQV_MivoObject* pTree, const CQV_Path& path)
{
    CQV_MivoObjectExporterOptions options;
    CQV_MivoObjectExporterFcm exporter;
    // The exporter writes a temporary file and renames it, so a failure leaves nothing.
    return exporter.ExportObject(pTree, path, &options);
}

bool CQV_MivoBatchFcmWorker::ConvertFile(const CQV_Path& source, long index)
{
    if (m_pParams && m_pParams->pfnFile)
        m_pParams->pfnFile(index, source, m_pParams->pUser);
    if (!IsSvgExtension(source))
        return Skip(source, Mivo_BatchFcmSkip::kNotSvg);

    CQV_Path output;
    if (m_pParams && m_pParams->bKeepFolders) {
        if (!BuildMirroredPath(m_pParams->sourceRoot, source, &output)) {
            // BuildMirroredPath fails with a plain false, so the root test is repeated to tell a
            // source outside the root from a folder that could not be made.
            const bool outside = !LiesBelow(fs::path(m_pParams->sourceRoot.GetPathString()),
                                            fs::path(source.GetPathString()));
            return Skip(source, outside ? Mivo_BatchFcmSkip::kOutsideOutput : Mivo_BatchFcmSkip::kNoFolder);
        }
    } else {
        CQV_String name;
        source.GetFilename(&name);
        output.SetPathInFolder(m_OutputFolder, name.GetString());
    }
    // Done before the name is compared, so that "x.svg" and "x.svgz" in one folder count as the
    // same output.
    output.ReplaceExtension(".fcm");
    if (!LiesBelow(fs::path(m_OutputFolder.GetPathString()), fs::path(output.GetPathString())))
        return Skip(source, Mivo_BatchFcmSkip::kOutsideOutput);
    // A second source of the same name would replace the first one's result.
    const std::string key = OutputKey(output);
    if (std::find(m_Taken.begin(), m_Taken.end(), key) != m_Taken.end())
        return Skip(source, Mivo_BatchFcmSkip::kNameTaken);

    std::unique_ptr<CQV_MivoObject> tree(ImportSource(source));
    // Asked before the null test: whatever a cancelled import hands back, the source is reported
    // as cancelled and not as unreadable.
    if (m_pParams && m_pParams->pCancel && m_pParams->pCancel->load()) {
        m_bCancelled = true;
        return Skip(source, Mivo_BatchFcmSkip::kCancelled);
    }
    if (!tree)
        return Skip(source, Mivo_BatchFcmSkip::kNotRead);
    CQV_MivoObject* object = tree.get();
    if (!ExportObjects(object, output))
        return Skip(source, Mivo_BatchFcmSkip::kNotWritten);
    // The name is taken only once the file is written, so a source that failed leaves it free for
    // a later one.
    m_Taken.push_back(key);
    m_Written.push_back(output);
    return true;
}

// With root "/in" and output folder "/out", "/in/a/b/x.svg" becomes "/out/a/b/x.svg" and
// "/out/a/b" is created. pOut is set only on success.
bool CQV_MivoBatchFcmWorker::BuildMirroredPath(const CQV_Path& sourceRoot, const CQV_Path& source, CQV_Path* pOut)
{
    if (!pOut)
        return false;
    const fs::path root(sourceRoot.GetPathString());
    const fs::path file(source.GetPathString());
    if (root.empty() || !LiesBelow(root, file))
        return false;
    const fs::path rel = file.lexically_normal().lexically_relative(FolderForm(root));
    const fs::path out = FolderForm(fs::path(m_OutputFolder.GetPathString())) / rel;
    if (!LiesBelow(fs::path(m_OutputFolder.GetPathString()), out))
        return false;
    std::error_code ec;
    const fs::path folder = out.parent_path();
    // Every missing level is made, so a deep source still gets its result.
    if (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))
        return false;
    pOut->SetPath(out.string());
    return true;
}
