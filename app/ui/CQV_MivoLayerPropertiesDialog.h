#pragma once
// The layer properties window: one object, or (object null) the page's selection.
// Until its view exists it only knows the workspace and the object.

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoObject;

class CQV_MivoLayerPropertiesDialog : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoLayerPropertiesDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoObject* pObject)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_pObject(pObject)
    {
    }
    CQV_MivoObject* m_pObject;
};
