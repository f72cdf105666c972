#pragma once
// The start-up splash screen and the about box: the product picture with the
// version text drawn onto it, composed off screen.

#include <cstdint>
#include <string>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "toolkit/ui/CQV_XAppWindows.h"

struct CQV_XAppSplashScreenSettings {
    int64_t nMajorVersion = 0;
    int64_t nMinorVersion = 0;
    int64_t nTextX = 10;
    int64_t nTextYOffset = 20;
    int64_t nReserved1 = 0;
    int64_t nReserved2 = 0;
    // Vertical centre of a 40-pixel band across the picture.
    int64_t nMessageBandCenter = 0;
    std::string strImageName;
};

struct CQV_XAppAboutBoxSettings {
    int64_t nImageResourceId = 0;
    int64_t nMajorVersion = 0;
    int64_t nMinorVersion = 0;
    int64_t nTextX = 10;
    int64_t nTextYOffset = 60;
    CQV_String strTitle;
    std::string strImageName;
};

// "Version <major>.<minor with three digits>".
std::string Mivo_FormatVersionText(int64_t major, int64_t minor);

class CQV_XAppSplashScreen : public CQV_Dialog {
public:
    explicit CQV_XAppSplashScreen(const CQV_XAppSplashScreenSettings& settings);
    ~CQV_XAppSplashScreen() override;

    // Composes the picture; false when there is none to show.
    bool OnInitDialog() override;
    bool OnClose() override { return false; }
    // Hands the composed picture to the window.
    int OnPaint(int64_t) override;
    void SetMessageId(unsigned long id);
    void SetMessage(const char* pText);

    const CQV_GfxContext& GetContext() const { return m_Context; }
    const CQV_Rect<int64_t>& GetMessageBand() const { return m_MessageBand; }
    const std::string& GetMessage() const { return m_Message; }

private:
    CQV_XAppSplashScreenSettings m_Settings;
    CQV_GfxContext m_Context;
    CQV_Rect<int64_t> m_MessageBand;
    std::string m_Message;
};

// The splash screen that exists now, or null.
CQV_XAppSplashScreen* Mivo_GetSplashScreen();

class CQV_XAppAboutBox : public CQV_Dialog, public CQV_XAppWindowClient {
public:
    // The width the picture is fitted to; 0 = the width of the window's content area
    // (the picture's own without a window).
    CQV_XAppAboutBox(const CQV_XAppAboutBoxSettings& settings, long nContentWidth = 0);

    bool OnInitDialog() override;
    // Closing and a click both end the run with 'ok  '.
    bool OnClose() override;
    bool OnMouseDown(int64_t x, int64_t y) override;
    int OnPaint(int64_t) override;
    const CQV_GfxContext& GetContext() const { return m_Context; }

private:
    CQV_XAppAboutBoxSettings m_Settings;
    long m_nContentWidth;
    CQV_GfxContext m_Context;
};
