#pragma once
// One sample row per font of a list: what the font looks like, drawn from its
// own outlines (FreeType through the font references) into a cairo context.
// Faces come from a cache of the list's own, so showing a long font list does
// not push the document's fonts out of the shared cache.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/CQV_MivoFontRef.h"

class CQV_MivoFontPreviewList;

class CQV_MivoFontPreviewEntry {
public:
    // Belongs to the font list the entries were built from.
    CQV_MivoFontRef* m_pFont = nullptr;
    CQV_MivoFontPreviewList* m_pOwner = nullptr;
};

class CQV_MivoFontPreviewList {
public:
    // Flags of DrawPreview: a leading marker area (menus), the sample clipped to
    // its row, and a highlighted row.
    enum { kPreviewMarker = 1, kPreviewClip = 2, kPreviewHighlight = 4 };

    CQV_MivoFontPreviewList() = default;
    CQV_MivoFontPreviewList(const CQV_MivoFontPreviewList&) = delete;
    CQV_MivoFontPreviewList& operator=(const CQV_MivoFontPreviewList&) = delete;

    // One entry per font, in order; the index goes back to 0.
    void Build(const std::vector<CQV_MivoFontRef*>& fonts);
    void Clear();
    bool RemoveAt(int64_t index);
    CQV_MivoFontPreviewEntry* GetAt(int64_t index) const;
    int64_t GetCount() const { return int64_t(m_Entries.size()); }
    // Draws the entry's sample into the row (left, top, right, bottom, pixels).
    // False when the font has no outlines to draw; an empty row is drawn.
    bool DrawPreview(CQV_MivoFontPreviewEntry* pEntry, cairo_t* pContext, const int64_t row[4], int flags,
                     CQV_MivoLibraryContext* pLibrary);

    // Writes the entry's font name into a menu row (12 pixels, the desktop's sans face,
    // 8 from the left, centred; white when highlighted) and answers its advance width.
    static double DrawMenuName(const CQV_MivoFontPreviewEntry& entry, cairo_t* pContext, const int64_t row[4],
                               bool highlighted);

    std::vector<std::unique_ptr<CQV_MivoFontPreviewEntry>> m_Entries;
    std::vector<std::unique_ptr<CQV_MivoFontPreviewEntry>> m_Spare;
    int64_t m_Index = 0;
    int64_t m_Setting = 100;
    CQV_MivoFontFaceCache m_FaceCache;
};
