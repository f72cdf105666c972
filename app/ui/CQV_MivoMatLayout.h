#pragma once
// The objects of a page as a cut places them on the mat. The arrangement on the mat
// (copies, placement) is built on top of this; for now it collects the page's objects.

#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"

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
