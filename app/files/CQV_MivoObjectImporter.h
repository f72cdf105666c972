#pragma once
// Base of every importer that turns a file into document objects. An importer
// lives for one import: construct, ImportFile once, take the tree, destroy.

#include <cstdint>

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

    uint64_t m_Flags = 0;
    void* m_pAux = nullptr;
    double m_AuxNumber = 0.0;
    // Document units per unit of the file; set by each import.
    double m_Scale = 72.0;
};
