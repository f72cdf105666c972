/*
 * Holds the cut parameters of materials and the interface of the manager that owns lists of them.
 * A preset pairs plain value fields with the presence mask m_nFlags: the setters change a value
 * and its bit together, and readers ask Has() before they use the value. The manager keeps two
 * pairs of lists, standard and user, beside a custom preset and pointers to the default, current
 * and last used ones, and it searches them by name, by speed and pressure, or by a probe preset
 * with a mode mask. A reference manager overrides Load and Save to do nothing, so file access
 * stays with its source.
 */
#pragma once
// Material presets: the cut parameters of one material, each optional value marked by a
// presence bit; and the per-model manager of standard, custom and user presets with its
// list modes and its "Cut_<model>.xml" file.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"

// Forward declarations are enough here because these types appear as pointers or references only.
// A source file that uses their members has to include their headers itself.
class CQV_MivoBladePreset;
class CQV_Path;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;
struct QV_PREFS;

// Presence bits of CQV_MivoCutMaterialPreset::m_nFlags.
enum : int64_t {
    // Each constant is a single bit, so presence marks combine by OR: a preset with speed,
    // pressure and passes set has 0x1 | 0x2 | 0x80 = 0x83. A new bit must not overlap an existing
    // one.
    QV_MAT_SPEED = 0x1,
    QV_MAT_PRESSURE = 0x2,
    QV_MAT_HOLDER = 0x4,
    // Offset and overcut come in two forms, a direct value and an index, each with its own bit.
    // Where both bits of a pair are set, CQV_MivoCutterSettingsToolData takes the direct value and
    // ignores the index.
    QV_MAT_OFFSET = 0x8,
    QV_MAT_OFFSET_INDEX = 0x10,
    QV_MAT_OVERCUT = 0x20,
    QV_MAT_OVERCUT_INDEX = 0x40,
    QV_MAT_PASSES = 0x80,
    QV_MAT_QUALITY = 0x100,
    QV_MAT_ABT = 0x200,
    QV_MAT_START_DEPTH = 0x400,
    QV_MAT_END_DEPTH = 0x800,
    QV_MAT_MOVE_SPEED = 0x1000,
    QV_MAT_PLUNGE_SPEED = 0x2000,
    QV_MAT_LIFT_SPEED = 0x4000,
};

// Mode-mask bits of the matching operations.
enum : int64_t {
    // These bits share no position with each other, so they can be combined in one mask: 0x2 |
    // 0x10000 = 0x10002. They belong to the mask arguments of the Find methods and must not be
    // mixed with the QV_MAT_ bits, where 0x2 marks the pressure.
    QV_MATCH_NEEDS_VALUES = 0x2,
    QV_MATCH_NAME = 0x10000,
};

// Flags of AddUserPreset and RemoveUserPresetAt.
enum : int64_t {
    // Separate bits, combined by OR in the flags argument: 0x1 | 0x2 = 0x3 asks for the first two
    // together.
    QV_PRESET_TO_REFERENCES = 0x1,
    QV_PRESET_MARK_MODIFIED = 0x2,
    QV_PRESET_UNIQUE_NAME = 0x4,
};

// A default-constructed preset has m_nFlags 0, so none of its values counts as present, although
// m_nPasses already holds 1. It also starts as a standard preset of type 0, so code that builds a
// user preset has to change m_bStandard itself or rely on a method that does.
class CQV_MivoCutMaterialPreset {
public:
    CQV_MivoCutMaterialPreset() = default;
    CQV_MivoCutMaterialPreset(const char* name, int64_t speed, int64_t pressure, int32_t type);
    // Virtual because the class has virtual methods and may be derived from; deleting a derived
    // preset through a base pointer needs it.
    virtual ~CQV_MivoCutMaterialPreset() = default;

    virtual bool IsSameName(const CQV_MivoCutMaterialPreset& other) const;
    virtual bool IsEqual(const CQV_MivoCutMaterialPreset& other, bool compareStandard) const;
    virtual bool IsEqualValues(const CQV_MivoCutMaterialPreset& other) const;
    virtual CQV_MivoCutMaterialPreset& Assign(const CQV_MivoCutMaterialPreset& other);
    virtual bool ReadXml(const CQV_XmlNodeHandle& element);
    virtual bool WriteXml(CQV_XmlWriter& writer) const;
    virtual void SavePrefs(QV_PREFS* prefs, const char* prefix) const;
    virtual void LoadPrefs(QV_PREFS* prefs, const char* prefix);

