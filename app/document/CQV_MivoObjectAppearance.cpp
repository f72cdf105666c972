// Appearance of a leaf object: fill, stroke, cut/draw type, style and shadow outline,
// and the copies of appearance onto other objects.
#include <algorithm>
#include <initializer_list>

#include "app/records/CQV_MivoCutMaterialPreset.h"
#include "app/records/Mivo_HookLog.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

Mivo_OffsetObjectFn g_MivoOffsetObject = nullptr;

namespace {
// Companions that take the appearance changes of their source.
void ForwardTo(std::initializer_list<CQV_MivoObject*> companions, const auto& call)
{
    for (CQV_MivoObject* c : companions)
        if (c)
            call(c);
}

// Stores a new value and marks the object for redrawing; an equal value changes nothing.
template <typename T>
void StoreChange(CQV_MivoObject* object, T& field, T value)
{
    if (value != field) {
        field = value;
        object->Invalidate();
    }
}
} // namespace

int CQV_MivoObject::GetFillColor(CQV_Color& out) const
{
    out = m_FillColor;
    return 0;
}

void CQV_MivoObject::SetFillColor(const CQV_Color& colour)
{
    if (m_FillColor == colour)
        return;
    Invalidate();
    m_FillColor = colour;
    ForwardTo({m_pLattice}, [&](CQV_MivoObject* c) { c->SetFillColor(colour); });
}

int CQV_MivoObject::GetFillType(int32_t& out) const
{
    out = m_FillType;
    return 0;
}

void CQV_MivoObject::SetFillType(int32_t type)
{
    if (type == 4)
        return;
    if (type != m_FillType) {
        Invalidate();
        m_FillType = type;
        ForwardTo({m_pLattice, m_pLineFill}, [&](CQV_MivoObject* c) { c->SetFillType(type); });
    }
    if (type == 0) {
        delete m_pGradient;
        m_pGradient = nullptr;
        delete m_pPatternFill;
        m_pPatternFill = nullptr;
    }
}

int CQV_MivoObject::GetStrokeColor(CQV_Color& out) const
{
    out = (m_StrokeType == 2 && m_pPen) ? m_pPen->m_Color : m_StrokeColor;
    return 0;
}

void CQV_MivoObject::SetStrokeColor(const CQV_Color& colour)
{
    if (m_StrokeColor == colour)
        return;
    Invalidate();
    m_StrokeColor = colour;
    ForwardTo({m_pLattice, m_pRhinestone, m_pLineFill}, [&](CQV_MivoObject* c) { c->SetStrokeColor(colour); });
}

int CQV_MivoObject::GetStrokeType(int32_t& out) const
{
    out = m_StrokeType;
    return 0;
}

void CQV_MivoObject::SetStrokeType(int32_t type)
{
    if (type == 3 || type == m_StrokeType)
        return;
    Invalidate();
    m_StrokeType = type;
    ForwardTo({m_pLattice, m_pRhinestone, m_pLineFill}, [&](CQV_MivoObject* c) { c->SetStrokeType(type); });
    if (type == 2)
        if (CQV_MivoPenSetList* list = Mivo_FindPenSetList(nullptr))
            SetPen(list->FindPenByColor(m_StrokeColor));
}

int CQV_MivoObject::GetGradient(CQV_MivoGradient*& out) const
{
    out = m_pGradient;
    return 0;
}

bool CQV_MivoObject::SetGradient(const CQV_MivoGradient* gradient, const CQV_Rect<double>* rect)
{
    if (!gradient) {
        delete m_pGradient;
        m_pGradient = nullptr;
        return false;
    }
    if (gradient == m_pGradient) {
        if (rect)
            m_pGradient->FitToRect(*rect);
        Invalidate();
        return true;
    }
    if (!m_pGradient)
        m_pGradient = new CQV_MivoGradient(false);
    m_pGradient->Assign(*gradient);
    if (rect)
        m_pGradient->FitToRect(*rect);
    Invalidate();
    return true;
}

void CQV_MivoObject::SetGradientPoints(double x1, double y1, double x2, double y2)
{
    if (m_pGradient)
        m_pGradient->SetPointsInches(x1, y1, x2, y2);
}

