#pragma once
// The hints section: a short help page about the current tool or task, shown
// from the pages installed beside the program, in the user's language where a
// page exists in it and in English otherwise.

#include <cstdint>
#include <map>
#include <memory>

#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlAnchorList.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_WebBrowserControl.h"

// The page file of a hint key: key + "_" + code + ".html" for a language code
// of two capitals A to Z other than "EN", else key + ".html". Any other code
// counts as none, so nothing else reaches the path.
CQV_String Mivo_MakeHintPageName(const char* pKey, const char* pLanguageCode);

class CQV_MivoPropertiesSectionUI4Hints : public CQV_MivoPropertiesSectionUI4 {
public:
    // The pages the workspace asks for.
    enum : int64_t { kHintIndex = 0, kHintImport = 10, kHintCount = 12 };

    explicit CQV_MivoPropertiesSectionUI4Hints(CQV_MivoPropertiesUI4* pOwner);
    ~CQV_MivoPropertiesSectionUI4Hints() override;

    bool OnInitDialog() override;
    bool AttachSectionControls() override;
    bool InitSectionControls() override;
    int OnCommand(uint64_t code, int64_t* pParam) override;
    int OnSize(int64_t width, int64_t height) override;

    // Shows the page of the id; false for an id without a page.
    virtual bool ShowHint(int64_t id);
    // Both tables from the page keys and the language code of the moment.
    void FillPageTables();
    // Shows the named page of the hints folder; false when the file is missing.
    bool ShowPageFile(const CQV_String& name);

    int64_t GetCurrentHint() const { return m_nCurrentHint; }
    const CQV_Path& GetHintsFolder() const { return m_HintsFolder; }
    // The page file shown last (empty before the first).
    const CQV_String& GetShownPage() const { return m_ShownPage; }

    std::map<int64_t, std::unique_ptr<CQV_String>> m_LocalPages;
    std::map<int64_t, std::unique_ptr<CQV_String>> m_EnglishPages;
    CQV_ControlButton m_buttonHome, m_buttonBack, m_buttonForward;
    CQV_WebBrowserControl m_HtmlHelp;
    CQV_Path m_HintsFolder;
    QV_RECT m_InitialRect;
    CQV_ControlAnchorList m_Anchors;
    int64_t m_nCurrentHint = 0;
    CQV_String m_ShownPage;
};
