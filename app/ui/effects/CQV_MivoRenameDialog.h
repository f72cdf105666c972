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

class CQV_MivoRenameDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "CQVNS_MivoRenameWindowController";

    CQV_MivoRenameDialog(unsigned long titleId, unsigned long promptId, const CQV_String& name, int64_t kind,
                         QV_RENAME_CHECK check, void* pContext);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // The name typed, as it was when OK was accepted.
    const CQV_String& GetName() const { return m_Name; }
    // Whether the check accepts the name (0), else the text id it answered.
    unsigned long Check(const CQV_String& name) const;

private:
    unsigned long m_TitleId, m_PromptId;
    CQV_String m_Name;
    int64_t m_Kind;
    QV_RENAME_CHECK m_pCheck;
    void* m_pContext;
    CQV_ControlStaticText m_Prompt;
    CQV_ControlEditBox m_NameBox;
};
