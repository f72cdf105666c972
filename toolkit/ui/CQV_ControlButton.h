#pragma once
// Push buttons, toggle buttons, bevel buttons, check boxes and radio buttons.
// Clicks reach the dialog's OnCommand through the layout's wiring; these
// classes set and read titles, images and states.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_Icon;
class CQVNS_ControlButton_Impl;
class CQVNS_ControlCheckBox_Impl;

class CQV_ControlButton : public CQV_Control {
public:
    explicit CQV_ControlButton(int64_t value = 0) : m_ConstructionValue(value) {}
    ~CQV_ControlButton() override;

    bool Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle) override;
    bool CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId) override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    int GetKindCode() const override { return 17; }

    virtual bool SetImage(const char* pImageName, uint64_t flags);
    virtual bool SetExtraTextId(unsigned long, bool) { return true; }

    bool SetText(const char* pText);
    bool SetTextId(unsigned long textId);
    void GetText(CQV_String* pText) const;

protected:
    CQVNS_ControlButton_Impl* ButtonImpl() const;

    CQV_Icon* m_pIcon = nullptr;
    uint64_t m_IconRef = 0;
    uint64_t m_Word1 = 0;
    int64_t m_Word2 = 0;
    int64_t m_ConstructionValue = 0;
    CQV_String m_Text;
};

// A button that stays in or out; its state lives in the native button.
class CQV_ControlButtonSticky : public CQV_Control {
public:
    explicit CQV_ControlButtonSticky(int64_t value = 0) : m_ConstructionValue(value) {}

    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override;
    bool CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId) override;
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    int GetKindCode() const override { return 17; }

    void SetCheck(bool check);
    bool GetCheck();
    void Toggle();
    bool QueryState();
    bool SetText(const char*) { return true; }
    bool SetTextId(unsigned long) { return true; }
    // The picture of a bundle resource; a name without one keeps the title.
    bool SetImage(const char* pImageName, uint64_t flags);

protected:
    CQVNS_ControlButton_Impl* ButtonImpl() const;
    int64_t m_Words[3] = {0, 0, 0};
    int64_t m_ConstructionValue = 0;
};

// A button drawn from an icon; it has no native behaviour of its own.
class CQV_ControlBevelButton : public CQV_Control {
public:
    ~CQV_ControlBevelButton() override;
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override;
    int GetKindCode() const override { return 17; }
    virtual bool SetImage(const char* pImageName, uint64_t flags);

protected:
    CQV_Icon* m_pIcon = nullptr;
    int64_t m_Words[2] = {0, 0};
    uint64_t m_Word = 0;
};

class CQV_ControlCheckBox : public CQV_Control {
public:
    bool Create(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, const char* pTitle) override;
    bool CreateWithTextId(CQV_Dialog* pParent, uint64_t id, const QV_RECT& rect, unsigned long textId) override;
    bool Attach(QV_NATIVE_VIEW view) override;

    void SetCheck(bool check);
    bool GetCheck();
    void Toggle();
    // 0 off, 1 on, 2 mixed.
    void SetCheck3(int state);
    int GetCheck3();
    bool SetTextId(unsigned long textId);
    bool SetText(const char*) { return true; }

protected:
    CQVNS_ControlCheckBox_Impl* CheckImpl() const;
    int32_t m_Word = 0;
};

// Kept for the toolbar's protocol; never bound to a native view.
class CQV_ControlRadioButton : public CQV_Control {
public:
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override;
    bool SetCheck(bool) { return true; }
    int GetCheck() { return 0; }
    bool SetImage(const char*, uint64_t) { return true; }

protected:
    int64_t m_Word = 0;
    void* m_pImage = nullptr;
};
