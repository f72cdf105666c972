#pragma once
// One XObject met by "Do": tells its kind from its dictionary and draws it, a
// picture through the image callback, a form through the page's interpreter.

#include <cstdint>

class CQV_PDFParser_Context;
namespace PoDoFo {
class PdfMemDocument;
class PdfObject;
} // namespace PoDoFo

class CQV_PDFParser_XObject {
public:
    CQV_PDFParser_Context* m_pContext;
    int32_t m_bXObject = 0; // "Type" is "XObject"
    int32_t m_nKind = 0;    // 0 unknown, 1 image, 2 form

    explicit CQV_PDFParser_XObject(CQV_PDFParser_Context* pContext) : m_pContext(pContext) {}
    // False when the object is of no kind drawn here. PoDoFo errors pass to the caller.
    bool Draw(PoDoFo::PdfObject* pObject, PoDoFo::PdfMemDocument* pDocument, bool bRun);
};