    // Makes a heap copy with the copy constructor, including name, flags and m_bStandard, and the
    // caller owns it. The method is not virtual and names this class, so cloning a derived preset
    // yields a plain CQV_MivoCutMaterialPreset.
    CQV_MivoCutMaterialPreset* Clone() const { return new CQV_MivoCutMaterialPreset(*this); }
    // Name, speed, pressure, type and every value the source marks present.
    void CopyValues(const CQV_MivoCutMaterialPreset& from);
    void ClearName() { m_Name.Empty(); }
    // Looks at the values and not at the presence bits. A speed of 0 gives false even when
    // QV_MAT_SPEED is set, and non-zero values give true even when neither bit is set.
    bool HasSpeedAndPressure() const { return m_nSpeed != 0 && m_nPressure != 0; }
    // True if at least one bit of the argument is set, so passing several bits at once asks for
    // any of them and not for all.
    bool Has(int64_t bit) const { return (m_nFlags & bit) != 0; }

    void SetSpeed(int64_t v, bool enable) { Set(m_nSpeed, v, QV_MAT_SPEED, enable); }
    void SetPressure(int64_t v, bool enable) { Set(m_nPressure, v, QV_MAT_PRESSURE, enable); }
    // Another name for SetPressure: both write m_nPressure and the same bit, so the later call
    // wins.
    void SetForce(int64_t v, bool enable) { SetPressure(v, enable); }
    void SetBladeOffset(int64_t v, bool enable) { Set(m_nBladeOffset, v, QV_MAT_OFFSET, enable); }
    void SetBladeOffsetIndex(int64_t v, bool enable) { Set(m_nBladeOffsetIndex, v, QV_MAT_OFFSET_INDEX, enable); }
    void SetOvercut(int64_t v, bool enable) { Set(m_nOvercut, v, QV_MAT_OVERCUT, enable); }
    void SetOvercutIndex(int64_t v, bool enable) { Set(m_nOvercutIndex, v, QV_MAT_OVERCUT_INDEX, enable); }
    void SetPasses(int64_t v, bool enable) { Set(m_nPasses, v, QV_MAT_PASSES, enable); }
    void SetQuality(int64_t v, bool enable) { Set(m_nQuality, v, QV_MAT_QUALITY, enable); }
    void SetAbt(bool v, bool enable);
    void SetStartDepth(int64_t v, bool enable) { Set(m_nStartDepth, v, QV_MAT_START_DEPTH, enable); }
    void SetEndDepth(int64_t v, bool enable) { Set(m_nEndDepth, v, QV_MAT_END_DEPTH, enable); }
    void SetMoveSpeed(int64_t v, bool enable) { Set(m_nMoveSpeed, v, QV_MAT_MOVE_SPEED, enable); }
    void SetPlungeSpeed(int64_t v, bool enable) { Set(m_nPlungeSpeed, v, QV_MAT_PLUNGE_SPEED, enable); }
    void SetLiftSpeed(int64_t v, bool enable) { Set(m_nLiftSpeed, v, QV_MAT_LIFT_SPEED, enable); }
    void SetHolderPreset(const CQV_MivoBladePreset* preset, bool enable);

    // Every field equal; the document compares the presets its objects carry.
    bool operator==(const CQV_MivoCutMaterialPreset& o) const;
    // Defined through operator==, so a field added to that comparison is covered here too.
    bool operator!=(const CQV_MivoCutMaterialPreset& o) const { return !(*this == o); }

