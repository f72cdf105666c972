// The document objects' part of SVG export: which objects give which elements. The
// elements themselves are made and written by the SVG writer's installed operations.

#include "app/document/CQV_MivoObject.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"

// Stays null until an SVG writer installs its table; every user tests it first and reports the
// empty hook.
const QV_SVG_EXPORT_HOOKS* g_MivoSvgExportHooks = nullptr;

// Turns this object into elements through the virtual MakeSvgElements, then emits them in order.
// An object that makes no elements still counts as written.
bool CQV_MivoObject::ExportSvg(svgtk::CQV_SvgDocument& writer, svgtk::CQV_SvgObj* pParent,
                               const QV_SVG_EXPORT_REQUEST* pRequest)
{
    if (pRequest && pRequest->flags && m_Weld)
        return true; // written with the weld it belongs to
    if (!g_MivoSvgExportHooks) {
        Mivo_HookEmpty("SVG export");
        return false;
    }
    std::vector<svgtk::CQV_SvgObj*> elements;
    MakeSvgElements(elements, pRequest);
    bool written = true;
    for (svgtk::CQV_SvgObj* e : elements)
        written = g_MivoSvgExportHooks->emitElement(writer, pParent, e) && written;
    return written;
}

void CQV_MivoObject::MakeSvgElements(std::vector<svgtk::CQV_SvgObj*>&, const QV_SVG_EXPORT_REQUEST*) {}

void CQV_MivoObjectGlyph::MakeSvgElements(std::vector<svgtk::CQV_SvgObj*>& elements,
                                          const QV_SVG_EXPORT_REQUEST* pRequest)
{
    if (g_MivoSvgExportHooks)
        g_MivoSvgExportHooks->makeElements(this, elements, pRequest);
    else
        Mivo_HookEmpty("SVG export");
}

// Gathers the elements of all visible glyphs into one list and emits them as a single group, so
// the glyphs never go through their own ExportSvg. A null group from the hook makes the export
// fail.
bool CQV_MivoObjectGroupText::ExportSvg(svgtk::CQV_SvgDocument& writer, svgtk::CQV_SvgObj* pParent,
                                        const QV_SVG_EXPORT_REQUEST* pRequest)
{
    if (pRequest && pRequest->flags && m_Weld)
        return true;
    if (!g_MivoSvgExportHooks) {
        Mivo_HookEmpty("SVG export");
        return false;
    }
    std::vector<svgtk::CQV_SvgObj*> elements;
    for (CQV_MivoObject* glyph : m_Children)
        if (glyph && glyph->IsVisible())
            glyph->MakeSvgElements(elements, pRequest);
    svgtk::CQV_SvgObj* group = g_MivoSvgExportHooks->makeGroup(this, elements, pRequest);
    return group && g_MivoSvgExportHooks->emitElement(writer, pParent, group);
}
