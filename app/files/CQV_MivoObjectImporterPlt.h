#pragma once
// Importer of plotter files (".plt", a small subset of HPGL): absolute pen-up
// and pen-down moves become one shape of straight segments, x to the right and
// y upward on the mat, its bounds starting at the origin.

#include <cstdint>
#include <string>

#include "app/files/CQV_MivoObjectImporter.h"

class CQV_MivoObjectImporterPlt : public CQV_MivoObjectImporter {
public:
    // Null when the file cannot be read or draws nothing.
    CQV_MivoObject* ImportFile(const CQV_Path& path, uint64_t flags) override;
    // The same from text already in memory.
    CQV_MivoObject* ImportText(const std::string& text);

    // A number has at most this many digits and minus signs; longer ones make
    // their command ignored.
    static constexpr size_t kMaxNumberChars = 31;

    int64_t m_nPenX = 0;
    int64_t m_nPenY = 0;
    int64_t m_nPathSegments = 0;
    int64_t m_nTotalSegments = 0;
};
