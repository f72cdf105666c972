#pragma once
// A narrow bar laid across shapes: cut out of them (negative mode) it splits a
// stencil opening, welded onto them it joins separate parts into one new object.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;
class CQV_MivoPage;

class CQV_MivoObjectUtilsStencilBridge : public CQV_MivoObjectUtilsBase {
public:
    std::vector<CQV_MivoObject*> m_Collected;  // touching objects found for the weld
    int64_t m_Count = 0;                       // changed objects

    // Line ends and width in inches; the number of changed objects.
    int64_t Bridge(CQV_MivoPage* page, double x1, double y1, double x2, double y2, bool negative, double width);
    void CutObject(CQV_MivoObject* object, CQV_MivoObjectShape* bar);
    // Finds the touching objects or glyphs; nothing leaves the document until the
    // weld has succeeded.
    void CollectObject(CQV_MivoObject* object, CQV_MivoObjectShape* bar);
    static bool Touches(CQV_MivoObject* object, const CQV_MivoObjectShape* bar);
    // The bar: a closed four-point sub-path of the width centred on p-q (units).
    static CQV_MivoObjectShape* BuildBar(const CQV_Point<double>& p, const CQV_Point<double>& q, double halfWidth);

private:
    void ApplyWeld(CQV_MivoObject* object);
};
