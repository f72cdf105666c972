/*
 * Turns page objects into the pieces and paths of a cut file with a small preview picture inside.
 * ExportFile lets the cut layout arrange the page and gives the resulting leaves to WriteCodec;
 * ExportObject puts a single tree on a temporary page and gives it that tree. WriteCodec groups
 * the leaves by top-level object, and AddObject writes their stones or outlines, with clip groups
 * first reduced to what shows. Both entries set m_pDocument beforehand, because the preview is
 * drawn from it. Document units are 96 to the inch; boxes and stone radii go out in millimetres,
 * points in inches.
 */
#include "app/files/export/CQV_MivoObjectExporterFcm.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectRhinestone.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/files/machine/CQV_MivoFcmFile.h"
#include "app/files/project/CQV_MivoProjectPreview.h"
#include "app/operations/CQV_MivoCutJobObjects.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

constexpr long kThumbnailWidth = 92;
constexpr long kThumbnailHeight = 100;

// The piece joins the document at once and takes its paths later through the returned pointer. Its
// box is the object's whole extent in millimetres: 192 units become 50.8.
FCM_PIECE* NewPieceFor(CQV_MivoObject* pObject, FCM_DOCUMENT& data)
{
    auto* piece = new FCM_PIECE;
    double left = 0, right = 0, top = 0, bottom = 0;
    pObject->GetExtents(&left, &right, &top, &bottom);
    constexpr double kMm = qv_measure_unit::kMmPerInch / 96.0;
    piece->m_Left = left * kMm;
    piece->m_Top = top * kMm;
    piece->m_Right = right * kMm;
    piece->m_Bottom = bottom * kMm;
    QV_FcmContent_AddPiece(&data, piece);
    return piece;
}

// One stone of a rhinestone design: a circle as wide as its box (document units).
void AddStone(double minX, double minY, double maxX, double maxY, int64_t flags, FCM_PIECE& piece)
{
    auto* path = new QV_FCM_PATH;
    path->m_Flags = flags;
    piece.AddPath(path);
    // Half the box width in millimetres: 48 units are half an inch or 12.7 mm, so the radius is
    // 6.35. The height only serves to find the centre.
    path->SetCircle((maxX - minX) / 96.0 * qv_measure_unit::kMmPerInch * 0.5);
    path->MoveToInches((minX + maxX) * 0.5 / 96.0, (minY + maxY) * 0.5 / 96.0);
}

void AddStone(const CQV_MivoSubPath& sub, int64_t flags, FCM_PIECE& piece)
{
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const CQV_MivoPoint* p : sub.m_Points) {
        // Control points can lie outside the stone and would make its box too wide.
        if (p->IsControlPoint())
            continue;
        minX = any ? std::min(minX, p->x) : p->x, maxX = any ? std::max(maxX, p->x) : p->x;
        minY = any ? std::min(minY, p->y) : p->y, maxY = any ? std::max(maxY, p->y) : p->y;
        any = true;
    }
    if (any)
        AddStone(minX, minY, maxX, maxY, flags, piece);
}

// The object directly on the page (or in a layer) that holds the object.
CQV_MivoObject* TopLevelOf(CQV_MivoObject* pObject)
{
    CQV_MivoObject* top = pObject;
    while (top->m_pParent && top->m_pParent->m_Type != kMivoTypeRoot && !top->m_pParent->IsFolder())
        top = top->m_pParent;
    return top;
}

// Appends to the last segment while the kind stays the same, else opens a new one. Kind 0 holds
// line points, kind 1 curve points in threes, so two curves in a row share a segment of six
// points.
void AddPoint(QV_FCM_PATH& path, const CQV_MivoPoint& p, int64_t kind)
{
    QV_FCM_SEGMENT* segment = path.GetLastSegment();
    if (!segment || segment->m_Kind != kind) {
        segment = new QV_FCM_SEGMENT;
        segment->m_Kind = kind;
        path.AddSegment(segment);
    }
    segment->AddPointInches(p.x / 96.0, p.y / 96.0);
}

