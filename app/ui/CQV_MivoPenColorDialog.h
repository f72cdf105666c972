#pragma once
// The pen-colour window. The least the workspace needs: constructed with the
// workspace, the pen sets, the selection's common pen and the appearance
// section's colour state.

#include <cstdint>

#include "app/ui/CQV_MivoWorkspaceWindow.h"

class CQV_MivoPen;
class CQV_MivoPenSetList;
class CQV_MivoWorkspaceUI;

class CQV_MivoPenColorDialog : public CQV_MivoWorkspaceWindow {
public:
    CQV_MivoPenColorDialog(CQV_MivoWorkspaceUI* pWorkspace, CQV_MivoPenSetList* pPenSets, CQV_MivoPen* pPen,
                           int64_t* pColourState)
        : CQV_MivoWorkspaceWindow(pWorkspace), m_pPenSets(pPenSets), m_pPen(pPen), m_pColourState(pColourState)
    {
    }
    CQV_MivoPenSetList* m_pPenSets;
    CQV_MivoPen* m_pPen;
    int64_t* m_pColourState;
};
