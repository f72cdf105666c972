#pragma once
// The edit box for lengths: a number followed by its unit ("12.50 mm"). Typed
// values in any known unit are converted to the box's unit, and the shown value
// converts when the box's unit changes. Also the hot-key box, which only
// records a key code.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/QV_MeasureUnit.h"

// The measure boxes' unit codes as callers pass them to SetUnits.
inline constexpr int32_t QV_UNIT_NONE = int32_t(QV_MeasureUnit::None);
inline constexpr int32_t QV_UNIT_INCH = int32_t(QV_MeasureUnit::Inch);
inline constexpr int32_t QV_UNIT_MM = int32_t(QV_MeasureUnit::Mm);
inline constexpr int32_t QV_UNIT_CM = int32_t(QV_MeasureUnit::Cm);
inline constexpr int32_t QV_UNIT_POINT = int32_t(QV_MeasureUnit::Point);
inline constexpr int32_t QV_UNIT_PERCENT = int32_t(QV_MeasureUnit::Percent);
inline constexpr int32_t QV_UNIT_METRE = int32_t(QV_MeasureUnit::Metre);
inline constexpr int32_t QV_UNIT_FOOT = int32_t(QV_MeasureUnit::Foot);

class CQV_ControlEditBoxMeasure : public CQV_ControlEditBox {
public:
    CQV_ControlEditBoxMeasure();

    bool ReformatValue(bool notify) override;
    void SetUnits(int64_t unit, bool convert) override;
    void SetUnits(QV_MeasureUnit unit, bool convert) { SetUnits(int64_t(unit), convert); }
    void SetCharFilter(int32_t kind) override { CQV_ControlEditBox::SetCharFilter(kind); }
    bool SetText(const char* pText, bool notify) override;
    void SetInt(int64_t value, bool notify) override;
    void SetDouble(int64_t width, int64_t decimals, bool notify, double value) override;
    bool GetDoubleChecked(double* pValue) override;
    // Text that is no measure is refused in words (a tip under the field) and the field
    // shows what it showed before; a measure goes to the handler.
    void OnEndEditing() override;
    // The words of the last refusal; empty before any.
    const std::string& GetRefusal() const { return m_Refusal; }
    // Any character may be typed: units are letters and signs.
    bool IsCharAllowed(char16_t) const override { return true; }

    void ShowValue(int64_t width, int64_t decimals, bool notify, double value);
    // The value typed in the unit given, in the box's unit.
    double ConvertToUnit(QV_MeasureUnit unit, double value) const;
    bool ParseValue(const char* pText, double* pValue, QV_MeasureUnit* pUnit) const;
    bool ParseSigned(const char* pText, int64_t* pValue, QV_MeasureUnit* pUnit) const;
    bool ParseUnsigned(const char* pText, uint64_t* pValue, QV_MeasureUnit* pUnit) const;
    static QV_MeasureUnit ParseUnit(const char* pText);
    bool SetTextRaw(const char* pText);

    QV_MeasureUnit GetUnit() const { return m_Unit; }
    const CQV_String& GetUnitText() const { return m_UnitText; }
    double GetLastValue() const { return m_LastValue; }

protected:
    // From one unit to another (the box's unit is not changed).
    double Convert(QV_MeasureUnit from, QV_MeasureUnit to, double value) const;

    CQV_String m_UnitText;
    QV_MeasureUnit m_Unit = QV_MeasureUnit::None;
    int64_t m_Width = 0;
    int64_t m_Decimals = 0;
    double m_LastValue = 0.0;
    std::string m_LastGoodText;  // what the field showed before the user typed
    bool m_bRefusing = false;
    std::string m_Refusal;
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
