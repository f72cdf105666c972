#pragma once
// An object preview with a quadrilateral of four corner handles over the drawn
// objects and the projective map of the objects' box onto that quadrilateral.

#include <cstdint>
#include <vector>

#include "app/ui/effects/CQV_MivoControlObjectPreview.h"

class CQV_MivoControlObjectPerspectivePreview : public CQV_MivoControlObjectPreview {
public:
    enum { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3 };

    // The first mouse hook goes to the empty content hook instead.
    int OnMouseDown(int64_t, int64_t) override
    {
        DrawContent();
        return 0;
    }
    // Draws the objects and puts the corners on the drawn objects' box.
    virtual bool SetObjects(const std::vector<CQV_MivoObject*>* pObjects, unsigned long flags);
    void DrawCorners();
    // Draws the objects and the corners as they are.
    void Redraw() override;

    // The 3 x 3 map, row-vector order (m[0..2] the first row), of the box (1/96 inch)
    // onto the quadrilateral given top-left, top-right, bottom-right, bottom-left.
    static void ComputePerspective(double left, double top, double width, double height, const double corners[8],
                                   double m[9]);
    // The map of the stored box onto the current corners.
    void GetPerspective(double m[9]) const;
    // Maps every object through that map from its saved positions; null does nothing.
    void ApplyPerspective(const std::vector<CQV_MivoObject*>* pObjects);
    // The same on the list last given to SetObjects.
    void ApplyPerspectiveToList();

    void SetCorner(int index, double x, double y);
    CQV_Point<double> GetCorner(int index) const { return {m_Corners[2 * index], m_Corners[2 * index + 1]}; }
    const CQV_Rect<long>& GetHandle(int index) const { return m_Handles[index]; }

private:
    // The working storage of the base: box left, top, right, bottom (view pixels),
    // scale, offset x, y, box width, height, origin x, y (1/96 inch).
    enum { kBoxLeft = 0, kBoxTop, kBoxRight, kBoxBottom, kScale, kOffsetX, kOffsetY, kSizeX, kSizeY, kOriginX,
           kOriginY };
    void PlaceHandles();
    // The client size; the surface is re-created only when the client grew.
    void GrowToClient();

    CQV_Rect<long> m_Handles[4];
    double m_Corners[8] = {};  // view pixels
};
