#pragma once
// Writer of EPS files: the page (or its selection) drawn as the picture export draws
// it, through cairo's PostScript surface in EPS mode, so that other programs place
// it at the size it has on the mat.

#include <string>

#include "app/files/export/CQV_MivoObjectExporter.h"

class CQV_MivoObjectExporterEps : public CQV_MivoObjectExporter {
public:
    // False, writing nothing, when the page has nothing to draw or the file cannot
    // be written; GetError then says why.
    bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                    CQV_MivoObjectExporterOptions* pOptions) override;
    const std::string& GetError() const { return m_sError; }

private:
    std::string m_sError;
};
