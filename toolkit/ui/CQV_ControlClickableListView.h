#pragma once
// A list view that tells its owner of a click on a row, for windows that follow the
// chosen row.

#include <cstdint>
#include <functional>

#include "toolkit/ui/CQV_ControlListView.h"

class CQV_ControlClickableListView : public CQV_ControlListView {
public:
    void OnClickedRow(int64_t) override
    {
        if (m_OnClicked)
            m_OnClicked();
    }
    std::function<void()> m_OnClicked;
};
