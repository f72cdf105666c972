#pragma once
// The name prompt: a title, a prompt and one name field. The caller's check
// decides whether a name may be taken; a refused name is told in a message and
// the prompt stays open for another one. The least the editors that create
// named items need of it.

#include <cstdint>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

// 0 accepts the name; otherwise the text id of the reason shown to the user.
using QV_RENAME_CHECK = unsigned long (*)(const CQV_String& name, int64_t kind, void* pContext);

// The request of the prompt: the check, its context, the title and label texts, the
// name (the current one on entry, the accepted one on exit) and the value the check gets.
struct RENAME_DIALOG_PARAMS {
    QV_RENAME_CHECK validator = nullptr;
    void* context = nullptr;
    uint64_t titleId = 0;
    uint64_t labelId = 0;
    CQV_String name;
    int64_t value = 0;
};

class CQV_MivoRenameDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoRenameWindowController";
    // The longest name taken, in bytes; a longer one is cut at a character's start.
    static constexpr size_t kMaxNameBytes = 511;

    // The request outlives the dialog and carries the accepted name back.
    explicit CQV_MivoRenameDialog(RENAME_DIALOG_PARAMS* pParams);
    CQV_MivoRenameDialog(unsigned long titleId, unsigned long promptId, const CQV_String& name, int64_t kind,
                         QV_RENAME_CHECK check, void* pContext);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The name typed, as it was when OK was accepted.
    const CQV_String& GetName() const { return m_pParams->name; }
    // Whether the check accepts the name (0), else the text id it answered.
    unsigned long Check(const CQV_String& name) const;

private:
    RENAME_DIALOG_PARAMS m_OwnParams;
    RENAME_DIALOG_PARAMS* m_pParams;
    CQV_ControlStaticText m_staticName; // 'sNam'
    CQV_ControlEditBox m_editName;      // 'eNam'
};
