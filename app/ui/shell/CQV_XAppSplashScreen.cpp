/*
 * Composes a product picture with the version text over it off screen and hands the result to a
 * window, for a splash screen and for an about box. Both dialogs do the work in OnInitDialog: they
 * read the bytes, decode them as PNG, compose, and then call OnPaint themselves to send the
 * context. Each constructor registers the window bridge before it installs its own window. A
 * file-level pointer gives other code the current splash screen.
 */
#include "app/ui/shell/CQV_XAppSplashScreen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/bridges/CQV_MivoXAppWindows.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/ui/CQV_MessageBoxOptions.h"

namespace {

CQV_XAppSplashScreen* g_pSplashScreen = nullptr;

// The bytes of a picture shipped with the application; empty when it is missing.
std::vector<uint8_t> ReadPictureResource(const std::string& name)
{
    CQV_Path path;
    if (name.empty() || !QV_GetBundleResourceURLPath(&path, name.c_str()))
        return {};
    std::ifstream in(path.GetPathString(), std::ios::binary);
    // A file that cannot be opened yields no characters, so the result is empty and the caller
    // goes on to its fallback.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The named picture, else the resource store's 'GfXX' picture of that id.
std::vector<uint8_t> ReadPictureOrFallback(const std::string& name, long fallbackId)
{
    std::vector<uint8_t> bytes = ReadPictureResource(name);
    if (!bytes.empty())
        return bytes;
    void* handle = nullptr;
    if (QV_GetResource("GfXX", fallbackId, &handle) > 0 && handle) {
        auto* data = static_cast<QV_RESOURCE_DATA*>(handle);
        const unsigned char* begin = QV_GetResourceData(data);
        // The bytes are copied while the handle is still held, so the result does not depend on
        // the resource after the release below.
        bytes.assign(begin, begin + data->m_nSize);
    }
    QV_ReleaseResource(handle);
    return bytes;
}

// The version and the two copyright lines, the first baseline `offset` below the top edge.
void DrawVersionLines(CQV_GfxContext& gc, long height, int64_t major, int64_t minor, int64_t x, int64_t offset)
{
    CQV_FontDesc font;
    font.SetSize(10);
    gc.SetFont(font);
    gc.SetColor(0xFF000000u);
    // The context's origin is its bottom-left corner.
    const long baseline = height - static_cast<long>(offset);
    // Heights count upwards, so each further line subtracts: with a height of 200 and an offset of
    // 20 the baselines are 180, 166 and 152.
    gc.DrawText(Mivo_FormatVersionText(major, minor).c_str(), static_cast<long>(x), baseline);
    gc.DrawText(CQV_String(10054UL), static_cast<long>(x), baseline - 14);
    gc.DrawText(CQV_String(10055UL), static_cast<long>(x), baseline - 28);
}

// The picture at the origin of a context of its size, with the version lines over it.
bool ComposePicture(CQV_GfxContext& gc, const CQV_Image& picture, int64_t major, int64_t minor, int64_t x, int64_t offset)
{
    const long height = static_cast<long>(picture.GetHeight());
    if (!gc.Create(static_cast<long>(picture.GetWidth()), height, 32))
        return false;
    picture.DrawToGfxContext(gc, 0, 0, false);
    DrawVersionLines(gc, height, major, minor, x, offset);
    return true;
}

} // namespace

std::string Mivo_FormatVersionText(int64_t major, int64_t minor)
{
    char text[64];
    // A minor version of 5 is padded to 005, while 1234 is kept whole. Two 64-bit numbers of at
    // most 20 characters each fit the buffer with the fixed text.
    std::snprintf(text, sizeof text, "Version %lld.%03lld", static_cast<long long>(major), static_cast<long long>(minor));
    return text;
}

CQV_XAppSplashScreen::CQV_XAppSplashScreen(const CQV_XAppSplashScreenSettings& settings) : m_Settings(settings)
{
    QV_RegisterMivoXAppWindows();
    QV_InstallSplashScreenWindow(this);
    g_pSplashScreen = this;
}

CQV_XAppSplashScreen::~CQV_XAppSplashScreen()
{
    // If a second splash screen was constructed meanwhile, destroying the first leaves the pointer
    // on the second.
    if (g_pSplashScreen == this)
        g_pSplashScreen = nullptr;
}

CQV_XAppSplashScreen* Mivo_GetSplashScreen()
{
    return g_pSplashScreen;
}

bool CQV_XAppSplashScreen::OnInitDialog()
{
    const int64_t centre = m_Settings.nMessageBandCenter;
    // A centre of 100 gives the rows 80 to 120. The width of 300 is provisional until the picture
    // is decoded.
    m_MessageBand = CQV_Rect<int64_t>(0, centre - 20, 300, centre + 20);
    const std::vector<uint8_t> bytes = ReadPictureOrFallback(m_Settings.strImageName, 130);
    if (bytes.empty()) {
        // The context still gets a size here, although the result reports that there is no
        // picture.
        m_Context.Create(300, 200, 32);
        return false;
    }
    CQV_ImagePng picture;
    if (!picture.LoadFromMemory(bytes.data(), bytes.size(), 32))
        return false;
    m_MessageBand.right = static_cast<int64_t>(picture.GetWidth());
    // The band is cut to the picture: a centre of 10 gives -10 to 30, which becomes 0 to 30.
    m_MessageBand.top = std::max<int64_t>(m_MessageBand.top, 0);
    m_MessageBand.bottom = std::min<int64_t>(m_MessageBand.bottom, static_cast<int64_t>(picture.GetHeight()));
    if (!ComposePicture(m_Context, picture, m_Settings.nMajorVersion, m_Settings.nMinorVersion, m_Settings.nTextX,
                        m_Settings.nTextYOffset))
        return false;
    OnPaint(0);
    return true;
}

int CQV_XAppSplashScreen::OnPaint(int64_t)
{
    QV_SendBgImage(this, m_Context);
    return 0;
}

void CQV_XAppSplashScreen::SetMessageId(unsigned long id)
{
    SetMessage(CQV_String(id).GetString());
}

void CQV_XAppSplashScreen::SetMessage(const char* pText)
{
    // Null counts as the empty text. The window is sent the stored copy, so GetMessage returns the
    // same string.
    m_Message = pText ? pText : "";
    QV_SendMessage(this, m_Message.c_str());
}

CQV_XAppAboutBox::CQV_XAppAboutBox(const CQV_XAppAboutBoxSettings& settings, long nContentWidth)
    : m_Settings(settings), m_nContentWidth(nContentWidth)
{
    QV_RegisterMivoXAppWindows();
    QV_InstallAboutBoxWindow(this);
}

bool CQV_XAppAboutBox::OnClose()
{
    EndDialog(static_cast<int64_t>(QV_RESULT_OK));
    return true;
}

bool CQV_XAppAboutBox::OnMouseDown(int64_t, int64_t)
{
    EndDialog(static_cast<int64_t>(QV_RESULT_OK));
    return true;
}

int CQV_XAppAboutBox::OnPaint(int64_t)
{
    QV_SendBgImage(this, m_Context);
    return 0;
}

bool CQV_XAppAboutBox::OnInitDialog()
{
    if (m_Settings.strTitle.GetLength() > 0)
        SetWindowText(m_Settings.strTitle.GetString());
    // Sent before the picture is read, so the text goes out even when this method later returns
    // false.
    QV_SendMessage(this, Mivo_FormatVersionText(m_Settings.nMajorVersion, m_Settings.nMinorVersion).c_str());
    const std::vector<uint8_t> bytes =
        ReadPictureOrFallback(m_Settings.strImageName, static_cast<long>(m_Settings.nImageResourceId));
    CQV_ImagePng picture;
    if (bytes.empty() || !picture.LoadFromMemory(bytes.data(), bytes.size(), 32))
        return false;
    long width = m_nContentWidth;
    // Zero or less asks for the window's own width: a client area from 20 to 420 gives 400.
    if (width <= 0) {
        QV_RECT client;
        GetClientRect(&client);
        width = static_cast<long>(client.right - client.left);
    }
    // The picture is resized before composing, so the version lines are drawn at their own size
    // and not scaled with it.
    if (width > 0 && static_cast<unsigned long>(width) != picture.GetWidth())
        picture.ResizeToWidth(static_cast<unsigned long>(width), true);
    if (!ComposePicture(m_Context, picture, m_Settings.nMajorVersion, m_Settings.nMinorVersion, m_Settings.nTextX,
                        m_Settings.nTextYOffset))
        return false;
    OnPaint(0);
    return true;
}
