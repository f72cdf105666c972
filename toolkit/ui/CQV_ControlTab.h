#pragma once
// A tab control whose pages are embedded child dialogs, and the segmented
// control that switches the modes of library views.

#include <cstdint>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_ControlTab : public CQV_Control {
public:
    ~CQV_ControlTab() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    // Tab controls come from layouts only.
    bool OnCreate(uint64_t, int64_t, int64_t) override { return false; }

    // The page shows the child dialog's view under the localized title; the
    // new page is selected. Answers the page count, or -1 when the title id
    // has no text (the page is then not added).
    int64_t AddPage(CQV_Dialog* pChild, const char* pName, unsigned long titleId);
    // The same under a title given as words, for a caller whose title text is missing.
    int64_t AddPageTitled(CQV_Dialog* pChild, const char* pTitle);
    int64_t CheckPageTitle(int64_t, int64_t, int64_t, unsigned long titleId);
    bool RemoveAllPages();
    bool DeletePage(int64_t index);
    int64_t GetCurPage();
    bool SelectPage(int64_t index);
    int64_t GetPageCount();
    int64_t Reserved() { return 0; }

    TQV_Event<CQV_ControlTab&> m_OnChange;
};

class CQV_ControlSegmentedView : public CQV_Control {
public:
    ~CQV_ControlSegmentedView() override = default;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    bool SetSegmentImage(int64_t segment, const char* pImageName, bool flag);
    int64_t GetSelectedSegment();
    bool SetSelectedSegment(int64_t index);
    bool Reserved() { return true; }

    int64_t m_HasImage = 0;
    void* m_pImage = nullptr;
    int64_t m_Word = 0;
};
