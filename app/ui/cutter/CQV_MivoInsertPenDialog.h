#pragma once
// The prompt to put in the pen of the next colour: the pen's colour as a swatch, its
// name and the name of its pen set. It ends with OK ('ok  '), Cancel ('not!') or
// Skip ('bSkp').

#include <cstdint>

#include "toolkit/core/CQV_Color.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoPen;

class CQV_MivoInsertPenDialog : public CQV_Dialog {
public:
    static constexpr const char* kController = "CQVNS_MivoInsertPenWindowController";

    // Copies the pen's colour and names; a null pen leaves them empty (black swatch).
    explicit CQV_MivoInsertPenDialog(const CQV_MivoPen* pPen);

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    // False keeps the window open; the reason has been shown.
    virtual bool SaveControls() { return true; }

    const CQV_Color& GetColor() const { return m_Color; }
    const CQV_String& GetPenName() const { return m_PenName; }
    const CQV_String& GetSetName() const { return m_SetName; }

    CQV_ControlStaticText m_textColorName;  // 'sCol'
    CQV_ControlStaticText m_textSetName;    // 'sSet'
    CQV_ControlImage m_imageColor;          // 'uCol'
    CQV_Color m_Color{uint32_t(0)};
    CQV_String m_PenName;
    CQV_String m_SetName;
};
