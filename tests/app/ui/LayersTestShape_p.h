#pragma once
// A named triangle for the layers tests, put on the page or into a parent.

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"

inline CQV_MivoObject* LayersTestShape(CQV_MivoPage* page, const char* name, CQV_MivoObject* parent, int offset = 0)
{
    auto* shape = new CQV_MivoObjectShape();
    auto* sp = new CQV_MivoSubPath(0);
    sp->LineTo(offset * 10, 0);
    sp->LineTo(offset * 10 + 96, 0);
    sp->LineTo(offset * 10 + 96, 96);
    shape->m_PathList.AddSubPath(sp);
    shape->RecomputeBounds();
    shape->SetName(CQV_String(name));
    if (parent) {
        shape->SetPageRecursive(page);
        parent->AddChild(shape);
    } else {
        page->AddObject(shape, 0, nullptr);
    }
    return shape;
}