void AddOutline(const CQV_MivoSubPath& sub, int64_t flags, FCM_PIECE& piece)
{
    const auto& pts = sub.m_Points;
    if (pts.size() < 2)
        return;
    auto* path = new QV_FCM_PATH;
    path->m_Flags = flags;
    piece.AddPath(path);
    size_t i = 0;
    // The start must lie on the outline, so leading control points are passed over. With nothing
    // but control points the last one becomes the start and the loop below adds nothing.
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    if (i == pts.size())
        i = pts.size() - 1;
    path->MoveToInches(pts[i]->x / 96.0, pts[i]->y / 96.0);
    for (++i; i < pts.size();) {
        if (!pts[i]->IsControlPoint()) {
            AddPoint(*path, *pts[i], 0);
            ++i;
            continue;
        }
        // A curve takes two control points and its end; with fewer than three points left, reading
        // on would run past the list, so the rest is dropped.
        if (i + 2 >= pts.size())
            break;
        for (size_t k = 0; k < 3; ++k)
            AddPoint(*path, *pts[i + k], 1);
        i += 3;
    }
}

// The shapes that show of a clip group's content: each cut by the clip outline with
// the path engine, outlines and open lines alike (a mask group shows its content as
// it stands). Nested clip groups are cut by each clip around them.
void ClippedLeaves(CQV_MivoObject* pObject, std::vector<std::unique_ptr<CQV_MivoObject>>& out)
{
    if (!pObject || !pObject->IsVisible() || pObject->m_Type == kMivoTypeImage)
        return;
    int32_t clip = kMivoClipNone;
    pObject->GetClip(&clip);
    if (pObject->m_Children.empty()) {
        if (CQV_MivoPathList* geometry = pObject->GetPathList(0xffff); geometry && geometry->GetSubPathCount() > 0) {
            // The leaf is copied, so clipping works on shapes that out owns and not on the page's
            // objects. The cut type goes along because AddObject picks the path flags from it.
            auto* copy = new CQV_MivoObjectShape;
            copy->m_PathList.AppendPaths(geometry, 0);
            pObject->CopyAttributesTo(copy, 3);
            int32_t kind = 0;
            pObject->GetCutDrawType(kind);
            copy->SetCutDrawType(kind);
            copy->RecomputeBounds();
            out.emplace_back(copy);
        }
        return;
    }
    // The last child of a clip or mask group is the clip itself: four children mean three of
    // content.
    const size_t content = pObject->m_Children.size() - (clip == kMivoClipPath || clip == kMivoClipMask ? 1 : 0);
    std::vector<std::unique_ptr<CQV_MivoObject>> inner;
    for (size_t i = 0; i < content; ++i)
        ClippedLeaves(pObject->m_Children[i], inner);
    if (clip != kMivoClipPath) {
        for (auto& leaf : inner)
            out.push_back(std::move(leaf));
        return;
    }
    CQV_MivoObject* pOutline = pObject->m_Children.back();
    for (auto& leaf : inner) {
        // Each leaf already carries the cuts of the clips further in, so this adds the outer one.
        // A leaf wholly outside yields no sub-path and is dropped.
        CQV_MivoObjectShape* shown = QV_ClipperBoolean(pOutline, leaf.get(), kQvClipIntersection, true);
        if (!shown || shown->m_PathList.GetSubPathCount() == 0) {
            delete shown;
            continue;
        }
        leaf->CopyAttributesTo(shown, 3);
        int32_t kind = 0;
        leaf->GetCutDrawType(kind);
        shown->SetCutDrawType(kind);
        out.emplace_back(shown);
    }
}

} // namespace

