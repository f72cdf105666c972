#pragma once
// Small controls over one native view with little logic of their own: the
// placeholder that reserves an area, the group box, the link control and the
// two scroll-bar controls that keep values without a view.

#include <cstdint>
#include <string>

#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_ControlPlaceholder : public CQV_Control {};

class CQV_ControlGroupBox : public CQV_Control {
public:
    bool Attach(QV_NATIVE_VIEW view) override;
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    bool SetTitle(const char* pText);
};

class CQV_ControlUrl : public CQV_Control {
public:
    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    // Null keeps the link as it was.
    bool SetUrl(const char* pUrl);
    const char* GetUrl() const { return m_Url.c_str(); }
    // Opens the link with the browser; false without a link or for anything
    // but http and https addresses.
    bool OpenUrl();

private:
    std::string m_Url;
};

class CQV_ControlScrollBar : public CQV_Control {
public:
    bool CreateWithTextId(CQV_Dialog*, uint64_t id, const QV_RECT&, unsigned long) override
    {
        OnCreate(id, 0, 0);
        return m_pImpl != nullptr;
    }
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    void SetPageStep(int64_t step) { m_PageStep = step; }
    void SetLineStep(int64_t step) { m_LineStep = step; }
    void SetThirdStep(int64_t step) { m_ThirdStep = step; }
    int64_t GetPageStep() const { return m_PageStep; }
    int64_t GetLineStep() const { return m_LineStep; }
    bool SetFlag(bool flag)
    {
        bool old = m_bFlag;
        m_bFlag = flag;
        return old;
    }
    void SetPos(int64_t value, bool notify)
    {
        m_Values[0] = value;
        if (notify)
            m_OnChange.Fire(long(value));
    }
    int64_t GetPos() const { return 0; }
    void SetRange(int64_t minimum, int64_t maximum)
    {
        m_Values[1] = minimum;
        m_Values[2] = maximum;
    }

    TQV_Event<long> m_OnChange;

protected:
    int64_t m_Values[3] = {0, 0, 0};
    int64_t m_LineStep = 1;
    int64_t m_PageStep = 10;
    int64_t m_ThirdStep = 1;
    bool m_bFlag = false;
};

class CQV_ControlScrollBar2 : public CQV_ControlScrollBar {};
