#pragma once
// The tool tips of a dialog's controls: each control registered with a text id
// shows that text when the pointer rests on it.

#include <cstddef>
#include <utility>
#include <vector>

class CQV_Control;

class CQV_ControlToolTip {
public:
    // The control shows the localized text of the id; false when the control has no
    // view yet (the text is kept and applied by Apply) or the id has no text.
    bool AddTool(CQV_Control* pControl, unsigned long textId);
    // Gives every registered control its text again (after views were attached).
    void Apply();
    size_t GetCount() const { return m_Tools.size(); }

private:
    std::vector<std::pair<CQV_Control*, unsigned long>> m_Tools;
};