// Writes a tree into pPiece, or into a new piece when that is null; children get their parent's
// piece, so a group stays together. False means a null or hidden object; true also covers objects
// that add nothing, such as images.
bool CQV_MivoObjectExporterFcm::AddObject(CQV_MivoObject* pObject, FCM_PIECE* pPiece, FCM_DOCUMENT& data)
{
    if (!pObject || !pObject->IsVisible())
        return false;
    if (pObject->m_Type == kMivoTypeImage)
        return true;
    int32_t clip = kMivoClipNone;
    pObject->GetClip(&clip);
    if ((clip == kMivoClipPath || clip == kMivoClipMask) && !pObject->m_Children.empty()) {
        // What the clip hides is not cut, nor is the clip outline.
        std::vector<std::unique_ptr<CQV_MivoObject>> shown;
        ClippedLeaves(pObject, shown);
        if (!pPiece)
            pPiece = NewPieceFor(pObject, data);
        for (auto& leaf : shown)
            AddObject(leaf.get(), pPiece, data);
        return true;
    }
    if (!pObject->m_Children.empty()) {
        if (!pPiece)
            pPiece = NewPieceFor(pObject, data);
        for (CQV_MivoObject* child : pObject->m_Children)
            AddObject(child, pPiece, data);
        return true;
    }
    CQV_MivoPathList* geometry = pObject->GetPathList(0xffff);
    int32_t kind = 0;
    pObject->GetCutDrawType(kind);
    // Decided before a piece is made, so such an object leaves no empty piece behind.
    if (kind == 4 || !geometry)
        return true;
    if (!pPiece)
        pPiece = NewPieceFor(pObject, data);
    // The low bit, added per sub-path, marks an open outline: type 1 gives 4 closed and 5 open,
    // type 3 gives 6 and 7, the others 2 and 3.
    const int64_t base = kind == 1 ? 4 : kind == 3 ? 6 : 2;
    int32_t style = 0;
    pObject->GetStyle(style);
    const bool stones = pObject->GetRhinestone() != nullptr;
    // The stone companion keeps its stones as boxes rather than outlines.
    if (auto* companion = dynamic_cast<const CQV_MivoObjectRhinestone*>(pObject->m_pRhinestone);
        stones && companion && !companion->m_Stones.empty()) {
        for (const CQV_Rect<double>& stone : companion->m_Stones)
            AddStone(stone.left, stone.top, stone.right, stone.bottom, base, *pPiece);
        return true;
    }
    for (const CQV_MivoSubPath* sub : geometry->SubPaths()) {
        if (!sub)
            continue;
        const int64_t flags = base | (sub->IsClosed() ? 0 : 1);
        // Without a companion list each sub-path becomes one circle. This comes before the style
        // test, so sub-paths in state 2 still count as stones.
        if (stones) {
            AddStone(*sub, flags, *pPiece);
            continue;
        }
        if ((style == 2 || style == 3) && sub->m_State == 2)
            continue;
        AddOutline(*sub, flags, *pPiece);
    }
    return true;
}

// Draws page 0 of m_pDocument, whatever m_pPage is. The buffer is emptied first, so a failure to
// draw does not leave older bytes in it.
bool CQV_MivoObjectExporterFcm::RenderPreview(std::string& bmp)
{
    bmp.clear();
    CQV_MivoPagePreviewRenderer renderer;
    renderer.m_bDrawMat = false;
    renderer.m_MatColor = 0xffffffffu;
    renderer.m_LineWidth = 21.0;
    renderer.m_OutlineColor = 0xff000000u;
    CQV_MivoGfxContext context;
    if (!context.Create(kThumbnailWidth, kThumbnailHeight, 1))
        return false;
    renderer.RenderPage(m_pDocument, 0, context);
    std::unique_ptr<CQV_Image> image(context.CreateImage());
    if (!image)
        return false;
    image->Resize(kThumbnailWidth, kThumbnailHeight, false);
    return QV_EncodeBmpMono(long(image->GetWidth()), long(image->GetHeight()), image->GetBitsPerPixel(),
                            image->GetPixels(), bmp);
}

bool CQV_MivoObjectExporterFcm::WritePreview(const CQV_Path& path)
{
    std::string bmp;
    std::error_code ec;
    return RenderPreview(bmp) && qv_safe::WriteFileAtomically(path.GetPathString(), bmp.data(), bmp.size(), ec);
}

