#pragma once
// The objects of a page as a cut places them on the mat. The arrangement on the mat
// (copies, placement) is built on top of this; for now it collects the page's objects.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"

// How a cut lays the page out on the sheet: the sheet in inches, the simplify
// tolerance and the layout options, the first of which asks for simplifying.
struct QV_MAT_LAYOUT_SETTINGS {
    double fLeft = 0.0;
    double fRight = 12.0;
    double fTop = 0.0;
    double fBottom = 12.0;
    double fTolerance = 0.2;
    uint8_t nOptions[4] = {0, 1, 1, 1};
    int64_t nReserved = 0;
};

class CQV_MivoMatLayout {
public:
    void Clear() { m_Output.clear(); }

    // The page's objects, layer by layer, leaving out print-only objects (cut/draw
    // type 4) and, without keepImages, images.
    void AddPage(const CQV_MivoPage* page, bool keepImages)
    {
        m_Output.clear();
        if (!page || !page->m_pRoot)
            return;
        for (CQV_MivoObject* child : page->m_pRoot->m_Children) {
            if (child && child->m_Type == kMivoTypeFolder) {
                for (CQV_MivoObject* o : child->m_Children)
                    Take(o, keepImages);
            } else {
                Take(child, keepImages);
            }
        }
    }
    void CollectOutput(std::vector<CQV_MivoObject*>& out) const { out = m_Output; }

    std::vector<CQV_MivoObject*> m_Output;  // not owned
    QV_MAT_LAYOUT_SETTINGS m_Settings;

private:
    void Take(CQV_MivoObject* o, bool keepImages)
    {
        if (!o)
            return;
        int32_t type = 0;
        o->GetCutDrawType(type);
        if (type == 4 || (!keepImages && o->m_Type == kMivoTypeImage))
            return;
        m_Output.push_back(o);
    }
};
