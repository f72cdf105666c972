/*
 * Keeps one row of controls for each filter parameter, made on first use, and holds its edit box
 * and slider at the same value. OnCommand offers an id to the rows in order until one recognises
 * it; that row passes the new value to the filter and sets its other control from the parameter's
 * stored value.
 */
#include "app/ui/effects/CQV_MivoImageFilterPane.h"

std::vector<std::unique_ptr<CQV_MivoImageFilterPane::Row>>& CQV_MivoImageFilterPane::Rows()
{
    if (!m_bMade) {
        m_bMade = true;
        for (const QV_IMAGE_FILTER_PARAM& param : m_Filter.GetParams()) {
            auto row = std::make_unique<Row>();
            row->param = param;
            row->edit = MakeEditBox();
            m_Rows.push_back(std::move(row));
        }
    }
    return m_Rows;
}

size_t CQV_MivoImageFilterPane::GetCount() { return Rows().size(); }

bool CQV_MivoImageFilterPane::OnCommand(unsigned long nCommandId)
{
    for (const std::unique_ptr<Row>& row : Rows())
        if (HandleParamCommand(*row, nCommandId))
            return true;
    return false;
}

bool CQV_MivoImageFilterPane::HandleParamCommand(Row& row, unsigned long nCommandId)
{
    const QV_IMAGE_FILTER_PARAM& p = row.param;
    if (!p.pValue)
        return false;
    if (nCommandId == p.nEditId) {
        // The range test runs on the 64-bit entry, before any narrowing to long matters. With a
        // range of 0 to 100, an entry of 250 becomes 100 and is written back to the box.
        const int64_t entered = row.edit->GetInt();
        long v = (long)entered;
        if (entered < p.nMin || entered > p.nMax) {
            v = entered < p.nMin ? p.nMin : p.nMax;
            row.edit->SetInt(v, true);
        }
        m_Filter.SetParam(*p.pValue, v);
        row.slider.SetPos(*p.pValue, true);
        return true;
    }
    if (nCommandId == p.nSliderId) {
        m_Filter.SetParam(*p.pValue, row.slider.GetPos());
        row.edit->SetInt(*p.pValue, true);
        return true;
    }
    return false;
}

bool CQV_MivoImageFilterPane::DestroySettingsView()
{
    for (const std::unique_ptr<Row>& row : Rows()) {
        row->label.DestroyWindow();
        row->edit->DestroyWindow();
        row->slider.DestroyWindow();
    }
    return true;
}
