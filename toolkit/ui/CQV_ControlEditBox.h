#pragma once
// The one-line text field of every dialog: a character filter applied while the
// user types, integer and decimal views of the text, and optional stepper
// arrows that step the value within a range.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_ControlEditBox;
class CQV_ControlLittleArrows;
class CQVNS_ControlEditBox_Impl;

// Character filter kinds.
enum : int32_t {
    QV_EDIT_FILTER_ANY = 0,
    QV_EDIT_FILTER_LETTERS = 2,
    QV_EDIT_FILTER_SIGNED_INTEGER = 3, // digits and "-"
    QV_EDIT_FILTER_DIGITS = 4,
    QV_EDIT_FILTER_SIGNED_DECIMAL = 5, // digits, "-" and "."
    QV_EDIT_FILTER_DECIMAL = 6,        // digits and "."
    QV_EDIT_FILTER_IDENTIFIER = 7,     // letters, digits and "_"
};

typedef void (*QV_EditBoxCallback)(CQV_ControlEditBox* pBox, void* pContext);

// The printf format that shows a value with that width and number of decimals.
void QV_BuildNumberFormat(char* pBuffer, size_t size, int64_t width, int64_t decimals);

class CQV_ControlEditBox : public CQV_Control {
public:
    CQV_ControlEditBox();
    ~CQV_ControlEditBox() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam) override;
    void Enable(bool enable) override;
    bool Show(bool show) override;
    int ApplyText(uint64_t, const char*, bool) override { return 0; }
    int GetKindCode() const override { return 20; }

    virtual bool ReformatValue(bool notify);
    virtual void SetUnits(int64_t unit, bool convert);
    virtual void SetCharFilter(int32_t kind);
    virtual bool SetText(const char* pText, bool notify);
    virtual void SetInt(int64_t value, bool notify);
    virtual void SetDouble(int64_t width, int64_t decimals, bool notify, double value);
    virtual int64_t GetInt();
    virtual double GetDouble();
    virtual bool GetIntChecked(int64_t* pValue);
    virtual bool GetDoubleChecked(double* pValue);
    virtual bool IsCharAllowed(char16_t unit) const;

    void SetRange(double min, double max, double step);
    bool AttachArrows(int a, int b, double min, double max, double step);
    void SetNotifyDialog(CQV_Dialog* pDialog, int64_t code);
    void SetEndEditHandler(QV_EditBoxCallback function, void* pContext);
    bool HasEndEditHandler() const { return m_pEndEdit != nullptr; }
    // The field's editing ended (Return, or the focus left it): calls the handler
    // that SetEndEditHandler or SetNotifyDialog installed.
    virtual void OnEndEditing();
    void SetCallback(QV_EditBoxCallback function, void* pContext);
    void SetUserFlag(bool flag) { m_bUserFlag = flag; }
    void SetStepDecimals(int64_t decimals) { m_StepDecimals = decimals; }
    bool SetTextString(const CQV_String& text, bool notify);
    bool SetTextId(unsigned long textId, bool notify);
    bool SetTextFormat(bool notify, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
    bool AppendText(const char* pText, bool notify);
    // Copies the text, cut to fit and terminated; answers the whole text's length.
    size_t GetText(char* pBuffer, size_t size);
    size_t GetTextString(CQV_String* pText);
    std::string GetTextStdString();
    bool StoreText(QV_StringRef text);
    bool CreateField(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pText);
    bool AttachImpl(CQVNS_ControlEditBox_Impl* pImpl);
    // One click of the arrows: +1 up, -1 down, 0 only notifies.
    void StepBy(int direction);
    bool SetState(bool) { return true; }
    int SetPlaceholder(const char*) { return 0; }
    int SelectAll() { return 0; }

    int32_t GetCharFilter() const { return m_CharFilter; }
    CQV_ControlLittleArrows* GetArrows() const { return m_pArrows; }
    CQV_Dialog* GetNotifyDialog() const { return m_pNotifyDialog; }
    const CQV_String& GetStoredText() const { return m_Text; }
    // Replaces the kept text without touching the native field.
    void SetStoredText(const char* pText) { m_Text.SetStringOrEmpty(pText); }
    void GetDecimalRange(double* pMin, double* pMax, double* pStep) const;
    void GetIntegerRange(int64_t* pMin, int64_t* pMax, int64_t* pStep) const;

    int64_t m_NotifyCode = 0;
    CQV_Dialog* m_pNotifyDialog = nullptr;
    TQV_Event<CQV_ControlEditBox*> m_OnChange;

protected:
    CQVNS_ControlEditBox_Impl* EditImpl() const;

    QV_EditBoxCallback m_pCallback = nullptr;
    void* m_pCallbackContext = nullptr;
    QV_EditBoxCallback m_pEndEdit = nullptr;
    void* m_pEndEditContext = nullptr;
    int32_t m_CharFilter = 0;
    bool m_bUserFlag = false;
    CQV_ControlLittleArrows* m_pArrows = nullptr;
    double m_DecimalStep = 1.0;
    double m_DecimalMin = 0.0;
    double m_DecimalMax = 100.0;
    int64_t m_IntStep = 1;
    int64_t m_IntMin = 0;
    int64_t m_IntMax = 100;
    int64_t m_StepDecimals = 2;
    CQV_String m_Text;
};

// The stepper arrows beside an edit box; the range in force is the box's.
class CQV_ControlLittleArrows : public CQV_Control {
public:
    explicit CQV_ControlLittleArrows(CQV_ControlEditBox* pEditBox = nullptr) : m_pEditBox(pEditBox) {}
    ~CQV_ControlLittleArrows() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    // Places a native stepper to the right of the box.
    bool CreateStepper();
    void SetStep(double step) { m_Step = step; }
    void SetLimits(double min, double max)
    {
        m_Min = min;
        m_Max = max;
    }

    CQV_ControlEditBox* m_pEditBox = nullptr;
    double m_Step = 0.0;
    double m_Min = 0.0;
    double m_Max = 0.0;
};
