#pragma once
// The fill and stroke settings that new objects receive: one record for the whole
// run, kept by the appearance section and read when an object is drawn; the
// record owns copies of what it is given.

#include <cstdint>

#include "app/document/CQV_MivoPatternFill.h"
#include "app/document/CQV_MivoPen.h"
#include "toolkit/core/CQV_Color.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

class CQV_MivoObject;

class CQV_MivoAppearance {
public:
    int32_t m_Style = 0;
    int32_t m_ShadowType = 2;
    int32_t m_CutDrawType = 0;
    int32_t m_FillType = 1;
    CQV_Color m_FillColor;
    double m_FillAlpha = 1.0;
    CQV_MivoPatternFill* m_pPatternFill = nullptr;  // owned
    CQV_MivoGradient* m_pGradient = nullptr;        // owned, always present
    int32_t m_StrokeType = 1;
    CQV_Color m_StrokeColor;
    double m_StrokeAlpha = 1.0;
    CQV_MivoPen* m_pPen = nullptr;  // owned
    double m_StrokeWidth = 1.0;
    int32_t m_StrokeCap = 0;
    int32_t m_StrokeJoin = 0;
    double m_StrokeMiter = 10.0;

    CQV_MivoAppearance() : m_pGradient(new CQV_MivoGradient(false)) { Reset(); }
    ~CQV_MivoAppearance()
    {
        delete m_pPatternFill;
        delete m_pPen;
        delete m_pGradient;
    }
    CQV_MivoAppearance(const CQV_MivoAppearance&) = delete;
    CQV_MivoAppearance& operator=(const CQV_MivoAppearance&) = delete;

    void Reset()
    {
        m_Style = 0;
        m_ShadowType = 2;
        m_CutDrawType = 0;
        m_FillType = 1;
        m_FillColor = CQV_Color(0.0, 0.0, 0.0);
        m_FillAlpha = 1.0;
        SetFillPattern(nullptr);
        m_pGradient->ClearStops();
        if (CQV_MivoGradient::GRADIENT_RECORD* stop = m_pGradient->AddStopAt(0.0f))
            stop->color = CQV_Color(0.0, 0.0, 0.0), stop->fOpacity = 1.0f;
        if (CQV_MivoGradient::GRADIENT_RECORD* stop = m_pGradient->AddStopAt(1.0f))
            stop->color = CQV_Color(1.0, 1.0, 1.0), stop->fOpacity = 1.0f;
        m_StrokeType = 1;
        m_StrokeColor = CQV_Color(0.0, 0.0, 0.0);
        m_StrokeAlpha = 1.0;
        SetPen(nullptr);
        m_StrokeWidth = 1.0;
        m_StrokeCap = 0;
        m_StrokeJoin = 0;
        m_StrokeMiter = 10.0;
    }

    void SetStyle(int32_t v) { m_Style = v; }
    void SetShadowType(int32_t v) { m_ShadowType = v; }
    void SetCutDrawType(int32_t v) { m_CutDrawType = v; }
    void SetFillType(int32_t v) { m_FillType = v; }
    void SetStrokeType(int32_t v) { m_StrokeType = v; }
    void SetFillColor(const CQV_Color& c) { m_FillColor = c; }
    void SetStrokeColor(const CQV_Color& c) { m_StrokeColor = c; }

    // Holds a copy when the pattern's picture is there; otherwise no pattern fill.
    void SetFillPattern(const CQV_MivoPatternFill* pPattern)
    {
        delete m_pPatternFill;
        m_pPatternFill = nullptr;
        if (pPattern && (pPattern->m_StoreFile.FileExists() || pPattern->m_ImportCopy.FileExists() ||
                         pPattern->m_Source.FileExists())) {
            m_pPatternFill = new CQV_MivoPatternFill();
            m_pPatternFill->Assign(*pPattern);
        }
    }

    void SetPen(const CQV_MivoPen* pPen)
    {
        delete m_pPen;
        m_pPen = nullptr;
        if (pPen) {
            m_pPen = new CQV_MivoPen();
            m_pPen->Assign(*pPen);
        }
    }

    // Fill colour, alpha and type; the gradient fitted to the object's bounds for
    // type 3, the pattern for type 2.
    static void ApplyFillTo(const CQV_MivoAppearance& appearance, CQV_MivoObject* object);
    // Stroke colour, alpha, type, width and line values; the pen for type 2.
    static void ApplyStrokeTo(const CQV_MivoAppearance& appearance, CQV_MivoObject* object);
    // Both halves, for a finished new object.
    static void ApplyTo(const CQV_MivoAppearance& appearance, CQV_MivoObject* object, const void* context = nullptr);
};

// The process-wide record.
inline CQV_MivoAppearance& Mivo_GetCurrentAppearance()
{
    static CQV_MivoAppearance s_Appearance;
    return s_Appearance;
}
