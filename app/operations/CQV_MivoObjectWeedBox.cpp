#include "app/operations/CQV_MivoObjectWeedBox.h"

#include "app/document/CQV_MivoGlobals.h"
#include "app/operations/CQV_MivoObjectUtilsBase.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

bool CQV_MivoObjectWeedBox::SetObjects(const std::vector<CQV_MivoObject*>& objects, double marginX, double marginY)
{
    CQV_Rect<double> r;
    if (!CQV_MivoObjectUtilsBase::GetBounds(objects, r))
        return false;
    const double mx = marginX * Mivo_UnitsPerInch, my = marginY * Mivo_UnitsPerInch;
    m_Box = {r.left - mx, r.top - my, r.right + mx, r.bottom + my};
    m_PathList.Clear();
    m_PathList.AddRect(m_Box);
    mivo_ops::RefreshBounds(this);
    return true;
}

bool CQV_MivoObjectWeedBox::AddVerticalLine(int, double x, double)
{
    const double ux = x * Mivo_UnitsPerInch;
    if (ux < m_Box.left || ux > m_Box.right)
        return false;
    m_Lines.push_back({ux, m_Box.top, ux, m_Box.bottom});
    return true;
}

bool CQV_MivoObjectWeedBox::AddHorizontalLine(int, double, double y)
{
    const double uy = y * Mivo_UnitsPerInch;
    if (uy < m_Box.top || uy > m_Box.bottom)
        return false;
    m_Lines.push_back({m_Box.left, uy, m_Box.right, uy});
    return true;
}

CQV_MivoObjectShape* CQV_MivoObjectWeedBox::BuildShape()
{
    if (!m_bDrawBox && m_Lines.empty())
        return nullptr;
    auto* s = new CQV_MivoObjectShape();
    s->SetName(m_Name);
    if (m_bDrawBox)
        s->m_PathList.AddRect(m_Box);
    for (const CQV_Rect<double>& l : m_Lines) {
        s->m_PathList.MoveTo(2, l.left, l.top);
        s->m_PathList.LineTo(l.right, l.bottom);
        s->m_PathList.EndPath(0);
    }
    s->SetStrokeColor(CQV_Color(0x88 / 255.0, 0x88 / 255.0, 0x88 / 255.0));
    mivo_ops::RefreshBounds(s);
    return s;
}
