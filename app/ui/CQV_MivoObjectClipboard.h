#pragma once
// Clones of design objects kept for copy and paste inside the program. The system
// clipboard never carries the objects: the workspace only puts a marker there.
// Also the last options of the image export, which the workspace keeps beside it.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoObject.h"

class CQV_MivoPage;
class CQV_MivoSelection;
class CQV_MivoFontList;
class CQV_UndoAction_Mivo;

// What PasteFill is given, in inches: the kept objects' size, the area to fill and the
// gap (fSpacingX serves both directions; fUnused and fSpacingY are not read).
struct MIVO_PASTE_FILL_RECORD {
    double fWidth = 0;
    double fHeight = 0;
    double fLeft = 0;
    double fRight = 0;
    double fTop = 0;
    double fBottom = 0;
    double fUnused[2] = {0, 0};
    double fSpacingX = 0.1;
    double fSpacingY = 0.1;
};

class CQV_MivoObjectClipboard {
public:
    CQV_MivoObjectClipboard() = default;
    CQV_MivoObjectClipboard(const CQV_MivoObjectClipboard&) = delete;
    CQV_MivoObjectClipboard& operator=(const CQV_MivoObjectClipboard&) = delete;
    ~CQV_MivoObjectClipboard() { Clear(); }

    void Clear() { m_Objects.clear(); }
    int64_t Count() const { return static_cast<int64_t>(m_Objects.size()); }
    bool IsEmpty() const { return m_Objects.empty(); }
    // One kept object: its own size; several: the extent of their bounds (inches).
    void GetSize(double* pWidth, double* pHeight) const;
    // Keeps clones of the selected objects (last selected first) where they are seen on
    // the page and starts a new paste sequence; false for a null selection.
    bool Copy(CQV_MivoSelection* pSelection);
    // Adds clones of the kept objects to the page, selected; with offset each paste
    // lands 0.25 inch further right and down. Names get the paste counter.
    bool Paste(CQV_MivoPage* pPage, bool withOffset, CQV_UndoAction_Mivo* pAction, CQV_MivoFontList* pFonts);
    // Fills the area with rows and columns of the kept objects inside a "<Fill>" folder.
    bool PasteFill(CQV_MivoPage* pPage, const MIVO_PASTE_FILL_RECORD& record);

    std::vector<std::unique_ptr<CQV_MivoObject>> m_Objects;
    double m_fPasteOffsetX = 0;
    double m_fPasteOffsetY = 0;
    int64_t m_nPasteCount = 0;
};

// What an export's options window starts from: filled from the settings for every export.
struct CQV_MivoExportImageOptionsData {
    int64_t nFormat = 0;
    int64_t nMode = 7;  // 7 pictures, 15 PNG, 23 SVG
    double fResolution = 300.0;
    bool bSvgDesignSpace = false;
    bool bRegMarks = false;
    bool bSelectionOnly = false;
    bool bTransparent = true;
    uint32_t nBackground = 0xFFFFFFFFu;
    bool bCrop = false;
    double fCropBorderX = 0.0;  // inches
    double fCropBorderY = 0.0;
    bool bDropShadow = false;
    uint32_t nShadowColor = 0xFF000000u;
    double fShadowX = 0.1;
    double fShadowY = 0.1;
    double fShadowOpacity = 0.5;
    double fShadowBlur = 5.0;
    bool bShadowPerLayer = false;
    bool bFurther = true;
};