int CQV_MivoObject::GetPen(CQV_MivoPen*& out) const
{
    out = m_pPen;
    return 0;
}

void CQV_MivoObject::SetPen(const CQV_MivoPen* pen)
{
    if (!pen) {
        delete m_pPen;
        m_pPen = nullptr;
        return;
    }
    if (pen == m_pPen)
        return;
    if (!m_pPen)
        m_pPen = new CQV_MivoPen();
    if (m_pPen->m_PenId != pen->m_PenId)
        Invalidate();
    m_pPen->Assign(*pen);
    m_StrokeColor = pen->m_Color;
    ForwardTo({m_pLattice, m_pRhinestone, m_pLineFill}, [&](CQV_MivoObject* c) { c->SetPen(pen); });
}

int CQV_MivoObject::GetStrokeWidth(double& out) const
{
    out = m_StrokeWidth;
    return 0;
}

bool CQV_MivoObject::SetStrokeWidth(double width)
{
    if (!(width > 0.0))
        return false;
    if (width == m_StrokeWidth)
        return true;
    m_StrokeWidth = width;
    ForwardTo({m_pLineFill}, [&](CQV_MivoObject* c) { c->SetStrokeWidth(width); });
    Invalidate();
    return true;
}

int CQV_MivoObject::GetFillAlpha(double& out) const
{
    out = m_FillAlpha;
    return 0;
}

bool CQV_MivoObject::SetFillAlpha(double alpha)
{
    const bool accepted = !(alpha < 0.0);
    if (!accepted)
        alpha = 0.0;
    StoreChange(this, m_FillAlpha, alpha);
    return accepted;
}

int CQV_MivoObject::GetStrokeAlpha(double& out) const
{
    out = m_StrokeAlpha;
    return 0;
}

bool CQV_MivoObject::SetStrokeAlpha(double alpha)
{
    const bool accepted = !(alpha < 0.0);
    if (!accepted)
        alpha = 0.0;
    StoreChange(this, m_StrokeAlpha, alpha);
    ForwardTo({m_pLineFill}, [&](CQV_MivoObject* c) { c->SetStrokeAlpha(alpha); });
    return accepted;
}

int CQV_MivoObject::GetStrokeCap(int32_t& out) const
{
    out = m_StrokeCap;
    return 0;
}

void CQV_MivoObject::SetStrokeCap(int32_t cap)
{
    StoreChange(this, m_StrokeCap, cap);
}

int CQV_MivoObject::GetStrokeJoin(int32_t& out) const
{
    out = m_StrokeJoin;
    return 0;
}

void CQV_MivoObject::SetStrokeJoin(int32_t join)
{
    StoreChange(this, m_StrokeJoin, join);
}

int CQV_MivoObject::GetStrokeMiter(double& out) const
{
    out = m_StrokeMiter;
    return 0;
}

bool CQV_MivoObject::SetStrokeMiter(double limit)
{
    if (limit < 0.0)
        return false;
    StoreChange(this, m_StrokeMiter, limit);
    return true;
}

int CQV_MivoObject::GetCutDrawType(int32_t& out) const
{
    out = m_CutDrawType;
    return 0;
}

void CQV_MivoObject::SetCutDrawType(int32_t type)
{
    if (type == 7)
        return;
    if (type != m_CutDrawType) {
        m_CutDrawType = type;
        Mivo_AddModifyCount(1);
    }
    ForwardTo({m_pRhinestone, m_pLattice, m_pLineFill}, [&](CQV_MivoObject* c) { c->SetCutDrawType(type); });
}

// ---------------------------------------------------------------- flips

void CQV_MivoObject::FlipHorizontal(bool aboutAxis, double axis)
{
    double x = 0, y = 0, w = 0, h = 0;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    if (aboutAxis)
        x = 2.0 * axis - (x + w);
    SetSize(-w, h);
    SetPosition(x, y);
    Invalidate();
}

void CQV_MivoObject::OffsetAndFlip(bool flip, double left, double, double top, double bottom)
{
    for (CQV_MivoSubPath* sp : m_PathList.SubPaths()) {
        for (CQV_MivoPoint* p : sp->m_Points) {
            p->x -= left;
            p->y = flip ? bottom - (p->y - top) : p->y - top;
        }
    }
    m_PathList.UpdateBounds();
    for (CQV_MivoObject* child : m_Children)
        child->OffsetAndFlip(flip, left, 0, top, bottom);
}

