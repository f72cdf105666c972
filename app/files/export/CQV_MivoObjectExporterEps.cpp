/*
 * Drives the picture export for the page or its selection, saves the result as EPS and passes that
 * exporter's error text on as its own.
 */
#include "app/files/export/CQV_MivoObjectExporterEps.h"

#include "app/files/export/CQV_MivoImageExport.h"

bool CQV_MivoObjectExporterEps::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    CQV_MivoImageExportOptions options;
    if (pOptions)
        options.bSelectedOnly = pOptions->bSelectedOnly;
    CQV_MivoImageExport picture;
    if (!picture.Setup(pDocument, pPage, options)) {
        // A setup that fails without a text still leaves GetError something to show.
        m_sError = picture.GetError().empty() ? "There is no page to export." : picture.GetError();
        return false;
    }
    const bool bWritten = picture.SaveToEps(path);
    m_sError = bWritten ? std::string() : picture.GetError();
    return bWritten;
}