bool CQV_MivoObjectExporterFcm::WriteCodec(const CQV_Path& path, const std::vector<CQV_MivoObject*>& objects,
                                           CQV_MivoObject* pDetach)
{
    QV_FCM_FILE codec;
    QV_FcmFile_Init(&codec);
    const bool rendered = RenderPreview(codec.m_Thumbnail);
    codec.m_FileName = CQV_String(path.GetFilenameString(false).c_str());
    // The layout hands out leaves; the leaves of one top-level object share its piece.
    std::map<const CQV_MivoObject*, FCM_PIECE*> pieces;
    std::set<const CQV_MivoObject*> clipsDone;
    for (CQV_MivoObject* leaf : objects) {
        // A leaf inside a clip group goes out as part of what the outermost clip shows.
        CQV_MivoObject* object = leaf;
        // Climbs on after the first hit, so the last match is the outermost clip: for a leaf in
        // clip B inside clip A the object becomes A.
        for (CQV_MivoObject* up = leaf->m_pParent; up && up->m_Type != kMivoTypeRoot; up = up->m_pParent)
            if ((up->m_Clip == kMivoClipPath || up->m_Clip == kMivoClipMask) && !up->m_Children.empty())
                object = up;
        // Several leaves can lead to the same clip; without the set its content would be cut once
        // for each of them.
        if (object != leaf && !clipsDone.insert(object).second)
            continue;
        CQV_MivoObject* top = TopLevelOf(object);
        // A top-level object gets its piece inside AddObject, which makes none if there is nothing
        // to write. So does an object whose top-level parent is hidden.
        if (top == object || !top->IsVisible()) {
            AddObject(object, nullptr, codec.m_Data);
            continue;
        }
        // A reference into the map: the first leaf fills the slot with a piece sized to the whole
        // top-level object, and later leaves find it there.
        FCM_PIECE*& piece = pieces[top];
        if (!piece)
            piece = NewPieceFor(top, codec.m_Data);
        AddObject(object, piece, codec.m_Data);
    }
    // The caller keeps the object: the temporary document must not delete it.
    if (pDetach)
        pDetach->RemoveFromParent();
    // A failed preview is judged only here, so that the detaching above and the freeing below
    // happen either way.
    const bool saved = rendered && QV_FcmFile_Save(&codec, path);
    QV_FcmFile_Free(&codec);
    return saved;
}

bool CQV_MivoObjectExporterFcm::ExportFile(CQV_MivoData* pDocument, CQV_MivoPage* pPage, const CQV_Path& path,
                                           CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pPage)
        return false;
    m_pDocument = pDocument;
    m_pPage = pPage;
    m_pOptions = pOptions;
    CQV_MivoCutJobObjects layout;
    layout.Clear();
    layout.AddObjects(pPage);
    CQV_MivoCutJobObjects::SETTINGS arrange;
    if (pDocument) {
        const bool vertical = pDocument->m_Orientation == 1;
        const double x = pDocument->GetMatAreaX(), w = pDocument->GetMatAreaWidth();
        const double y = pDocument->GetMatAreaY(), h = pDocument->GetMatAreaHeight();
        // On a vertical document the axes change places: a mat area of 1152 by 2304 units gives a
        // sheet 2304 wide and 1152 high. Without a document the settings keep their default sheet.
        arrange.fSheetLeft = vertical ? y : x;
        arrange.fSheetRight = vertical ? y + h : x + w;
        arrange.fSheetTop = vertical ? x : y;
        arrange.fSheetBottom = vertical ? x + w : y + h;
    }
    arrange.fSimplifyThreshold = 0.1;
    arrange.bSimplifyWelds = arrange.bWeld = arrange.bCrop = arrange.bDashOutlines = true;
    layout.Arrange(arrange);
    std::vector<CQV_MivoObject*> objects;
    layout.CollectPaths(objects, 0);
    return WriteCodec(path, objects, nullptr);
}

// The preview needs a document with a page 0, hence the temporary one around the object. No layout
// runs here, so the tree is neither welded nor cropped.
bool CQV_MivoObjectExporterFcm::ExportObject(CQV_MivoObject* pObject, const CQV_Path& path,
                                             CQV_MivoObjectExporterOptions* pOptions)
{
    if (!pObject)
        return false;
    CQV_MivoData document(nullptr);
    auto* page = new CQV_MivoPage(&document);
    document.AddPage(page);
    m_pDocument = &document;
    m_pPage = page;
    m_pOptions = pOptions;
    page->m_pRoot->AddChild(pObject);
    pObject->SetPosition(0, 0);
    const bool written = WriteCodec(path, {pObject}, pObject);
    // The document is a local that ends with this call, so the members must not keep pointing at
    // it or its page.
    m_pDocument = nullptr;
    m_pPage = nullptr;
    return written;
}