void CQV_MivoObject::FlipVertical(bool aboutAxis, double axis)
{
    double x = 0, y = 0, w = 0, h = 0;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    if (aboutAxis)
        y = 2.0 * axis - (y + h);
    SetSize(w, -h);
    SetPosition(x, y);
    Invalidate();
}

// ---------------------------------------------------------------- style and shadow

int CQV_MivoObject::BakeStyle()
{
    if (m_Style == 0)
        return 0;
    if (m_pShadowOutline) {
        m_PathList.Clear();
        const int flags = 2 | ((m_Style == 2 || m_Style == 3) ? 1 : 0);
        m_PathList.AppendPaths(&m_pShadowOutline->m_PathList, flags);
        delete m_pShadowOutline;
        m_pShadowOutline = nullptr;
    }
    m_Style = 0;
    Invalidate();
    return 1;
}

void CQV_MivoObject::SetStyle(int32_t style, bool rebuild)
{
    if (m_Style == 4)
        return;
    StoreChange(this, m_Style, style);
    if (!rebuild || !RebuildStyleOutline())
        return;
    SetTransform(m_Transform, 0);
}

bool CQV_MivoObject::RebuildStyleOutline()
{
    switch (m_Style) {
    case 0:
        delete m_pShadowOutline;
        m_pShadowOutline = nullptr;
        return true;
    case 1:
        UpdateShadow();
        return true;
    case 2:
        MarkEnclosedPaths(false);
        return true;
    case 3:
        UpdateShadow();
        MarkEnclosedPaths(true);
        return true;
    default:
        return false;
    }
}

int CQV_MivoObject::GetStyle(int32_t& out) const
{
    out = m_Style;
    return 0;
}

void CQV_MivoObject::UpdateShadow()
{
    if (m_pShadowOutline || m_PathList.GetPointCount() == 0)
        return;
    CQV_MivoObject* outline = MakeShadowOutline();
    if (!outline)
        return;
    m_pShadowOutline = outline;
    double m[9];
    GetAncestorsTransform(m);
    outline->ApplyMatrix(m, 1);
}

CQV_MivoObject* CQV_MivoObject::MakeShadowOutline()
{
    if (!g_MivoOffsetObject) {
        Mivo_HookEmpty("shadow offset");
        return nullptr;
    }
    int join = -1;
    double miter = 0.0;
    switch (m_ShadowType) {
    case 0: join = 0; break;
    case 1: join = 1; break;
    case 2: join = 2; miter = m_ShadowMiter; break;
    default: break;
    }
    return g_MivoOffsetObject(this, GetShadowDistance(), join, miter);
}

void CQV_MivoObject::MarkEnclosedPaths(bool useOutline)
{
    CQV_MivoObject* target = this;
    if (useOutline) {
        if (!m_pShadowOutline)
            UpdateShadow();
        target = m_pShadowOutline;
        if (!target)
            return;
    }
    target->m_PathList.MarkEnclosed();
}

bool CQV_MivoObject::SetShadowSize(double size)
{
    if (size == m_ShadowSize)
        return true;
    m_ShadowSize = size;
    Invalidate();
    delete m_pShadowOutline;
    m_pShadowOutline = nullptr;
    // Rebuilding the style makes the new outline and marks what it encloses.
    SetStyle(m_Style, true);
    return true;
}

void CQV_MivoObject::PrefetchAppearance() const
{
    for (const void* field : std::initializer_list<const void*>{
             this, &m_FillType, &m_FillColor, &m_StrokeColor, &m_StrokeWidth, &m_StrokeMiter, &m_Tool, &m_Weld,
             &m_Clip, &m_pLineStyle, &m_pPatternFill, &m_pGradient, &m_ShadowSize, &m_pMaterialPreset})
        __builtin_prefetch(field);
}

int CQV_MivoObject::GetShadowSize(double& out) const
{
    out = m_ShadowSize;
    return 0;
}

int CQV_MivoObject::GetShadowMiter(double& out) const
{
    out = m_ShadowMiter;
    return 0;
}

