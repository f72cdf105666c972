#pragma once
// Scrollable areas: the scroll view sizes its document from its content,
// converts positions and tells the content when it was scrolled. Content is
// sized in pixels or, vertically, in rows of the vertical step.

#include <cstdint>

#include "toolkit/ui/CQV_Control.h"

class CQV_ControlScrollViewContent;
class CQVNS_ControlScrollView_Impl;

class CQV_ControlScrollView : public CQV_Control {
public:
    bool Attach(QV_NATIVE_VIEW view) override;
    void GetContentSize(double* pWidth, double* pHeight) const override;
    void OnScroll(double x, double y) override;

    virtual void SetContent(CQV_ControlScrollViewContent* pContent) { m_pContent = pContent; }
    virtual void GetVisibleRect(QV_RECT* pRect);
    // Answers the visible height (in rows with a vertical step other than 1).
    virtual int64_t GetScrollRange(int64_t* pRangeX, int64_t* pRangeY);
    virtual void ScrollTo(int64_t x, int64_t y);
    virtual void OnScrollNotify(int64_t x, int64_t y);
    virtual void UpdateDocumentSize();
    virtual void GetScrollPos(int64_t* pX, int64_t* pY);
    virtual void OnSizeChanged();
    virtual void ResizeAndScrollTo(int64_t x, int64_t y);

    void SetSteps(int64_t horizontal, int64_t vertical)
    {
        m_StepX = horizontal;
        m_StepY = vertical;
    }
    int64_t GetVerticalStep() const { return m_StepY; }
    CQV_ControlScrollViewContent* GetContent() const { return m_pContent; }

protected:
    CQVNS_ControlScrollView_Impl* ScrollImpl() const;
    void ScrollToClamped(int64_t x, int64_t y, bool resize);

    CQV_ControlScrollViewContent* m_pContent = nullptr;
    int64_t m_StepX = 1;
    int64_t m_StepY = 1;
    int64_t m_ScrollX = 0;
    int64_t m_ScrollY = 0;
    bool m_bScrolling = false;
};

class CQV_ControlScrollViewContent : public CQV_Control {
public:
    // Content classes answer their document size.
    void GetContentSize(double* pWidth, double* pHeight) const override = 0;
    virtual void AttachToScrollView(CQV_ControlScrollView* pScrollView);
    virtual void GetVisibleRect(QV_RECT* pRect);
    virtual void GetScrollPos(int64_t* pX, int64_t* pY);
    virtual void OnScrolled(int64_t, int64_t) {}
    virtual void OnSizeChanged() {}

    CQV_ControlScrollView* GetScrollView() const { return m_pScrollView; }

protected:
    CQV_ControlScrollView* m_pScrollView = nullptr;
};
