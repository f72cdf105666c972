#pragma once
// Named colours from palette files ("pal"), grouped into palettes and palette
// sets; the application's set (owner key null) is loaded at start-up.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

class CQV_XmlNodeHandle;

class CQV_ColorPickerPaletteColor {
public:
    CQV_ColorPickerPaletteColor();
    // Reads a "c" element: the model "m" and its values, then the name "n".
    bool Read(const CQV_XmlNodeHandle& element);

    CQV_String m_Name;
    CQV_Color m_Color;
    int64_t m_Id = 0;
    int64_t m_PaletteId = 0;
};

class CQV_ColorPickerPalette {
public:
    CQV_ColorPickerPalette();
    CQV_ColorPickerPalette(const CQV_ColorPickerPalette&) = delete;
    CQV_ColorPickerPalette& operator=(const CQV_ColorPickerPalette&) = delete;
    ~CQV_ColorPickerPalette();

    // False when the file cannot be read as XML or its root has no children.
    bool Load(const CQV_Path& file);
    bool AddColor(CQV_ColorPickerPaletteColor* pColor);
    bool DeleteColor(int64_t colorId);
    CQV_ColorPickerPaletteColor* GetColor(int64_t index) const;
    int64_t GetColorCount() const { return static_cast<int64_t>(m_Colors.size()); }

    CQV_String m_Name;
    std::vector<CQV_ColorPickerPaletteColor*> m_Colors;
    int64_t m_Id = 0;
    bool m_bLocked = false;
    CQV_Path m_File;
};

class CQV_ColorPickerPaletteSet {
public:
    explicit CQV_ColorPickerPaletteSet(void* pOwnerKey = nullptr);
    CQV_ColorPickerPaletteSet(const CQV_ColorPickerPaletteSet&) = delete;
    CQV_ColorPickerPaletteSet& operator=(const CQV_ColorPickerPaletteSet&) = delete;
    ~CQV_ColorPickerPaletteSet();

    void SetFolder(const CQV_Path& folder);
    // Every "pal" file of the folder (any case), in listing order; true.
    bool LoadFolder(const CQV_Path& folder);
    CQV_ColorPickerPalette* GetPalette(int64_t index) const;
    int64_t GetPaletteCount() const { return static_cast<int64_t>(m_Palettes.size()); }
    bool AddPalette(CQV_ColorPickerPalette* pPalette);
    bool DeletePalette(int64_t paletteId);

    std::vector<CQV_ColorPickerPalette*> m_Palettes;
    CQV_ColorPickerPalette* m_pStandard = nullptr;
    void* m_pOwnerKey = nullptr;
    CQV_Path m_Folder;
};

// The registry of palette sets, at most one per owner key.
CQV_ColorPickerPaletteSet* QV_CreatePaletteSet(void* pOwnerKey);
CQV_ColorPickerPaletteSet* QV_FindPaletteSet(void* pOwnerKey);
bool QV_DeletePaletteSet(void* pOwnerKey);
void QV_DeleteAllPaletteSets();
