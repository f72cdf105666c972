#pragma once
// A cutter model as the document model sees it: mat margins, the origin corner, the
// pass count of a tool and the mapping of document points to device units.

#include <cstdint>
#include <string>

class CQV_MivoCutter;

class CQV_MivoCutterSettings {
public:
    CQV_MivoCutterSettings() = default;
    // Settings of one model: the key prefixes the model's preference keys and
    // names its preset files.
    CQV_MivoCutterSettings(CQV_MivoCutter* pCutter, const char* pModelKey)
        : m_pCutter(pCutter), m_strModelKey(pModelKey ? pModelKey : ""),
          m_BladePresetFileName("Blade_" + m_strModelKey + ".xml"), m_CutPresetFileName("Cut_" + m_strModelKey + ".xml")
    {
    }
    virtual ~CQV_MivoCutterSettings() = default;
    // Pass count of the tool settings of a tool index; at least 1 in practice.
    virtual int64_t GetToolPassCount(int64_t /*toolIndex*/) const { return m_PassCount; }
    int64_t m_PassCount = 1;

    CQV_MivoCutter* m_pCutter = nullptr;
    std::string m_strModelKey;
    std::string m_BladePresetFileName;
    std::string m_CutPresetFileName;
    uint64_t m_DialogOptions = 0; // the model's feature bits
    // The blade-preset list names presets with their sizes in millimetres, and
    // lists the preset manager's second group too.
    bool m_bBladeListSizes = true;
    bool m_bBladeListHolders = true;
};

class CQV_MivoCutter {
public:
    virtual ~CQV_MivoCutter() = default;
    virtual int GetOriginCorner() const { return m_OriginCorner; }
    virtual CQV_MivoCutterSettings* GetSettings() { return &m_Settings; }
    // Document point (internal units) to device coordinates.
    virtual void MapToDevice(double* outX, double* outY, double x, double y) const
    {
        *outX = x;
        *outY = y;
    }

    double m_MarginLeft = 0.0, m_MarginRight = 0.0, m_MarginTop = 0.0, m_MarginBottom = 0.0;  // inches
    int m_OriginCorner = 0;
    CQV_MivoCutterSettings m_Settings;
};

class CQV_MivoCutterList {
public:
    CQV_MivoCutter* m_pCurrentCutter = nullptr;
};

// The cutter list whose current cutter is the active cutter (index 0).
inline CQV_MivoCutterList* Mivo_FindCutterList(int index)
{
    static CQV_MivoCutterList s_List;
    return index == 0 ? &s_List : nullptr;
}
