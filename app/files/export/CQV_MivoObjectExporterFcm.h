#pragma once
// Writer of scan-and-cut machine cut files: each top-level object of the page, as
// the cut would send it, becomes one piece; its cut and drawn outlines its paths.

#include <string>
#include <vector>

#include "app/files/export/CQV_MivoObjectExporter.h"

struct FCM_DOCUMENT;
struct FCM_PIECE;

class CQV_MivoObjectExporterFcm : public CQV_MivoObjectExporter {
public:
    bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                    CQV_MivoObjectExporterOptions* pOptions) override;
    // One object tree as one piece, moved to the mat's origin (it stays there).
    virtual bool ExportObject(CQV_MivoObject* pObject, const CQV_Path& path, CQV_MivoObjectExporterOptions* pOptions);

    bool AddObject(CQV_MivoObject* pObject, FCM_PIECE* pPiece, FCM_DOCUMENT& data);
    // The thumbnail of page 0 as a two-colour picture file.
    bool WritePreview(const CQV_Path& path);
    // The same picture's bytes, embedded without a file between.
    bool RenderPreview(std::string& bmp);

    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr;

private:
    // Detaches pDetach (when given) from its page before the file is written.
    bool WriteCodec(const CQV_Path& path, const std::vector<CQV_MivoObject*>& objects, CQV_MivoObject* pDetach);
};