    CQV_String m_Name;
    int64_t m_nPressure = 0;
    int64_t m_nSpeed = 0;
    int32_t m_nType = 0;  // 0 cut, 1 draw
    CQV_String m_HolderPreset;
    // Qualifies the holder name in m_HolderPreset; copy and compare the two together, because the
    // name alone does not tell which kind of preset it refers to.
    bool m_bHolderStandard = true;
    int64_t m_nBladeOffset = 0;
    int64_t m_nBladeOffsetIndex = 0;
    int64_t m_nOvercut = 0;
    int64_t m_nOvercutIndex = 0;
    int64_t m_nPasses = 1;
    int64_t m_nQuality = 0;
    int64_t m_nStartDepth = 0;
    int64_t m_nEndDepth = 0;
    int64_t m_nMoveSpeed = 0;
    int64_t m_nPlungeSpeed = 0;
    int64_t m_nLiftSpeed = 0;
    int64_t m_nFlags = 0;
    int64_t m_nFlags2 = 0;
    bool m_bAbt = false;
    bool m_bStandard = true;

private:
    // Disabling clears the bit but leaves the field as it was, and v is ignored. After
    // SetPasses(3, true) and then SetPasses(5, false), m_nPasses is still 3 and Has(QV_MAT_PASSES)
    // is false, so the field alone never tells whether a value is present.
    void Set(int64_t& field, int64_t v, int64_t bit, bool enable)
    {
        if (enable) {
            field = v;
            m_nFlags |= bit;
        } else {
            m_nFlags &= ~bit;
        }
    }
};

class CQV_MivoCutMaterialPresetManagerRef;

class CQV_MivoCutMaterialPresetManager {
public:
    // The default argument makes this the default constructor as well; explicit stops a plain
    // string from turning into a manager unnoticed.
    explicit CQV_MivoCutMaterialPresetManager(const char* name = "");
    // Copying is disabled because the lists hold raw pointers: a member-wise copy would leave two
    // managers pointing at the same presets.
    CQV_MivoCutMaterialPresetManager(const CQV_MivoCutMaterialPresetManager&) = delete;
    CQV_MivoCutMaterialPresetManager& operator=(const CQV_MivoCutMaterialPresetManager&) = delete;
    virtual ~CQV_MivoCutMaterialPresetManager();

