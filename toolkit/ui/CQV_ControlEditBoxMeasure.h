#pragma once
// The edit box for lengths: a number followed by its unit ("12.50 mm"). Typed
// values in any known unit are converted to the box's unit, and the shown value
// converts when the box's unit changes. Also the hot-key box, which only
// records a key code.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlEditBox.h"

// Unit codes of measure boxes.
enum : int32_t {
    QV_UNIT_NONE = 0,
    QV_UNIT_INCH = 1,
    QV_UNIT_MM = 2,
    QV_UNIT_CM = 3,
    QV_UNIT_POINT = 4,
    QV_UNIT_PERCENT = 5,
    QV_UNIT_METRE = 6,
    QV_UNIT_FOOT = 7,
};

class CQV_ControlEditBoxMeasure : public CQV_ControlEditBox {
public:
    CQV_ControlEditBoxMeasure();

    bool ReformatValue(bool notify) override;
    void SetUnits(int64_t unit, bool convert) override;
    void SetCharFilter(int32_t kind) override { CQV_ControlEditBox::SetCharFilter(kind); }
    bool SetText(const char* pText, bool notify) override;
    void SetInt(int64_t value, bool notify) override;
    void SetDouble(int64_t width, int64_t decimals, bool notify, double value) override;
    bool GetDoubleChecked(double* pValue) override;
    // Any character may be typed: units are letters and signs.
    bool IsCharAllowed(char16_t) const override { return true; }

    void ShowValue(int64_t width, int64_t decimals, bool notify, double value);
    // The value typed in the unit given, in the box's unit.
    double ConvertToUnit(int32_t unit, double value) const;
    bool ParseValue(const char* pText, double* pValue, int32_t* pUnit) const;
    bool ParseSigned(const char* pText, int64_t* pValue, int32_t* pUnit) const;
    bool ParseUnsigned(const char* pText, uint64_t* pValue, int32_t* pUnit) const;
    static int32_t ParseUnit(const char* pText);
    bool SetTextRaw(const char* pText);

    int32_t GetUnit() const { return m_Unit; }
    const CQV_String& GetUnitText() const { return m_UnitText; }
    double GetLastValue() const { return m_LastValue; }

protected:
    // From one unit to another (the box's unit is not changed).
    double Convert(int32_t from, int32_t to, double value) const;

    CQV_String m_UnitText;
    int32_t m_Unit = 0;
    int64_t m_Width = 0;
    int64_t m_Decimals = 0;
    double m_LastValue = 0.0;
};

class CQV_ControlHotKeyEditBox : public CQV_Control {
public:
    bool Create(CQV_Dialog*, uint64_t id, const QV_RECT&, const char*) override
    {
        return !m_pImpl && OnCreate(id, 0, 0) && SetOwnsImpl();
    }
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    void SetKey(uint32_t keyCode) { m_KeyCode = uint16_t(keyCode); }
    uint16_t GetKey() const { return m_KeyCode; }
    int GetKeyText(char* pBuffer)
    {
        if (pBuffer)
            *pBuffer = 0;
        return 0;
    }

protected:
    char m_KeyName[32] = {};
    uint16_t m_KeyCode = 0;
};
