#pragma once
// The mat (canvas) control as the workspace window reaches it. Least the
// workspace needs until the real control replaces it: the tool switch, the
// view redraws, the view-to-document conversion and the toolbar switch.

#include <cstdint>

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoControlMatUI : public CQV_MivoWorkspacePart {
public:
    using CQV_MivoWorkspacePart::CQV_MivoWorkspacePart;

    // Makes the tool current; resetStack leaves the tool stack holding only it.
    // Answers the value the footer shows with the tool's page.
    virtual int64_t SetTool(int64_t toolId, bool resetStack)
    {
        (void)resetStack;
        m_nToolId = toolId;
        return 0;
    }
    int64_t GetToolId() const { return m_nToolId; }
    // Rebuilds and repaints the view; 0 repaints everything.
    virtual void UpdateView(uint64_t flags) { m_nLastUpdateFlags = flags, ++m_nUpdateCount; }
    virtual void Redraw() { ++m_nRedrawCount; }
    // The zoom that shows the whole mat.
    virtual double GetFitZoom() { return 1.0; }
    virtual void SetZoom(double zoom) { m_Zoom = zoom; }
    // View pixels to document inches.
    virtual void ViewToDocument(double* pX, double* pY, double vx, double vy)
    {
        *pX = (m_ScrollX + vx - m_OriginX) / m_Zoom / 96.0;
        *pY = (m_ScrollY + vy - m_OriginY) / m_Zoom / 96.0;
    }
    virtual void ShowToolbar(bool show) { m_bToolbarShown = show; }
    // The last pointer position over the mat, in view pixels.
    virtual void GetLastMousePoint(long* pX, long* pY)
    {
        *pX = m_LastMouseX;
        *pY = m_LastMouseY;
    }

    int64_t m_nToolId = 0;
    double m_Zoom = 1.0;
    double m_OriginX = 0, m_OriginY = 0, m_ScrollX = 0, m_ScrollY = 0;
    bool m_bToolbarShown = false;
    long m_LastMouseX = 0, m_LastMouseY = 0;
    uint64_t m_nLastUpdateFlags = 0;
    int64_t m_nUpdateCount = 0;
    int64_t m_nRedrawCount = 0;
};

class CQV_MivoControlMat : public CQV_MivoControlMatUI {
public:
    explicit CQV_MivoControlMat(CQV_MivoWorkspaceUI* pWorkspace) : CQV_MivoControlMatUI(pWorkspace) {}
};
