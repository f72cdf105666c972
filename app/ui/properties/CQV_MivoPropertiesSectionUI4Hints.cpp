/*
 * Maps hint ids to HTML files in the hints folder and shows them in a browser control. Setup
 * attaches the controls, finds the folder, builds a table of localized names and one of English
 * names, and opens the index page. ShowHint looks an id up in both tables and leaves the file
 * check and the navigation to ShowPageFile.
 */
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Hints.h"

#include <string>

#include "app/bridges/CQV_MivoPropSideBarViews.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/core/QV_Resources.h"

namespace {

// The position is the hint id, so the order must follow the header's constants: "index" at 0 and
// "import" at 10.
const char* const kHintKeys[CQV_MivoPropertiesSectionUI4Hints::kHintCount] = {
    "index",   "select_objects", "edit_shapes",       "drawing", "add_text", "zoom_in",
    "zoom_out", "hand_tool",     "transform_objects", "weld",    "import",   "trace_image",
};

// The code comes from the installer's file and the preferences: only two
// capitals name a language.
bool IsLanguageCode(const char* pCode)
{
    // Each test stops at the terminator of a shorter string, so the third character is read only
    // when two letters precede it.
    return pCode && pCode[0] >= 'A' && pCode[0] <= 'Z' && pCode[1] >= 'A' && pCode[1] <= 'Z' && pCode[2] == 0;
}

} // namespace

// "weld" with "DE" gives "weld_DE.html"; with "EN", "de" or null it gives "weld.html".
CQV_String Mivo_MakeHintPageName(const char* pKey, const char* pLanguageCode)
{
    std::string name = pKey ? pKey : "";
    if (IsLanguageCode(pLanguageCode) && std::string(pLanguageCode) != "EN")
        name += std::string("_") + pLanguageCode;
    name += ".html";
    return CQV_String(name.c_str());
}

CQV_MivoPropertiesSectionUI4Hints::CQV_MivoPropertiesSectionUI4Hints(CQV_MivoPropertiesUI4* pOwner)
    : CQV_MivoPropertiesSectionUI4(pOwner, "CQVNS_MivoPropHintsViewController", 100, 7)
{
}

CQV_MivoPropertiesSectionUI4Hints::~CQV_MivoPropertiesSectionUI4Hints() = default;

bool CQV_MivoPropertiesSectionUI4Hints::OnInitDialog()
{
    // Taken before any resize, as OnSize measures growth from this size.
    GetClientRect(&m_InitialRect);
    AttachSectionControls();
    m_Anchors.AddControl(&m_HtmlHelp, 0, 0, 1, 1);
    InitSectionControls();
    return true;
}

bool CQV_MivoPropertiesSectionUI4Hints::AttachSectionControls()
{
    TakeHeightFromView();
    AttachControl(QV_FourCC("bHom"), &m_buttonHome);
    AttachControl(QV_FourCC("bBak"), &m_buttonBack);
    AttachControl(QV_FourCC("bFor"), &m_buttonForward);
    AttachControl(QV_FourCC("uHlp"), &m_HtmlHelp);
    return true;
}

bool CQV_MivoPropertiesSectionUI4Hints::InitSectionControls()
{
    m_buttonHome.SetImage("browser_home.icns", 0);
    m_buttonBack.SetImage("browser_back.icns", 0);
    m_buttonForward.SetImage("browser_forward.icns", 0);
    CQV_Path outer;
    // If the folder is not found the path stays empty, and ShowPageFile then shows nothing.
    if (QV_GetApplicationFolderPath(&outer, "Hints"))
        m_HintsFolder.SetPathInFolder(outer, "Hints");
    FillPageTables();
    m_nCurrentHint = 0;
    ShowHint(kHintIndex);
    return true;
}

// Clears both tables first, so it can run again after a language change; the page on show stays
// until the next ShowHint.
void CQV_MivoPropertiesSectionUI4Hints::FillPageTables()
{
    CQV_String code;
    if (CQV_MivoPropertiesHost* host = GetHost())
        host->GetLanguageCode(&code);
    m_LocalPages.clear();
    m_EnglishPages.clear();
    for (int64_t id = 0; id < kHintCount; ++id) {
        m_LocalPages[id] = std::make_unique<CQV_String>(Mivo_MakeHintPageName(kHintKeys[id], code.GetString()));
        m_EnglishPages[id] = std::make_unique<CQV_String>(Mivo_MakeHintPageName(kHintKeys[id], nullptr));
    }
}

bool CQV_MivoPropertiesSectionUI4Hints::ShowPageFile(const CQV_String& name)
{
    if (m_HintsFolder.GetPathString().empty() || name.GetLength() == 0)
        return false;
    CQV_Path page;
    page.SetPathInFolder(m_HintsFolder, name.GetString());
    if (!page.FileExists())
        return false;
    m_HtmlHelp.NavigateFile(page);
    // Recorded only once the file was found, so a missing page leaves the previous name.
    m_ShownPage = name;
    return true;
}

// True means the id is known, not that a page was found: the id becomes current even if both files
// are missing.
bool CQV_MivoPropertiesSectionUI4Hints::ShowHint(int64_t id)
{
    const auto local = m_LocalPages.find(id);
    if (local == m_LocalPages.end())
        return false;
    m_nCurrentHint = id;
    if (!ShowPageFile(*local->second)) {
        const auto english = m_EnglishPages.find(id);
        if (english != m_EnglishPages.end())
            ShowPageFile(*english->second);
    }
    return true;
}

int CQV_MivoPropertiesSectionUI4Hints::OnCommand(uint64_t code, int64_t*)
{
    if (code == QV_FourCC("bBak")) {
        m_HtmlHelp.GoBack();
        return 1;
    }
    if (code == QV_FourCC("bFor")) {
        m_HtmlHelp.GoForward();
        return 1;
    }
    if (code == QV_FourCC("bHom")) {
        ShowHint(kHintIndex);
        return 1;
    }
    return 0;
}

int CQV_MivoPropertiesSectionUI4Hints::OnSize(int64_t width, int64_t height)
{
    // The anchors take the change since the start, not the new size: a width going from 200 to 260
    // passes 60.
    m_Anchors.OnSize(width - m_InitialRect.Width(), height - m_InitialRect.Height());
    return 0;
}
