#pragma once
// The cut preview's native view as the preview control sees it: a view of the
// cut windows' layouts that paints its control through cairo and hands it its
// presses and drags (a QV_PaintedControl). The cut settings window's controller
// also tells the preview's scroll view when its scroll area moved and when the
// window changed size.

#include "toolkit/ui/CQV_Control.h"

// What the cut settings window's controller tells the preview's scroll view.
class QV_CutPreviewScrollClient {
public:
    // The scroll area's bars moved.
    virtual void OnScrollChangedNotification() = 0;
    // The window changed size.
    virtual void OnSizeChanged() = 0;

protected:
    ~QV_CutPreviewScrollClient() = default;
};

// Makes the view class and the cut settings window's controller known before a cut
// window loads.
void QV_RegisterCutPreviewView();
// Binds a control that paints itself to the preview view; false for any other view.
bool QV_AttachCutPreviewView(CQV_Control* pControl, QV_NATIVE_VIEW view);
// Makes the client hear of the scroll area's moves until the link is undone; null
// when the view is no scroll area.
class QV_CutPreviewScrollLink;
QV_CutPreviewScrollLink* QV_LinkCutPreviewScroll(QV_NATIVE_VIEW scrollArea, QV_CutPreviewScrollClient* pClient);
// Undoes and frees the link, whether or not the scroll area is still there; null is ignored.
void QV_UnlinkCutPreviewScroll(QV_CutPreviewScrollLink* pLink);
