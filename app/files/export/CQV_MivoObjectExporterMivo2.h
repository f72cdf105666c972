#pragma once
// Writer of the hand-over file of the version-2 edition: the current page as a version-2
// project whose every drawable object is one layer holding one plain shape with the
// object's outline, fill colour and name, placed as the cut would place it.

#include "app/files/export/CQV_MivoObjectExporter.h"

class CQV_MivoVeskV2;
class CQV_XmlWriter;

class CQV_MivoObjectExporterMivo2 : public CQV_MivoObjectExporter {
public:
    ~CQV_MivoObjectExporterMivo2() override = default;
    // False without a page or when the file cannot be created; nothing is written then.
    bool ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                    CQV_MivoObjectExporterOptions* pOptions) override;

    // The "pages" block: the page with one layer per output object of the layout.
    void WritePages(CQV_MivoPage* pPage, const std::vector<CQV_MivoObject*>& arranged, CQV_XmlWriter& writer);
    // One object as a layer; a text as one layer per glyph; an image, or an object
    // without an outline, as nothing.
    void WriteLayer(CQV_MivoObject* pObject, CQV_XmlWriter& writer);

    int64_t m_LayerCounter = 1;  // the next layer's id
    int64_t m_ShapeCounter = 1;  // the next shape's id
    CQV_MivoData* m_pDocument = nullptr;
    CQV_MivoPage* m_pPage = nullptr;
    CQV_MivoObjectExporterOptions* m_pOptions = nullptr;
    unsigned long m_MatF = 0;
    unsigned long m_MatC = 0;

private:
    CQV_MivoVeskV2* m_pOutlines = nullptr;  // the outline writer of the export under way
};
