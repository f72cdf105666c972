#pragma once
// Turns a list of SVG files into FCM cut files in one output folder, optionally
// repeating each source's folders below the folder the list was gathered from.
// Every file the run did not write is listed with its reason; an output name that
// an earlier source of the same run already took is never written over, and an
// output path that would leave the output folder is refused.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoObject;

// Filled by the caller and read by the worker, which does not own it.
struct QV_BATCH_FCM_PARAMS {
    // Each output goes into the same relative folder below the output folder as its
    // source has below the source root.
    bool bKeepFolders = true;
    CQV_Path sourceRoot;
    // The callbacks run on the worker's thread.
    void (*pfnStart)(long count, void* pUser) = nullptr;
    void (*pfnEnd)(void* pUser) = nullptr;
    void (*pfnFile)(long index, const CQV_Path& path, void* pUser) = nullptr;
    void* pUser = nullptr;
    // Set from another thread: the run stops before its next file.
    const std::atomic<bool>* pCancel = nullptr;
};

// The dialog's name for the same record.
using QV_BATCH_FCM_OPTIONS = QV_BATCH_FCM_PARAMS;

// Why a source was not written.
enum class Mivo_BatchFcmSkip {
    kNotSvg,
    kNotRead,
    kOutsideOutput,
    kNameTaken,
    kNoFolder,
    kNotWritten,
    kCancelled,
};

struct QV_BATCH_FCM_SKIPPED {
    CQV_Path source;
    Mivo_BatchFcmSkip reason = Mivo_BatchFcmSkip::kNotRead;
};

class CQV_MivoBatchFcmWorker {
public:
    CQV_MivoBatchFcmWorker() = default;
    virtual ~CQV_MivoBatchFcmWorker() = default;
    CQV_MivoBatchFcmWorker(const CQV_MivoBatchFcmWorker&) = delete;
    CQV_MivoBatchFcmWorker& operator=(const CQV_MivoBatchFcmWorker&) = delete;

    // False at once, without a callback, when the output folder does not exist.
    bool Run(const CQV_PathList& sources, const CQV_Path& outputFolder, QV_BATCH_FCM_PARAMS* pParams);
    // True when the source was written as an FCM file.
    bool ConvertFile(const CQV_Path& source, long index);
    // The source's place below the root, below the output folder (with the source's
    // extension still on), its folders created. False when the source does not lie
    // below the root or the result would leave the output folder.
    bool BuildMirroredPath(const CQV_Path& sourceRoot, const CQV_Path& source, CQV_Path* pOut);

    const std::vector<QV_BATCH_FCM_SKIPPED>& GetSkipped() const { return m_Skipped; }
    const std::vector<CQV_Path>& GetWritten() const { return m_Written; }
    bool WasCancelled() const { return m_bCancelled; }

protected:
    // The object tree the source holds, or null.
    virtual CQV_MivoObject* ImportSource(const CQV_Path& source);
    virtual bool ExportObjects(CQV_MivoObject* pTree, const CQV_Path& path);
    bool Skip(const CQV_Path& source, Mivo_BatchFcmSkip reason);

    QV_BATCH_FCM_PARAMS* m_pParams = nullptr;
    CQV_Path m_OutputFolder;
    std::vector<QV_BATCH_FCM_SKIPPED> m_Skipped;
    std::vector<CQV_Path> m_Written;
    std::vector<std::string> m_Taken;
    bool m_bCancelled = false;
};

// The converter the batch window runs: the worker, with the window's name for the
// mirrored output path.
class CQV_MivoBatchFcmConverter : public CQV_MivoBatchFcmWorker {
public:
    bool MakeOutputPath(const CQV_Path& source, CQV_Path* pOut)
    {
        return m_pParams && BuildMirroredPath(m_pParams->sourceRoot, source, pOut);
    }
};

// The text id of the words for a skip reason.
unsigned long Mivo_BatchFcmSkipTextId(Mivo_BatchFcmSkip reason);
