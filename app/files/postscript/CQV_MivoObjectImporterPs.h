#pragma once
// Imports EPS, PS and Illustrator files: runs the file through the PostScript
// interpreter and turns every painted path into a shape of one new group. The
// group is then moved and mirrored into the document's coordinates.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/files/common/CQV_MivoObjectImporter.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/postscript/CQV_PostscriptVM.h"
#include "app/files/postscript/CQV_PostscriptVM_GStateStack.h"

class CQV_MivoObject;
class CQV_PostscriptVM;
class CQV_PostscriptVM_Path;

class CQV_MivoObjectImporterPs : public CQV_MivoObjectImporter {
public:
    CQV_MivoObjectImporterPs() = default;
    ~CQV_MivoObjectImporterPs() override = default;

    // The root group (the caller's), or null when the file is no PostScript file,
    // its run failed before anything was painted, or a limit stopped it (see
    // m_nStopCode).
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    bool CanImportFile(const CQV_Path&) override { return true; }

    // Interpreter callbacks.
    virtual void SetColor(double red, double green, double blue);
    virtual void StrokePath(CQV_PostscriptVM_Path* pPath);
    virtual void FillPath(CQV_PostscriptVM_Path* pPath);
    virtual void EndCompound() { m_pCompoundShape = nullptr; }

    // Ends a running import from any thread; the import then returns what was
    // painted so far. A cancel that arrives before the run starts ends it at once.
    void RequestCancel() override { m_bCancel.store(true, std::memory_order_relaxed); }

    // After ImportFile: why the run ended early, 0 when it did not. A time or
    // operation budget gives QV_PSVM_ERROR_TIMEOUT, a cancel
    // QV_PSVM_ERROR_INTERRUPT, the other limits their own codes (limitcheck,
    // VMerror, stackoverflow, execstackoverflow). A program stopped by a limit is
    // not imported half-drawn: ImportFile answers null.
    int64_t m_nStopCode = 0;
    bool WasStoppedByLimit() const
    {
        return m_nStopCode != 0 && m_nStopCode != QV_PSVM_ERROR_INTERRUPT;
    }
    // What the file painted that the import left out.
    int64_t m_nPicturesLeftOut = 0;
    int64_t m_nTextsLeftOut = 0;
    int64_t m_nPatternsLeftOut = 0;
    int64_t m_nGradientsLeftOut = 0;
    // The budget of each run; the defaults suit real files.
    QV_PSVM_LIMITS m_Limits;

    std::vector<CQV_MivoObject*> m_Groups;
    CQV_MivoObject* m_pGroup = nullptr;
    CQV_MivoObject* m_pShape = nullptr;
    CQV_MivoObject* m_pCompoundShape = nullptr;
    CQV_PostscriptVM* m_pVM = nullptr;
    // Red in the low byte, then green, blue and 0xFF.
    uint32_t m_nColor = 0;
    uint32_t m_nStrokeColor = 0;
    uint32_t m_nFillColor = 0;

private:
    // Builds the shape for a painted path; false when the path has no sub-path.
    bool BuildShape(CQV_PostscriptVM_Path* pPath, bool bFill);
    // The width, caps, joins and dashes of the state a stroke is painted in, as
    // the shape's stroke attributes.
    void ApplyLineParameters(const CQV_PostscriptVM_Object_GState& gs, CQV_MivoObject* pShape);
    // The painted path as document points (not yet placed).
    void AppendPath(const CQV_PostscriptVM_Path& path, CQV_MivoPathList& list) const;
    // The shapes built from index nFirst on, cut to what shows inside the state's
    // clips; those wholly outside go.
    void ApplyClips(const CQV_PostscriptVM_Object_GState& gs, size_t nFirst);
    // The area of a clip as a shape, made once per clip; *pRect tells whether it is
    // one axis-aligned rectangle.
    const CQV_MivoObjectShape* ClipShape(const QV_PSVM_CLIP& clip, bool* pRect);
    // Makes the shapes built by this import children of the group, in order.
    void AttachBuiltShapes(CQV_MivoObject* pGroup);

    std::vector<CQV_MivoObject*> m_Built;
    struct ClipEntry {
        std::unique_ptr<CQV_MivoObjectShape> pShape;
        bool bRect = false;
    };
    std::map<std::shared_ptr<const CQV_PostscriptVM_Path>, ClipEntry> m_ClipShapes;
    std::atomic<bool> m_bCancel{false};
};
