#pragma once
// The right pane of a library page. The thumbnail grid and list come with their own
// pane; until then the pane keeps the folder the page shows and says in words that
// the grid is not there yet.

#include <cstdint>

#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFileEntry;
class CQV_MivoMyLibraryViewUI;

// The note of a pane or page that is not there yet: attached by its tag 'tNot' and
// given its text.
void QV_AttachLibraryNote(CQV_Dialog* pOwner, CQV_ControlStaticText* pNote, unsigned long textId);
// The note fills the area less the margin on every side.
void QV_PlaceLibraryNote(CQV_ControlStaticText* pNote, int64_t width, int64_t height, int64_t margin);

class CQV_MivoMyLibraryThumbView : public CQV_Dialog {
public:
    explicit CQV_MivoMyLibraryThumbView(CQV_MivoMyLibraryViewUI* pOwner) : m_pOwner(pOwner) {}

    bool OnInitDialog() override;
    int OnSize(int64_t width, int64_t height) override;
    // Shows the folder's entries; null empties the pane.
    virtual void SetFolder(CQV_MivoFileEntry* pFolder) { m_pFolder = pFolder; }
    virtual CQV_MivoFileEntry* GetFolder() const { return m_pFolder; }
    // Empties the pane (the page unloads).
    virtual void Clear() { m_pFolder = nullptr; }

protected:
    CQV_MivoMyLibraryViewUI* m_pOwner;
    CQV_MivoFileEntry* m_pFolder = nullptr;  // not owned
    CQV_ControlStaticText m_Note;
};
