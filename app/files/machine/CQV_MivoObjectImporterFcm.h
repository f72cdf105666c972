#pragma once
// Importer of scan-and-cut machine cut files (".fcm"): one shape per piece, its
// paths as the shape's sub-paths, at their absolute place on the machine's mat.

#include <cstdint>

#include "app/files/common/CQV_MivoObjectImporter.h"

class CQV_MivoObjectGroup;

class CQV_MivoObjectImporterFcm : public CQV_MivoObjectImporter {
public:
    // A new group, or null when the file cannot be read (the report says why).
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    bool CanImportFile(const CQV_Path& path) override;
    // The same from bytes in memory (no report of a missing file).
    CQV_MivoObject* ImportMemory(const uint8_t* pData, size_t nSize);

    // File units (1/100 mm), absolute.
    virtual void AddCircle(double r, double cx, double cy);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void BeginShape();
    virtual void EndShape();
    virtual void EndPath(bool closed);

private:
    template <typename ReadFn>
    CQV_MivoObject* Import(ReadFn read);

    CQV_MivoObjectGroup* m_pGroup = nullptr;
    CQV_MivoObject* m_pShape = nullptr;
};
