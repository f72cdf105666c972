#pragma once
// The list of objects a preview draws, fitted into a pixel rectangle with the
// aspect kept and centred. It sits with the document because layer thumbnails and
// project previews draw with it as well as the preview controls.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

struct CUT_JOB;
class CQV_MivoTilingData;
class CQV_MivoPathCommand;
class CQV_MivoSubPath;

class CQV_MivoObjectPreview {
public:
    std::vector<CQV_MivoObject*> m_Objects;  // not owned
    // The page's tile layout: when set, its tiles rather than the objects decide the fit.
    CQV_MivoTilingData* m_pTiling = nullptr;
    double m_Scale = 1.0;  // view pixels per 1/96 inch
    double m_ScaleX = 0.0;
    double m_ScaleY = 0.0;
    double m_OffsetX = 0.0;  // 1/96 inch, added before scaling
    double m_OffsetY = 0.0;
    long m_MarginX = 0;
    long m_MarginY = 0;

    // A tile job's rectangle (units): the fit takes its extent and the objects are
    // drawn clipped to it. Null clears it.
    bool m_bTileRect = false;
    double m_TileRect[4] = {0.0, 0.0, 0.0, 0.0};

    void Clear() { m_Objects.clear(); }
    void SetTilingData(CQV_MivoTilingData* tiling) { m_pTiling = tiling; }
    void SetTileRect(const int64_t* rect);

    // Inches: one object's own size, else the union of the objects' extents.
    void GetSize(double* w, double* h) const;
    // Inches: the first object's position, then the smallest x and y over the others.
    void GetPosition(double* x, double* y) const;
    // The union of the objects' geometry bounds in inches; false for an empty list.
    bool GetBoundsInches(CQV_Rect<double>& out) const;

    // View pixels of the last fit to inches.
    void ViewToDocument(double vx, double vy, double* x, double* y) const;
    // Inches to whole view pixels of the last fit.
    void DocumentToView(double x, double y, long* vx, long* vy) const;

    // Fits the objects (or the tiles) into the rectangle (pixels) and draws them.
    void Draw(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags);
    // The same fit, each object drawn as it goes out in the job's cut (the layout's weld,
    // crop or dash stand-in, or itself); objects the cut leaves out draw nothing.
    void DrawCutObjects(const CUT_JOB* job, CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, uint64_t flags,
                        const CQV_Color* fill, const CQV_Color* stroke);
    // One path command in red over the objects' fit; null draws nothing.
    void DrawPathCommand(const CQV_MivoPathCommand* command, CQV_MivoGfxContext& context, const CQV_Rect<long>& rect);
    // One sub-path stroked in the colour over the objects' fit; null draws nothing.
    void DrawSubPath(const CQV_MivoSubPath* subPath, uint32_t color, CQV_MivoGfxContext& context,
                     const CQV_Rect<long>& rect);
    // The tile layout over a surface with the last fit; nothing without one.
    void DrawTiles(CQV_MivoGfxContext& context) const;

    // Clip paths and clip masks honoured, other groups drawn child by child.
    static void DrawObject(CQV_MivoObject* object, CQV_MivoGfxContext& context, uint64_t flags);

private:
    // Leaves the context saved, scaled and translated; the caller restores it.
    void Fit(CQV_MivoGfxContext& context, const CQV_Rect<long>& rect, bool fromTiles);
};

// Inches over any vector of objects, as the list measures its own: one object's size,
// else the union of the extents (0 x 0 when empty); the first object's position, then
// the smallest x and y over the others (0, 0 when empty).
void Mivo_GetPreviewObjectsSize(const std::vector<CQV_MivoObject*>& objects, double* w, double* h);
void Mivo_GetPreviewObjectsPosition(const std::vector<CQV_MivoObject*>& objects, double* x, double* y);

// Appends an object to a preview list; plain containers and page roots give their
// children instead, clip groups stand whole. Hidden objects only when asked for.
void Mivo_CollectPreviewObjects(CQV_MivoObjectPreview& list, CQV_MivoObject* object, bool includeHidden);
void Mivo_CollectPreviewObjectList(CQV_MivoObjectPreview& list, const std::vector<CQV_MivoObject*>& objects,
                                   bool includeHidden);

// The list as the preview controls name it.
using CQV_MivoPreviewObjects = CQV_MivoObjectPreview;
