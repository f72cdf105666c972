#pragma once
// The cut preview of the cut settings window and its scroll view. It keeps the
// state the window drives (data, framing for the cutter, zoom, target mode) and
// lists what it would draw; the drawing of the mat comes with the cutter views.

#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_MivoControlCutPreviewData;
class CQV_MivoCutter;
class CQV_MivoData;

class CQV_MivoControlCutPreviewScrollView : public CQV_Control {
public:
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
};

class CQV_MivoControlCutPreview : public CQV_Control {
public:
    // Update flags.
    static constexpr int64_t kUpdateContent = 2;
    static constexpr int64_t kUpdateFit = 4;
    static constexpr int64_t kUpdateFrame = 8;
    // Zoom modes.
    enum { kZoomSelection = 1, kZoomFit = 2, kZoomIn = 3, kZoomOut = 4 };

    CQV_MivoControlCutPreview(CQV_MivoData* pDocument, CQV_MivoControlCutPreviewScrollView* pScroll)
        : m_pDocument(pDocument), m_pScroll(pScroll)
    {
    }
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    void SetData(CQV_MivoControlCutPreviewData* pData, bool redraw);
    void SetupForCutter(CQV_MivoCutter* pCutter);
    void Update(int64_t flags);
    void Zoom(int mode, double value, double step);
    void SetTargetMode(bool on) { m_bTargetMode = on; }
    bool IsTargetMode() const { return m_bTargetMode; }
    // A press on the mat at a position in inches: in target mode it goes to the
    // point event and nowhere else.
    bool OnMatPress(CQV_Point<double> mat)
    {
        return m_bTargetMode && m_eventPoint.Fire(mat);
    }

    CQV_MivoControlCutPreviewData* GetData() const { return m_pData; }
    CQV_MivoCutter* GetCutter() const { return m_pCutter; }
    double GetZoom() const { return m_fZoom; }
    int GetZoomMode() const { return m_nZoomMode; }
    int64_t GetUpdateCount() const { return m_nUpdates; }
    int64_t GetLastUpdateFlags() const { return m_nLastFlags; }

    // Fired with the mat position (inches) of a press in target mode.
    TQV_Event<CQV_Point<double> > m_eventPoint;

private:
    CQV_MivoData* m_pDocument;
    CQV_MivoControlCutPreviewScrollView* m_pScroll;
    CQV_MivoControlCutPreviewData* m_pData = nullptr;
    CQV_MivoCutter* m_pCutter = nullptr;
    double m_fZoom = 1.0;
    int m_nZoomMode = 0;
    bool m_bTargetMode = false;
    int64_t m_nUpdates = 0;
    int64_t m_nLastFlags = 0;
};
