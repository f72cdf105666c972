#pragma once
// One object's geometry inside an axis-aligned rectangle, as a new object: outline
// clipping (mode 0: open pieces of outline, nothing filled in along the rectangle)
// or area intersection (mode 1). The source is not changed.

#include <cstdint>

#include "app/geometry/CQV_BezierCurve.h"
#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;

class CQV_MivoObjectUtilsCrop : public CQV_MivoObjectUtilsBase {
public:
    // Edge codes and their inner side: left x >= left, top y >= top, right x <= right,
    // bottom y <= bottom.
    enum { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 5 };

    CQV_Rect<double> m_Rect;  // document units, of the last call
    uint8_t m_bArea = 0;

    // Rectangle in document units; the new object (caller owns it), or null when the
    // area intersection is empty or the rectangle is not usable.
    CQV_MivoObject* Crop(CQV_MivoObject* source, int mode, double left, double top, double right, double bottom);
    CQV_MivoObject* CropToRect(CQV_MivoObject* source, int mode, int64_t left, int64_t top, int64_t right,
                               int64_t bottom);
    CQV_MivoObjectShape* ClipToEdge(CQV_MivoObject* source, int code, double x1, double y1, double x2, double y2);
    static bool IsCurveOutside(const CQV_BezierCurve& curve, int code, double x, double y);
    // Rectangle in inches: crops the added objects' items in place by area; the number
    // of items whose bounds reach into it.
    int64_t CropAll(double left, double top, double right, double bottom);
};
