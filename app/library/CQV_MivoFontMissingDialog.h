#pragma once
// The window that asks for an installed font in place of one a project names but
// this system lacks: it names the font and lists the installed ones, the nearest
// name after the missing one chosen; Replace ends with 'ok  ' and that font's name,
// Cancel leaves the font as it is.

#include "app/document/CQV_MivoFontPreviewList.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFontList;
class CQV_MivoWorkspaceHost;

class CQV_MivoFontMissingDialog : public CQV_Dialog {
public:
    // The fonts offered are those of the font list given, or of the current one.
    CQV_MivoFontMissingDialog(CQV_MivoWorkspaceHost* pWorkspace, const CQV_String& name,
                              CQV_MivoFontList* pFonts = nullptr);

    bool OnInitDialog() override;
    bool AttachControls() override;
    bool InitControls() override;
    // Fills the list with the names of that font list, the first one chosen.
    virtual void FillFontList(int list);
    bool LoadData();
    // False when no font is chosen; otherwise its name is the replacement.
    bool SaveData();
    int OnCommand(uint64_t command, int64_t* pResult) override;

    CQV_ControlStaticText m_staticName; // 'sFnt'
    CQV_ControlDropList m_comboFonts;   // 'mFnt'
    CQV_ControlButton m_buttonReplace;  // 'bRep'
    CQV_MivoWorkspaceHost* m_pWorkspace;
    CQV_String m_Name;
    // Empty until the user chose a font.
    CQV_String m_Replacement;
    CQV_MivoFontPreviewList m_Previews;

private:
    CQV_MivoFontList* Fonts() const;
    CQV_MivoFontList* m_pFonts;
};
