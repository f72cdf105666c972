/*
 * Declares a blade preset and the two kinds of manager around it: a plain one with its own
 * standard and user lists, and a reference that works beside an owner. The virtual GetSource leads
 * from either kind to the manager behind it. Presets travel as plain pointers, while the two
 * custom presets are members of the manager and live and die with it.
 */
#pragma once
// Blade (holder) presets: a blade offset and an overcut, as lengths or as indices into
// a model's lists, and whether the holder cuts or draws; and the per-model manager of
// the standard, custom and user presets with its "Blade_<model>.xml" file.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"

class CQV_Path;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;
struct QV_PREFS;

// Bits for m_nFlags saying which values a preset carries. They combine: 0x1 | 0x8 = 0x9 means an
// offset as a length with an overcut as an index. The 64-bit base matches m_nFlags, so inverting a
// bit to clear it keeps the upper half of the mask set.
enum : int64_t {
    QV_BLADE_OFFSET = 0x1,
    QV_BLADE_OVERCUT = 0x2,
    QV_BLADE_OFFSET_INDEX = 0x4,
    QV_BLADE_OVERCUT_INDEX = 0x8,
    QV_BLADE_AUTOMATIC = 0x40,
};

enum : int32_t { QV_PRESET_CUT = 0, QV_PRESET_DRAW = 1 };

class CQV_MivoBladePreset {
public:
    CQV_MivoBladePreset() = default;
    CQV_MivoBladePreset(const char* name, int64_t value, int64_t value2, int64_t flags, int32_t type);
    virtual ~CQV_MivoBladePreset() = default;

    virtual CQV_MivoBladePreset& Assign(const CQV_MivoBladePreset& other);
    // Values this preset's flags carry, and the names; type and standard flag ignored.
    virtual bool IsEqual(const CQV_MivoBladePreset& other) const;
    virtual bool ReadXml(const CQV_XmlNodeHandle& element);
    virtual bool WriteXml(CQV_XmlWriter& writer) const;
    virtual void SavePrefs(QV_PREFS* prefs, const char* prefix) const;
    virtual void LoadPrefs(QV_PREFS* prefs, const char* prefix);

    void CopyValues(const CQV_MivoBladePreset& other, bool withIdentity);

    // Zero means that no value is carried. A stored offset of 0 counts only if its bit is set
    // here, which tells it from an absent one.
    int64_t m_nFlags = 0;
    CQV_String m_Name;
    int64_t m_nBladeOffset = 0;
    int64_t m_nBladeOffsetIndex = 0;
    int64_t m_nOvercut = 0;
    int64_t m_nOvercutIndex = 0;
    int32_t m_nType = QV_PRESET_CUT;
    bool m_bStandard = true;
};

class CQV_MivoBladePresetManagerRef;

class CQV_MivoBladePresetManager {
public:
    explicit CQV_MivoBladePresetManager(const char* name = "");
    // Copying is barred because the manager holds raw preset pointers, and GetCustomCut hands out
    // addresses inside the object; a memberwise copy would share presets and point into the other
    // manager.
    CQV_MivoBladePresetManager(const CQV_MivoBladePresetManager&) = delete;
    CQV_MivoBladePresetManager& operator=(const CQV_MivoBladePresetManager&) = delete;
    virtual ~CQV_MivoBladePresetManager();

    // A plain manager is its own source and a reference returns its owner, so callers need not
    // know which kind they hold.
    virtual CQV_MivoBladePresetManager* GetSource() { return this; }
    virtual const CQV_MivoBladePresetManager* GetSource() const { return this; }
    virtual bool Load(const CQV_Path& path, bool clearFirst);
    virtual void Clear();
    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModified(bool modified) { m_bModified = modified; }
    virtual bool Save(const CQV_Path& path, bool force);
    // The manager takes the preset.
    virtual bool AddStandardPreset(CQV_MivoBladePreset* preset, bool makeCurrent);
    virtual bool AddUserPreset(CQV_MivoBladePreset* preset);
    virtual bool RemoveUserPreset(CQV_MivoBladePreset* preset);
    virtual bool RemoveUserPresetAt(int64_t index);
    // Combined index: standard presets, the custom cut preset, user presets.
    virtual CQV_MivoBladePreset* GetAtIndex(int64_t index);
    virtual CQV_MivoBladePreset* GetStandardAt(int64_t index);
    virtual CQV_MivoBladePreset* GetUserAt(int64_t index);
    virtual int64_t GetStandardCount() const;
    // The extra slot is the custom cut preset: with 3 standard presets it sits at 3 and the first
    // user preset at 4.
    virtual int64_t GetUserStart() const { return GetStandardCount() + 1; }
    virtual int64_t IndexOf(const CQV_MivoBladePreset* preset) const;
    virtual CQV_MivoBladePreset* FindMatch(const CQV_MivoBladePreset* probe, int64_t* index);
    virtual CQV_MivoBladePreset* FindStandardMatch(const CQV_MivoBladePreset* probe, int64_t* index);
    virtual CQV_MivoBladePreset* FindUserMatch(const CQV_MivoBladePreset* probe, int64_t* index);

    CQV_MivoBladePreset* GetCurrent(int64_t* index);
    void SetCurrent(CQV_MivoBladePreset* preset);
    CQV_MivoBladePreset* SelectAt(int64_t index);
    CQV_MivoBladePreset* GetDefaultCutPreset(int64_t* index);
    CQV_MivoBladePreset* GetDefaultDrawPreset(int64_t* index);
    CQV_MivoBladePreset* FindStandardByName(const char* name, int64_t* index);
    CQV_MivoBladePreset* FindUserByName(const char* name, int64_t* index);
    int64_t GetUserCount() const;
    // Points into the manager, so the result is never null and must not be deleted.
    CQV_MivoBladePreset* GetCustomCut() { return &m_CustomCut; }
    CQV_MivoBladePreset* GetCustomDraw() { return &m_CustomDraw; }
    const CQV_String& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name.SetString(name ? name : ""); }

    std::vector<CQV_MivoBladePresetManagerRef*> m_References;

protected:
    bool IsListed(const CQV_MivoBladePreset* preset) const;

    CQV_MivoBladePreset* m_pDefault = nullptr;
    CQV_MivoBladePreset* m_pCurrent = nullptr;
    CQV_MivoBladePreset m_CustomCut;
    CQV_MivoBladePreset m_CustomDraw;
    CQV_MivoBladePreset* m_pDefaultCut = nullptr;
    CQV_MivoBladePreset* m_pDefaultDraw = nullptr;
    std::vector<CQV_MivoBladePreset*> m_Standard;
    std::vector<CQV_MivoBladePreset*> m_User;
    CQV_String m_Name;
    bool m_bModified = false;
};

// Shows its owner's standard and user presets with a current choice of its own; lives
// beside its owner in one settings record.
class CQV_MivoBladePresetManagerRef : public CQV_MivoBladePresetManager {
public:
    CQV_MivoBladePresetManagerRef(const char* name, CQV_MivoBladePresetManager* owner);
    CQV_MivoBladePresetManager* GetSource() override { return m_pOwner; }
    const CQV_MivoBladePresetManager* GetSource() const override { return m_pOwner; }
    CQV_MivoBladePresetManager* GetOwner() { return m_pOwner; }
    // Loading and saving report success without touching the path, so a reference can be handled
    // like any other manager while the owner deals with the file.
    bool Load(const CQV_Path&, bool) override { return true; }
    bool Save(const CQV_Path&, bool) override { return true; }

private:
    CQV_MivoBladePresetManager* m_pOwner;
};