    // A plain manager is its own source, so callers can use GetSource() without knowing whether
    // they hold a reference manager.
    virtual CQV_MivoCutMaterialPresetManager* GetSource() { return this; }
    virtual bool Load(const CQV_Path& path, bool clearFirst);
    virtual void Clear();
    virtual bool Save(const CQV_Path& path, bool force);
    virtual bool AddStandardPreset(CQV_MivoCutMaterialPreset* preset, bool makeDefault);
    // A model's built-in preset, by the name the model tables use.
    bool AddBuiltIn(CQV_MivoCutMaterialPreset* preset, bool makeDefault) { return AddStandardPreset(preset, makeDefault); }
    virtual bool AddUserPreset(CQV_MivoCutMaterialPreset* preset, int64_t flags);
    virtual bool RemoveUserPresetAt(int64_t index, int64_t flags);
    virtual CQV_MivoCutMaterialPreset* GetAt(int64_t index);
    virtual CQV_MivoCutMaterialPreset* GetStandardAt(int64_t index);
    virtual CQV_MivoCutMaterialPreset* GetUserAt(int64_t index);
    // Counts m_Standard, not m_AllStandard, so it may differ from GetAllStandard().size().
    // GetUserCount makes the same distinction for the user lists.
    virtual int64_t GetStandardCount() const { return static_cast<int64_t>(m_Standard.size()); }
    virtual CQV_MivoCutMaterialPreset* GetCustom(int64_t* index);
    virtual int64_t GetStandardStart() const { return 0; }
    virtual CQV_MivoCutMaterialPreset* FindMatchOrCustom(const CQV_MivoCutMaterialPreset* probe, int64_t mask, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* FindMatch(const CQV_MivoCutMaterialPreset* probe, int64_t mask, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* FindStandardMatch(const CQV_MivoCutMaterialPreset* probe, int64_t mask, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* FindUserMatch(const CQV_MivoCutMaterialPreset* probe, int64_t mask, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* FindBySpeedPressure(int64_t speed, int64_t pressure, const char* name);
    virtual CQV_MivoCutMaterialPreset* FindBySpeedPressureType(int64_t speed, int64_t pressure, const char* name, int32_t type);
    virtual CQV_MivoCutMaterialPreset* FindStandardBySpeedPressure(int64_t speed, int64_t pressure, const char* name, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* FindUserBySpeedPressure(int64_t speed, int64_t pressure, const char* name, int64_t* index);
    // which: 0x1 standard presets, 0x2 user presets; whatever the list mode.
    virtual CQV_MivoCutMaterialPreset* FindOwnedByName(const char* name, int64_t which);
    virtual CQV_MivoCutMaterialPreset* FindStandardByName(const char* name, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* FindUserByName(const char* name, int64_t* index);
    virtual CQV_MivoCutMaterialPreset* GetFirstDrawPreset(int64_t* index);
    virtual int64_t IndexOf(const CQV_MivoCutMaterialPreset* preset) const;
    virtual CQV_MivoCutMaterialPreset* SelectAt(int64_t index);
    virtual void Select(CQV_MivoCutMaterialPreset* preset);
    virtual CQV_MivoCutMaterialPreset* GetCurrent(int64_t* index);

    void SetListMode(int32_t mode);
    void RefreshListMode();
    int32_t GetListMode() const { return m_nListMode; }
    int64_t GetUserCount() const { return static_cast<int64_t>(m_User.size()); }
    // m_pDefault starts as null, so callers should be ready for a manager without a default.
    CQV_MivoCutMaterialPreset* GetDefault() { return m_pDefault; }
    const CQV_String& GetName() const { return m_Name; }
    // Null is accepted and stored as an empty name.
    void SetName(const char* name) { m_Name.SetString(name ? name : ""); }
    bool IsModified() const { return m_bModified; }
    // A user preset whose values changed in place needs the file written again.
    void SetModified(bool modified) { m_bModified = modified; }
    const std::vector<CQV_MivoCutMaterialPreset*>& GetAllStandard() const { return m_AllStandard; }
    const std::vector<CQV_MivoCutMaterialPreset*>& GetAllUser() const { return m_AllUser; }

    std::vector<CQV_MivoCutMaterialPresetManagerRef*> m_References;

protected:
    void Remember(CQV_MivoCutMaterialPreset* preset);
    void ForgetRemoved(const CQV_MivoCutMaterialPreset* preset);

    int32_t m_nListMode = 0;
    CQV_MivoCutMaterialPreset* m_pDefault = nullptr;
    // Held by value, unlike the presets in the lists: it lives exactly as long as the manager, and
    // a pointer to it must never be deleted.
    CQV_MivoCutMaterialPreset m_Custom;
    CQV_MivoCutMaterialPreset* m_pLastDraw = nullptr;
    CQV_MivoCutMaterialPreset* m_pLastCut = nullptr;
    std::vector<CQV_MivoCutMaterialPreset*> m_Standard;
    std::vector<CQV_MivoCutMaterialPreset*> m_User;
    std::vector<CQV_MivoCutMaterialPreset*> m_AllStandard;
    std::vector<CQV_MivoCutMaterialPreset*> m_AllUser;
    CQV_String m_Name;
    bool m_bModified = false;
    // A plain pointer, like m_pDefault, m_pLastDraw, m_pLastCut and m_pLastAdded. Code that
    // deletes a preset has to clear whichever of them still points to it.
    CQV_MivoCutMaterialPreset* m_pCurrent = nullptr;
    CQV_MivoCutMaterialPreset* m_pLastAdded = nullptr;
};

// Mirrors its source's user presets (given copies of them) with choices of its own.
class CQV_MivoCutMaterialPresetManagerRef : public CQV_MivoCutMaterialPresetManager {
public:
    CQV_MivoCutMaterialPresetManagerRef(const char* name, CQV_MivoCutMaterialPresetManager* source);
    CQV_MivoCutMaterialPresetManager* GetSource() override { return m_pSource; }
    // Reports success without touching a file or the lists, so generic code can load and save a
    // reference like any other manager.
    bool Load(const CQV_Path&, bool) override { return true; }
    bool Save(const CQV_Path&, bool) override { return true; }

private:
    // The class never deletes its source, so the source must outlive every use of GetSource().
    CQV_MivoCutMaterialPresetManager* m_pSource;
};
