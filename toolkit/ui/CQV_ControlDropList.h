#pragma once
// The pop-up list of option choices and the editable list (combo box). A pick
// reaches the dialog's OnCommand with the list's tag; the list itself has no event.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_Control.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_Menu.h"

class CQVNS_ControlDropList_Impl;
class CQVNS_ControlComboBox_Impl;

class CQV_ControlDropList : public CQV_Control {
public:
    CQV_ControlDropList() = default;
    ~CQV_ControlDropList() override;

    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    int ApplyText(uint64_t, const char*, bool) override { return 0; }

    // Counts are those after the change; -1 without a bridge.
    int64_t AddString(const char* pTitle, bool customDraw = false);
    int64_t AddStringId(unsigned long textId, bool customDraw = false);
    int64_t AddImageItem(void* pImage, const char* pTitle);
    int64_t AddSeparator();
    int64_t DeleteString(int64_t index);
    bool SelectLast();
    int64_t ResetContent();
    int64_t GetCount();
    bool SetCurSel(int64_t index);
    int64_t GetCurSel(CQV_String* pTitle = nullptr);
    void SetDrawHandler(QV_MenuDrawHandler handler, void* pContext);
    CQVNS_Menu_Impl* GetMenuImpl() const { return m_Menu.GetImpl(); }
    void UpdateList() {}
    int64_t Refresh() { return -1; }

    CQV_Menu m_Menu;

protected:
    CQVNS_ControlDropList_Impl* ListImpl() const;
};

class CQV_ControlComboBox : public CQV_Control {
public:
    CQV_ControlComboBox() = default;
    ~CQV_ControlComboBox() override;

    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    bool Attach(QV_NATIVE_VIEW view) override;
    int ApplyText(uint64_t, const char*, bool) override { return 0; }
    bool DestroyWindow() override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }

    int64_t AddString(const char* pText);
    int64_t AddStringId(unsigned long textId);
    int64_t AddSeparator();
    int64_t DeleteString(int64_t index);
    bool ResetContent();
    int64_t GetCount();
    bool SetCurSel(int64_t index);
    int64_t GetCurSel();
    bool SetText(const char* pText, bool notify);
    bool ClearText(bool notify);
    bool SetTextFormat(bool notify, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
    bool SetInt(int64_t value);
    bool SetDouble(int64_t width, int64_t decimals, bool notify, double value);
    // Copies the text, cut to fit and terminated; answers the whole text's length.
    size_t GetText(char* pBuffer, size_t size);
    bool GetIntChecked(int64_t* pValue);
    bool GetDoubleChecked(double* pValue);
    // The embedded edit box's text operations: it has no view of its own.
    size_t GetTextString(CQV_String* pText);
    bool StoreText(QV_StringRef text) { return m_EditBox.StoreText(text); }
    bool InitEditPart(uint64_t id);
    void SetCharFilter(int32_t kind) { m_CharFilter = kind; }
    bool IsCharAllowed(char16_t unit) const;
    // Installs the end-of-editing callback that tells the notify dialog; the
    // dialog hears of the end of editing through its controller instead.
    void SetNotifyDialog();
    void SetCallback(QV_EditBoxCallback function, void* pContext);

    struct AttachedObject {
        virtual ~AttachedObject() = default;
    };
    AttachedObject* GetAttachedObject() const { return m_pAttached; }
    CQV_Dialog* GetNotifyDialog() const { return m_pNotifyDialog; }

    CQV_ControlEditBox m_EditBox;

protected:
    CQVNS_ControlComboBox_Impl* ComboImpl() const;
    std::string CurrentText();

    CQV_Dialog* m_pNotifyDialog = nullptr;
    AttachedObject* m_pAttached = nullptr;
    QV_EditBoxCallback m_pCallback = nullptr;
    void* m_pCallbackContext = nullptr;
    QV_EditBoxCallback m_pEndEdit = nullptr;
    void* m_pEndEditContext = nullptr;
    int32_t m_CharFilter = 0;
};
