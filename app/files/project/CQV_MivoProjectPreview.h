#pragma once
// The picture saved with a project: one page on a stylised mat (every save), or the
// mat with rulers and inch grid at a preview scale.

#include <cstdint>
#include <string>

#include "toolkit/graphics/CQV_MivoGfxContext.h"

class CQV_MivoData;
class CQV_Path;

// Outlines, fills and the content of groups: what a picture of a design shows.
constexpr uint64_t kMivoPreviewDrawFlags = 0x7;

class CQV_MivoPagePreviewRenderer {
public:
    // Draws the page at the index over the whole surface; a missing page leaves the mat
    // only. Always true.
    bool RenderPage(CQV_MivoData* document, int64_t pageIndex, CQV_MivoGfxContext& context);

    bool m_bDrawMat = true;
    uint32_t m_MatColor = 0xffdbf8ffu;  // packed 0xAABBGGRR
    double m_LineWidth = 7.0;
    uint32_t m_OutlineColor = 0xff000000u;
    uint32_t m_FillColor = 0xff000000u;
};

class CQV_MivoProjectPreview : public CQV_MivoGfxContext {
public:
    void SetScale(double scale) { m_Scale = scale; }
    // Creates the surface for the mat (whole inches) and draws mat, rulers, grid and the
    // current page's objects.
    bool Render(bool bNotVertical, CQV_MivoData* document, double matWidth, double matHeight);
    bool Finish() { return true; }
    bool SavePng(const CQV_Path& path, long width, long height);

    double m_Scale = 1.0;
    long m_MatWidth = 0;
    long m_MatHeight = 0;
    double m_MarginOuter = 36, m_MarginRuler = 40, m_MarginInner = 12, m_Tick = 10;
    double m_LabelSize = 20, m_LabelGap = 6;
};

// The PNG file bytes of the context's surface scaled to width x height; empty on failure.
std::string Mivo_EncodePngScaled(CQV_MivoGfxContext& context, long width, long height);

// Lets the project information record draw its page picture with this renderer
// (CQV_MivoProjectInfo::RenderPreviewFile); called once at start-up.
void Mivo_InstallProjectPreviewHook();
