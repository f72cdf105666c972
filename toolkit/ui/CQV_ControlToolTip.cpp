/*
 * Keeps one text id per control and hands the loaded text to the control's bridge, at once in
 * AddTool and again for the whole list in Apply.
 */
#include "toolkit/ui/CQV_ControlToolTip.h"

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"

namespace {

bool ShowToolTip(CQV_Control* pControl, unsigned long textId)
{
    CQVNS_Control_Impl* impl = pControl ? pControl->GetImpl() : nullptr;
    const CQV_String text(textId);
    if (!impl || text.GetLength() == 0)
        return false;
    return impl->SetToolTip(text);
}

} // namespace

bool CQV_ControlToolTip::AddTool(CQV_Control* pControl, unsigned long textId)
{
    if (!pControl)
        return false;
    for (auto& tool : m_Tools)
        if (tool.first == pControl) {
            // A control added twice keeps one entry with the newer id, so Apply sets its text
            // once.
            tool.second = textId;
            return ShowToolTip(pControl, textId);
        }
    m_Tools.emplace_back(pControl, textId);
    return ShowToolTip(pControl, textId);
}

void CQV_ControlToolTip::Apply()
{
    for (const auto& tool : m_Tools)
        ShowToolTip(tool.first, tool.second);
}
