#pragma once
// The weeding box: a rectangle around objects plus weeding lines across it. Only what
// the symmetric mirror's centre line needs: the box, its lines and the built shape.

#include <vector>

#include "app/document/CQV_MivoObjectShape.h"

class CQV_MivoObjectWeedBox : public CQV_MivoObjectShape {
public:
    CQV_Rect<double> m_Box;                              // document units
    bool m_bDrawBox = true;
    std::vector<CQV_Rect<double>> m_Lines;               // each from (left, top) to (right, bottom)

    // Margins in inches; false for an empty vector.
    bool SetObjects(const std::vector<CQV_MivoObject*>& objects, double marginX, double marginY);
    void SetDrawBox(bool on) { m_bDrawBox = on; }
    // x, y in inches; false when the position lies outside the box's range.
    bool AddVerticalLine(int flags, double x, double y);
    bool AddHorizontalLine(int flags, double x, double y);
    // A new shape with the box (when drawn) and the lines, grey stroke, no fill; null
    // when it would hold nothing.
    CQV_MivoObjectShape* BuildShape();
};
