#pragma once
// The four text tools: a press places the insertion point on the mat or the cursor in
// a text, a drag selects characters, keys type and edit through the workspace. The
// tools keep no state of their own: the document holds the insertion point, the page
// the edited text and the workspace the current text settings.

#include "app/ui/canvas/CQV_MivoToolUI.h"

class CQV_MivoObject;
class CQV_MivoObjectGroupText;
class CQV_MivoPage;

// Plain (horizontal) text; tool id 2, new texts of kind 0.
class CQV_MivoToolUI_Text : public CQV_MivoToolUI {
public:
    // The mat's drag state while characters are selected by dragging.
    static constexpr int64_t kTextSelectDragState = 12;

    explicit CQV_MivoToolUI_Text(CQV_MivoControlMatUI* mat) : CQV_MivoToolUI(mat) {}
    ~CQV_MivoToolUI_Text() override = default;

    void OnDeactivate() override;
    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnMouseUp(long x, long y, uint64_t flags) override;
    bool OnMouseMove(long x, long y, uint64_t flags) override;
    bool OnDoubleClick(long x, long y, uint64_t flags) override;
    bool OnModifiersChanged(uint64_t flags) override;
    bool OnKeyDown(unsigned short ch, uint64_t flags) override;
    bool OnReturnKey() override;
    bool OnEndDrag() override;
    bool OnForwardDeleteKey() override;
    bool OnDeleteKey() override;
    bool OnLeftArrowKey() override;
    bool OnRightArrowKey() override;
    bool OnUpArrowKey() override;
    bool OnDownArrowKey() override;
    // Nothing raises these on this platform; they answer as the other tools do.
    bool OnRightMouseDown(long, long, uint64_t) override { return false; }
    bool OnClick(long, long, uint64_t) override { return true; }
    bool OnTouchDown(long, long, uint64_t) override { return true; }
    bool OnTouchMove(long, long, uint64_t) override { return true; }
    bool OnTouchUp(long, long, uint64_t) override { return true; }
    bool OnZoomGestureBegin() override;
    // One undo step that removes every text object without characters from the page.
    virtual void FinishTyping();

    // A drag over the edited text: its selection end follows the pointer.
    void DragSelect(long x, long y);

protected:
    // The text kind this tool makes (0 plain, 1 vertical, 2 on a path, 3 arch).
    virtual int TextKind() const { return 0; }
    // The press on a text object, shared by every tool: the text becomes the edited one,
    // the tool of its kind current, and the cursor goes to the pressed point. True when
    // a drag selection starts.
    bool PressOnText(CQV_MivoObjectGroupText* text, double px, double py);
    // The press away from any text: the insertion point moves there.
    void PressOnEmpty(double px, double py);
    // The cursor line at the insertion point, in units: vertical for most tools.
    virtual void InsertionCursorLine(double ix, double iy, double h, double* line) const;
    // The tool for the text's kind becomes current when it is not already.
    void SwitchToKindTool(const CQV_MivoObjectGroupText* text);
    // Draws the edited text (and the path it runs on) with its selection over the tool
    // layer's copy of the other objects, then shows the result.
    void DrawEditedText(CQV_MivoObjectGroupText* text, bool prepareToolLayer);
    // The current text settings become those of the text's selected characters.
    void TakeSelectionProperties(CQV_MivoObjectGroupText* text);
    // The key's character goes (before the cursor when backward) from the selected text.
    bool DeleteCharacter(bool backward);
    // 0 left, 1 right, 2 up, 3 down in the edited text; nothing without one.
    bool MoveCursorInText(int direction);
    // The text being typed into on the current page, or null.
    CQV_MivoObjectGroupText* EditedText() const;
    // A double click: the text under the pointer, by the tool's rules.
    virtual CQV_MivoObjectGroupText* TextForDoubleClick(CQV_MivoObject* hit) const;
};

// Vertical text; tool id 3, new texts of kind 1. Its cursor at the insertion point
// lies across the column.
class CQV_MivoToolUI_TextVert : public CQV_MivoToolUI_Text {
public:
    using CQV_MivoToolUI_Text::CQV_MivoToolUI_Text;
    ~CQV_MivoToolUI_TextVert() override = default;

protected:
    int TextKind() const override { return 1; }
    void InsertionCursorLine(double ix, double iy, double h, double* line) const override;
};

// Text on a path; tool id 4. A press on a single-path object makes it the path of a
// new empty text.
class CQV_MivoToolUI_TextPath : public CQV_MivoToolUI_Text {
public:
    using CQV_MivoToolUI_Text::CQV_MivoToolUI_Text;
    ~CQV_MivoToolUI_TextPath() override = default;

    bool OnMouseDown(long x, long y, uint64_t flags, double dx, double dy) override;
    bool OnDoubleClick(long x, long y, uint64_t flags) override;

protected:
    int TextKind() const override { return 2; }
    CQV_MivoObjectGroupText* TextForDoubleClick(CQV_MivoObject* hit) const override;

private:
    // The object becomes the path of a new empty text at the pressed point, as one undo
    // step.
    void StartTextOnPath(CQV_MivoPage* page, CQV_MivoObject* object, double px, double py);
};

// Text on an arch; tool id 29, new texts of kind 3 with the arch settings of the
// tool's footer section.
class CQV_MivoToolUI_TextArch : public CQV_MivoToolUI_Text {
public:
    using CQV_MivoToolUI_Text::CQV_MivoToolUI_Text;
    ~CQV_MivoToolUI_TextArch() override = default;

protected:
    int TextKind() const override { return 3; }
};
