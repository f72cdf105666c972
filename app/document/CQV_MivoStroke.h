#pragma once
// Dash styles: up to ten alternating dash and gap lengths, and the list of styles
// offered to the user (six built in, the rest kept in "custom_strokes.xml").

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"

class CQV_MivoStroke {
public:
    double m_Lengths[32] = {};  // only the first ten are used
    bool m_Custom = false;
    int64_t m_Count = 0;  // lengths in use, always even; 0 is a solid line
    // How far into the pattern every sub-path starts (a drawing's dash offset, in
    // the lengths' units; negative counts back from the pattern's end). Project
    // files have no place for it: a saved style starts at 0 when read again.
    double m_Phase = 0.0;

    CQV_MivoStroke() = default;
    // Stores the ten lengths, clears the custom flag and the phase, and normalises the count.
    void Set(const double* lengths);
    explicit CQV_MivoStroke(const double* lengths) { Set(lengths); }
    // The count from the lengths: up to the first 0 among the ten, made even by
    // repeating the last dash as the closing gap; 0 (solid) when the first is 0.
    void Normalize();
    void Assign(const CQV_MivoStroke& other);
    bool IsEqual(const CQV_MivoStroke& other) const { return *this == other; }
    // Every length in use is at least 1, so the integer walk of the drawing advances.
    bool HasDrawableLengths() const;
    // The phase brought within one pattern length, [0, length); 0 when solid.
    double GetStartOffset() const;
    // A new transparent ARGB picture of the style in black, line width 1; the caller
    // destroys it. Null when the size is not positive.
    cairo_surface_t* CreatePreviewImage(int64_t width, int64_t height) const;
    // Draws the style across the rectangle's middle with the context's colour and width.
    void DrawInCGContext(cairo_t* pContext, double left, double top, double right, double bottom) const;
    bool operator==(const CQV_MivoStroke& other) const;
    bool operator!=(const CQV_MivoStroke& other) const { return !(*this == other); }
};

class CQV_MivoStrokeList {
public:
    std::vector<CQV_MivoStroke*> m_Styles;
    CQV_Path m_Folder;
    const void* m_OwnerKey = nullptr;

    explicit CQV_MivoStrokeList(const void* ownerKey = nullptr);
    ~CQV_MivoStrokeList();
    CQV_MivoStrokeList(const CQV_MivoStrokeList&) = delete;
    CQV_MivoStrokeList& operator=(const CQV_MivoStrokeList&) = delete;

    void Clear();
    void AddDefaults();
    bool Add(CQV_MivoStroke* style);
    CQV_MivoStroke* Find(const CQV_MivoStroke& style) const;
    int64_t IndexOf(const CQV_MivoStroke* style) const;
    CQV_MivoStroke* GetAt(int64_t index) const;
    int64_t GetCount() const { return static_cast<int64_t>(m_Styles.size()); }
    bool Remove(CQV_MivoStroke* style);
    void SetFolder(const CQV_Path& folder) { m_Folder = folder; }
    bool Save() const;
    bool Load();

private:
    // Objects keep pointers to the styles they use: a style leaving the list stays
    // alive here until the list itself goes.
    std::vector<CQV_MivoStroke*> m_Retired;
};

CQV_MivoStrokeList* Mivo_CreateStrokeList(const void* ownerKey);
CQV_MivoStrokeList* Mivo_FindStrokeList(const void* ownerKey);
bool Mivo_DeleteStrokeList(const void* ownerKey);
void Mivo_DeleteStrokeLists();
