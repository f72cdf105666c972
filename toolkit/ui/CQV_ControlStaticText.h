#pragma once
// Display controls: labels, clickable links, the multi-line text view and
// three shells that keep the control protocol without content.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQVNS_ControlStaticText_Impl;

class CQV_ControlStaticText : public CQV_Control {
public:
    CQV_ControlStaticText() = default;

    bool Create() override { return true; }
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    bool CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId) override;
    bool Attach(QV_NATIVE_VIEW view) override;
    int ApplyText(uint64_t, const char*, bool) override { return 0; }

    virtual bool SetText(const char* pText, bool notify);
    bool SetTextString(const CQV_String& text, bool notify);
    bool SetTextId(unsigned long textId);
    bool Clear();
    bool SetTextFormat(bool notify, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
    bool SetInt(int64_t value);
    bool SetDouble(int64_t width, int64_t decimals, bool notify, double value);
    int Update() { return 0; }

protected:
    // Makes the bridge of this class (the link makes its own).
    virtual CQVNS_ControlStaticText_Impl* NewImpl();
    CQVNS_ControlStaticText_Impl* TextImpl() const;

    CQV_String m_Text;
};

// A label that opens its address when clicked, or tells its listeners when it has none.
class CQV_ControlStaticLink : public CQV_ControlStaticText {
public:
    CQV_ControlStaticLink() = default;
    ~CQV_ControlStaticLink() override;

    bool Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle) override;
    bool CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    bool SetUrl(const char* pUrl);
    bool SetUrlId(unsigned long textId);
    const char* GetUrl() const { return m_Url.c_str(); }
    // The link shows its layout's title; this changes nothing.
    bool SetText(const char*, bool) override { return true; }
    void SetHover(bool hover);
    void OnClick();

    TQV_Event<CQV_ControlStaticLink*> m_OnClick;

protected:
    CQVNS_ControlStaticText_Impl* NewImpl() override;

    std::string m_Url;
    bool m_bFlag = false;
    void* m_pPointer = nullptr;
    bool m_bHover = false;
};

class CQV_ControlTextViewBox : public CQV_Control {
public:
    ~CQV_ControlTextViewBox() override;
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    void Enable(bool enable) override;
    bool Show(bool show) override;

    bool SetText(const char* pText, bool notify);
    bool Clear();
    bool GetText(CQV_String* pText);

    CQV_Control* m_pCompanion = nullptr; // owned
};

class CQV_ControlTextBox : public CQV_Control {
public:
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    bool Show(bool) override { return true; }
    bool SetText(const char*, bool) { return true; }
    bool SetTextId(unsigned long, bool) { return true; }
};

class CQV_ControlPicture : public CQV_Control {
public:
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    int64_t m_Value = 0;
};

class CQV_ControlListBox : public CQV_Control {};

// Addresses a link control may open: the rule every launcher shares
// (QV_IsLaunchableUrl: web addresses and plain mail addresses).
bool QV_IsWebAddress(const char* pUrl);
// Opens such an address with the user's program for it; false for anything else.
bool QV_OpenWebAddress(const char* pUrl);
