#pragma once
// The auto-trace dialog as its controls see it: the source picture, the 8-bit
// trace input that the filters make, the crop rectangle, the mask brush and the
// workspace's current trace settings that it edits. The workspace runs it
// modally.

#include <cstdint>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_Image;
struct CQV_TraceBitmapSettings;

class CQV_MivoAutotrace4Dialog : public CQV_Dialog {
public:
    ~CQV_MivoAutotrace4Dialog() override = default;

    CQV_Image* m_pSourceImage = nullptr;             // not owned
    CQV_Image* m_pTraceInput = nullptr;              // not owned
    CQV_TraceBitmapSettings* m_pSettings = nullptr;  // the workspace's current settings
    CQV_Rect<long> m_rcCrop;                         // pixels of the source image
    bool m_bCropMoved = false;
    int m_nEditMode = 0;        // 1: the crop rectangle is edited
    int64_t m_nMaskBrushSize = 10;
    int m_nMaskBrushKind = 0;   // 0 foreground, 1 background
    uint32_t m_nPickedColor = 0;
    bool m_bPickedHover = false;

    // The colour under the pipette: shown while hovering, taken on a click.
    virtual void SetPickedColor(uint32_t colour, bool hover)
    {
        m_nPickedColor = colour;
        m_bPickedHover = hover;
    }
};
