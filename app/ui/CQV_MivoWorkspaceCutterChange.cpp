// What follows a change of the current cutter: its stored data, the open document's
// mat and mode, the cutter item of the cutter menu and the mat on screen.

#include <string>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"

void CQV_MivoWorkspaceUI::ApplyCutterChange(int64_t arg)
{
    (void)arg;  // the cutter's data file has no variants to choose from
    CQV_MivoCutter* cutter = Mivo_GetActiveCutter();
    CQV_MivoData* document = GetCurrentData();
    // A new cutter has other margins: the cut area follows even without one.
    if (document)
        document->ClampMatSize();
    std::string title;
    if (cutter) {
        // A missing or unreadable data file keeps the built-in settings.
        cutter->LoadPrefsFile();
        if (document)
            document->SetMatTypeCode(cutter->GetMatBrandCode());
        CQV_String label(1233ul), name;
        cutter->GetDisplayName(name);
        title = std::string(label.GetString() ? label.GetString() : "") + (name.GetString() ? name.GetString() : "");
    } else {
        if (document)
            document->SetMatTypeCode(0);
        CQV_String label(1037ul);
        title = label.GetString() ? label.GetString() : "";
    }
    if (CQV_Menu* menu = GetCutterMenu())
        menu->SetItemText(title.c_str(), QV_FourCC("mCut"), false);
    UpdateMatView(1);
    UpdateDocumentSection();
    NotifyCutterChanged();
}
