#pragma once
// One form XObject met by "Do": reads its dictionary and content and, when
// asked, draws the content through the page's parser with the form's resources.

#include <cstdint>
#include <vector>

namespace PoDoFo {
class PdfObject;
class PdfMemDocument;
} // namespace PoDoFo

class CQV_PDFParser_Context;

class CQV_PDFParser_Form {
public:
    explicit CQV_PDFParser_Form(CQV_PDFParser_Context* pParser) : m_pParser(pParser) {}

    // The form's object with its stream and its dictionary (the same object for
    // PoDoFo). False when the form has no BBox. PoDoFo errors pass to the caller.
    bool Load(PoDoFo::PdfObject* pForm, PoDoFo::PdfObject* pDict, PoDoFo::PdfMemDocument* pDocument,
              bool bInterpret);

    CQV_PDFParser_Context* m_pParser;
    int64_t m_nFormType = 0;
    double m_BBox[4] = {0, 0, 0, 0};
    bool m_bHasMatrix = false;
    double m_Matrix[6] = {1, 0, 0, 1, 0, 0};
    std::vector<char> m_Content;
};
