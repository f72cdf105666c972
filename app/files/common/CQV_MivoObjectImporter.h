#pragma once
// Base of every importer that turns a file into document objects. An importer
// lives for one import: construct, ImportFile once, take the tree, destroy.

#include <atomic>
#include <cstdint>

#include "app/files/common/CQV_MivoImportReport.h"
#include "toolkit/core/CQV_Path.h"

class CQV_MivoObject;

class CQV_MivoObjectImporter {
public:
    CQV_MivoObjectImporter() = default;
    CQV_MivoObjectImporter(const CQV_MivoObjectImporter&) = delete;
    CQV_MivoObjectImporter& operator=(const CQV_MivoObjectImporter&) = delete;
    virtual ~CQV_MivoObjectImporter() = default;

    // A new object tree that the caller owns, or null when nothing was imported.
    virtual CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags);
    // Whether the file is of this importer's kind.
    virtual bool CanImportFile(const CQV_Path& path);
    // Joins every shape of the group that lies inside another shape's bounds
    // into that shape, so that holes travel with their outline.
    virtual bool MergeEnclosedShapes(CQV_MivoObject* pGroup);

    // Cancel: any thread may ask, and an outside flag (the progress window's) may
    // be looked at too; readers look at IsCancelled() in their loops and stop.
    virtual void RequestCancel() { m_bCancelRequested.store(true, std::memory_order_relaxed); }
    void SetCancelFlag(const std::atomic<bool>* pFlag) { m_pOutsideCancel = pFlag; }
    const std::atomic<bool>* GetCancelFlag() const { return m_pOutsideCancel; }
    bool IsCancelled() const
    {
        return m_bCancelRequested.load(std::memory_order_relaxed) ||
               (m_pOutsideCancel && m_pOutsideCancel->load(std::memory_order_relaxed));
    }

    // Why nothing came in, or what was left out, told to the user after the import.
    void ReportFailure(QV_ImportFailure failure) { m_Report.Fail(failure); }
    void ReportOmission(QV_ImportOmission kind, int64_t count = 1) { m_Report.Omit(kind, count); }
    void ReportOmittedPicture(const std::string& name) { m_Report.OmitPicture(name); }
    const CQV_MivoImportReport& GetReport() const { return m_Report; }

    uint64_t m_Flags = 0;
    void* m_pAux = nullptr;
    double m_AuxNumber = 0.0;
    // Document units per unit of the file; set by each import.
    double m_Scale = 72.0;

private:
    std::atomic<bool> m_bCancelRequested{false};
    const std::atomic<bool>* m_pOutsideCancel = nullptr;
    CQV_MivoImportReport m_Report;
};
