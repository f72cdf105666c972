/*
 * Copies the fill and stroke settings of an appearance record to an object through the object's
 * setters. Plain values go first, then the gradient, pattern or pen that the type calls for, if
 * the record has one. The record's style, shadow type and cut/draw type are not passed on.
 */
#include "app/document/CQV_MivoAppearance.h"

#include "app/document/CQV_MivoObject.h"

void CQV_MivoAppearance::ApplyFillTo(const CQV_MivoAppearance& appearance, CQV_MivoObject* object)
{
    if (!object)
        return;
    object->SetFillColor(appearance.m_FillColor);
    object->SetFillAlpha(appearance.m_FillAlpha);
    object->SetFillType(appearance.m_FillType);
    if (appearance.m_FillType == 3 && appearance.m_pGradient) {
        // The copy keeps the rectangle as it was on entry, whatever SetGradient does to the
        // object.
        const CQV_Rect<double> bounds = object->m_Bounds;
        object->SetGradient(appearance.m_pGradient, &bounds);
    } else if (appearance.m_FillType == 2 && appearance.m_pPatternFill) {
        object->SetPatternFill(appearance.m_pPatternFill, true);
    }
}

void CQV_MivoAppearance::ApplyStrokeTo(const CQV_MivoAppearance& appearance, CQV_MivoObject* object)
{
    if (!object)
        return;
    object->SetStrokeColor(appearance.m_StrokeColor);
    object->SetStrokeAlpha(appearance.m_StrokeAlpha);
    object->SetStrokeWidth(appearance.m_StrokeWidth);
    object->SetStrokeCap(appearance.m_StrokeCap);
    object->SetStrokeJoin(appearance.m_StrokeJoin);
    object->SetStrokeMiter(appearance.m_StrokeMiter);
    object->SetStrokeType(appearance.m_StrokeType);
    // The pen last: it brings its own colour.
    if (appearance.m_StrokeType == 2 && appearance.m_pPen)
        object->SetPen(appearance.m_pPen);
}

// The object needs its final bounds before this call, because a gradient is fitted to them. A null
// object is ignored by both halves.
void CQV_MivoAppearance::ApplyTo(const CQV_MivoAppearance& appearance, CQV_MivoObject* object, const void*)
{
    ApplyFillTo(appearance, object);
    ApplyStrokeTo(appearance, object);
}
