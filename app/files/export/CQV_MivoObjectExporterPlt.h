#pragma once
// Writes one page of a document as an HPGL plotter file: pen-up and pen-down
// moves in whole plotter units, curves flattened into short chords.

#include <cstdint>
#include <string>

#include "app/files/export/CQV_MivoObjectExporter.h"

class CQV_MivoObject;

class CQV_MivoObjectExporterPlt : public CQV_MivoObjectExporter {
public:
    ~CQV_MivoObjectExporterPlt() override = default;
    // False without a page, with plotter units of 0 or less, or when the file
    // could not be written whole.
    bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                    CQV_MivoObjectExporterOptions* pOptions) override;

    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr;
    int64_t m_nWidth = 0;  // page width in plotter units
    int64_t m_nHeight = 0; // page height in plotter units

private:
    void WriteObject(CQV_MivoObject* pObject);
    void WritePair(const char* pCommand, int64_t x, int64_t y);
    void WriteCurve(double x1, double y1, double x2, double y2, double x3, double y3);

    std::string m_Text;
    int64_t m_nLastX = 0, m_nLastY = 0; // last written point, before the origin mapping
};
