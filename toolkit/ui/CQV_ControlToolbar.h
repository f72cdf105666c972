#pragma once
// The main window logic's row of tool buttons, kept as records: each holds a radio
// button with an id, an image index and two flags, beside a list of the images the
// buttons refer to. It makes no native view, and its radio buttons keep no state,
// so showing, enabling and checking through it changes nothing on screen.

#include <cstdint>
#include <vector>

#include "toolkit/ui/CQV_ControlButton.h"

class CQV_AppInstance;

class CQV_ControlToolbar : public CQV_Control {
public:
    struct BUTTON {
        int32_t m_nImage = -1;
        uint32_t m_nId = 0;
        uint8_t m_Flag1 = 0;
        uint8_t m_Flag2 = 0;
        uint32_t m_Word = 0;
        CQV_ControlRadioButton m_Button;
    };
    struct IMAGE {
        void* m_pData = nullptr;  // not owned
        int64_t m_Word = 0;
    };

    CQV_ControlToolbar() = default;
    ~CQV_ControlToolbar() override;

    // Clears the owner parameter and both words.
    bool SetAppInstance(CQV_AppInstance* pInstance);
    bool AddImage(void* pData, int64_t word);
    // An image index of 0 or more gives the button that image's data.
    bool AddButton(int64_t reserved, uint32_t id, int32_t image, uint8_t flag1, uint8_t flag2);
    BUTTON* FindButton(uint32_t id) const;
    void ShowButton(uint32_t id, bool show);
    void EnableButton(uint32_t id, bool enable);
    void CheckButton(uint32_t id, bool check);
    bool IsButtonChecked(uint32_t id) const;
    int SetButtonText(uint32_t, const char*) { return 0; }
    // Null without images; otherwise the image at the index clamped to the list.
    void* GetImage(int64_t index) const;
    long GetButtonCount() const { return long(m_Buttons.size()); }

private:
    std::vector<BUTTON*> m_Buttons;
    std::vector<IMAGE*> m_Images;
    int64_t m_Words[2] = {0, 0};
};