bool CQV_MivoObject::SetShadowMiter(double limit)
{
    if (limit < 0.0)
        return false;
    m_ShadowMiter = limit;
    Invalidate();
    delete m_pShadowOutline;
    m_pShadowOutline = nullptr;
    SetStyle(m_Style, true);
    return true;
}

int CQV_MivoObject::GetShadowType(int32_t& out) const
{
    out = m_ShadowType;
    return 0;
}

void CQV_MivoObject::SetShadowType(int32_t type, bool rebuild)
{
    if (type != m_ShadowType) {
        m_ShadowType = type;
        Mivo_AddModifyCount(1);
    }
    if (!rebuild)
        return;
    delete m_pShadowOutline;
    m_pShadowOutline = nullptr;
    SetStyle(m_Style, true);
}

void CQV_MivoObject::GetPositionInParent(double* x, double* y) const
{
    double px = m_Bounds.left / 96.0, py = m_Bounds.top / 96.0;
    if (m_pParent) {
        double ox = 0, oy = 0;
        m_pParent->GetPosition(&ox, &oy);
        px -= ox;
        py -= oy;
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
}


// ---------------------------------------------------------------- copies

void CQV_MivoObject::CopyAttributesTo(CQV_MivoObject* t, int flags) const
{
    if (!t || t == this)
        return;
    const bool leaf = m_Children.empty();
    // Groups answer for their children through the getters; a leaf reads its fields.
    CQV_Color colour;
    int32_t i = 0;
    double d = 0.0;
    if (flags & 2) {
        GetFillType(i);
        t->SetFillType(i);
        GetFillColor(colour);
        t->SetFillColor(colour);
        CQV_MivoGradient* g = nullptr;
        GetGradient(g);
        t->SetGradient(g, nullptr);
        GetFillAlpha(d);
        t->SetFillAlpha(d);
    }
    if (flags & 1) {
        GetStrokeType(i);
        t->SetStrokeType(i);
        if (leaf)
            colour = m_StrokeColor;
        else
            GetStrokeColor(colour);
        t->SetStrokeColor(colour);
        CQV_MivoPen* pen = nullptr;
        GetPen(pen);
        t->SetPen(pen);
        GetStrokeWidth(d);
        t->SetStrokeWidth(d);
        GetStrokeAlpha(d);
        t->SetStrokeAlpha(d);
        GetStrokeCap(i);
        t->SetStrokeCap(i);
        GetStrokeJoin(i);
        t->SetStrokeJoin(i);
        GetStrokeMiter(d);
        t->SetStrokeMiter(d);
    }
    if (flags & 0x10) {
        t->m_Library = m_Library;
        t->m_Name = m_Name;
    }
    if (flags & 0x100) {
        t->SetVisible(m_Visible);
        t->SetLocked(m_Locked);
        t->SetLayerColor(m_LayerColor);
        if (!leaf && t->m_Type != kMivoTypeText)
            t->m_Expanded = m_Expanded;
    }
    if (leaf) {
        // A fresh copy with no outline: rebuilding a plain style would only map its paths
        // by the same matrix again, twice, which made a large page's copy slow.
        const bool fresh = (flags & kMivoAttrFreshCopy) && !t->m_pParent && t->m_Style == 0 && !t->m_pShadowOutline;
        if (flags & 0x20) {
            t->SetShadowSize(m_ShadowSize);
            t->SetShadowType(m_ShadowType, !fresh);
        }
        if (flags & 0x40)
            t->SetStyle(m_Style, !(fresh && m_Style == 0));
    }
    bool weld = false;
    GetWeld(&weld);
    t->SetWeld(weld);
    GetCutDrawType(i);
    t->SetCutDrawType(i);
    int32_t clip = 0;
    GetClip(&clip);
    t->SetClip(clip);
    int64_t tool = 0;
    GetTool(&tool);
    t->SetTool(tool);
    if (flags & 1) {
        const CQV_MivoObject* source = leaf ? this : m_Children.front();
        t->SetLineStyle(source->GetLineStyle(), false);
    }
    {
        const CQV_MivoObject* source = leaf ? this : m_Children.front();
        if (flags & 4)
            t->SetRhinestone(source->GetRhinestone(), true);
        if (flags & 8)
            t->SetLattice(source->GetLattice(), true);
        if (flags & 0x400)
            t->SetLineFill(source->GetLineFill(), true);
        if (flags & 0x800)
            t->SetPierce(source->GetPierce(), true);
    }
    if (flags & 2) {
        const CQV_MivoObject* source = leaf ? this : m_Children.front();
        if (const CQV_MivoObjectPattern* pattern = source->GetPatternFill())
            t->SetPatternFill(&pattern->m_PatternFill, true);
    }
    if (leaf && (flags & 0x1000))
        t->SetMaterialPreset(m_pMaterialPreset);
}

void CQV_MivoObject::ApplyAppearanceTo(CQV_MivoObject* t) const
{
    if (!t || t == this)
        return;
    CQV_Color colour;
    int32_t i = 0;
    double d = 0.0;
    CQV_MivoGradient* g = nullptr;
    CQV_MivoPen* pen = nullptr;
    if (m_Children.empty()) {
        t->SetFillType(m_FillType);
        t->SetFillColor(m_FillColor);
        t->SetStrokeType(m_StrokeType);
        t->SetStrokeColor(m_StrokeColor);
        t->SetGradient(m_pGradient, nullptr);
        t->SetStrokeWidth(m_StrokeWidth);
        t->SetPen(m_pPen);
        t->SetCutDrawType(m_CutDrawType);
        t->SetLineStyle(m_pLineStyle, false);
        if (const CQV_MivoObjectPattern* pattern = GetPatternFill())
            t->SetPatternFill(&pattern->m_PatternFill, true);
        return;
    }
    GetFillType(i);
    t->SetFillType(i);
    GetFillColor(colour);
    t->SetFillColor(colour);
    GetGradient(g);
    t->SetGradient(g, nullptr);
    GetFillAlpha(d);
    t->SetFillAlpha(d);
    GetStrokeType(i);
    t->SetStrokeType(i);
    GetStrokeColor(colour);
    t->SetStrokeColor(colour);
    GetStrokeWidth(d);
    t->SetStrokeWidth(d);
    GetStrokeAlpha(d);
    t->SetStrokeAlpha(d);
    GetStrokeCap(i);
    t->SetStrokeCap(i);
    GetStrokeJoin(i);
    t->SetStrokeJoin(i);
    GetStrokeMiter(d);
    t->SetStrokeMiter(d);
    GetPen(pen);
    t->SetPen(pen);
    GetCutDrawType(i);
    t->SetCutDrawType(i);
    t->SetLineStyle(m_Children.front()->GetLineStyle(), false);
    if (const CQV_MivoObjectPattern* pattern = m_Children.front()->GetPatternFill())
        t->SetPatternFill(&pattern->m_PatternFill, true);
}

void CQV_MivoObject::CopyToolAndPresetTo(CQV_MivoObject* t) const
{
    if (!t || t == this)
        return;
    const CQV_MivoObject* source = m_Children.empty() ? this : m_Children.front();
    t->SetTool(source->m_Tool);
    t->SetMaterialPreset(source->m_pMaterialPreset);
}

// ---------------------------------------------------------------- output group

void CQV_MivoObject::CollectVisibleNonImages(std::vector<CQV_MivoObject*>& out, int flags)
{
    if (!IsVisible())
        return;
    if ((flags & 2) && m_Type == kMivoTypeImage)
        return;
    out.push_back(this);
}

void CQV_MivoObject::CollectVisible(std::vector<CQV_MivoObject*>& out)
{
    if (IsVisible())
        out.push_back(this);
}

void CQV_MivoObject::AdjustPreMatrix(const double* in, double* out) const { std::copy(in, in + 9, out); }

void CQV_MivoObject::TranslateAndFlipGeometry(bool flip, double dx, double dy, double height)
{
    for (CQV_MivoObject* child : m_Children)
        child->TranslateAndFlipGeometry(flip, dx, dy, height);
    m_PathList.TranslateAndFlip(flip, dx, dy, height);
}

void CQV_MivoObject::GetPlacedBounds(double* out) const { std::copy(m_GroupScratch, m_GroupScratch + 4, out); }
