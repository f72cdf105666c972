#pragma once
// While a cut rotation is in force, pictures are printed turned a quarter turn: the
// object is turned about its centre and placed on the turned sheet for the time it
// draws, then turned back and returned to where it was.

#include "app/document/CQV_MivoCairo_p.h"
#include "app/document/CQV_MivoCutOrientation.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

class CQV_MivoPrintTurn {
public:
    explicit CQV_MivoPrintTurn(CQV_MivoObject* object) : m_pObject(object), m_On(g_MivoCutOrientation.angle != 0)
    {
        if (!m_On)
            return;
        double w = 0, h = 0;
        object->GetPosition(&m_X, &m_Y);
        object->GetSize(&w, &h);
        object->SetRotationCenter(m_X + w / 2, m_Y + h / 2);
        object->RotateBy(-90);
        object->SetPosition(g_MivoCutOrientation.areaHeight - m_Y - h, m_X);
    }
    ~CQV_MivoPrintTurn()
    {
        if (!m_On)
            return;
        double x = 0, y = 0, w = 0, h = 0;
        m_pObject->GetPosition(&x, &y);
        m_pObject->GetSize(&w, &h);
        m_pObject->SetRotationCenter(x + w / 2, y + h / 2);
        m_pObject->RotateBy(90);
        m_pObject->SetPosition(m_X, m_Y);
    }
    CQV_MivoPrintTurn(const CQV_MivoPrintTurn&) = delete;
    CQV_MivoPrintTurn& operator=(const CQV_MivoPrintTurn&) = delete;

private:
    CQV_MivoObject* m_pObject;
    bool m_On;
    double m_X = 0.0, m_Y = 0.0;
};

// Paints a picture surface at (0, 0) under the matrix, scaled to the export resolution.
inline void Mivo_PaintForPrint(CQV_MivoGfxContext& context, const double* m, CQV_MivoGfxContext* surface)
{
    if (!surface || !surface->IsValid() || !context.GetCairo())
        return;
    context.SaveState();
    Mivo_CairoTransform(context.GetCairo(), m, g_MivoExportResolutionX / 96.0, g_MivoExportResolutionY / 96.0);
    surface->DrawContext(context, 0, 0);
    context.RestoreState();
}
