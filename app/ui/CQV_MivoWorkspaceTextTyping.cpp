// Characters on their way into text objects: the workspace's typing, deleting and
// text-settings operations that the text tools and the paste of text call.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoAppearance.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4Text.h"

namespace {

// Undo name of a font change of the selected texts.
constexpr unsigned long kTextFontUndo = 4044;

// Undo titles: typing a character, deleting one.
constexpr unsigned long kTextTypingTitle = 4043;
constexpr unsigned long kTextTypingDeleteTitle = 4032;

// The text kind a tool types: plain, vertical, on a path, arch.
int TextTypingKindForTool(int32_t tool)
{
    switch (tool) {
    case CQV_MivoToolData::TextVert: return CQV_MivoObjectGlyph::kTypeVertical;
    case CQV_MivoToolData::TextPath: return CQV_MivoObjectGlyph::kTypePath;
    case CQV_MivoToolData::TextArch: return CQV_MivoObjectGlyph::kTypeArch;
    default: return CQV_MivoObjectGlyph::kTypeHorizontal;
    }
}

// A program without a chosen font types with the usual sans-serif face.
void TextTypingEnsureFont(CQV_MivoTextProperties& properties, CQV_MivoFontList* fonts)
{
    if (properties.m_Source != CQV_MivoFontRef::kSourceNone)
        return;
    if (fonts)
        if (CQV_MivoFontRef* font = fonts->ResolveSavedName(CQV_String("Arial"))) {
            properties.Font().Assign(*font);
            return;
        }
    properties.SetDefaultFont();
}

} // namespace

CQV_MivoTextProperties& CQV_MivoWorkspaceUI::GetTextProperties()
{
    if (!m_pTextProperties)
        m_pTextProperties = std::make_shared<CQV_MivoTextProperties>();
    return *m_pTextProperties;
}

void CQV_MivoWorkspaceUI::AdoptTextProperties(const CQV_MivoTextProperties& properties)
{
    CQV_MivoTextProperties& current = GetTextProperties();
    const double size = current.m_FontSize;
    current.Assign(properties);
    // A collection of mixed sizes has none of its own.
    if (!(current.m_FontSize > 0))
        current.m_FontSize = size;
    current.ClearGlyphs();
}

void CQV_MivoWorkspaceUI::TakeTextProperties(const CQV_MivoTextProperties& properties)
{
    AdoptTextProperties(properties);
    RefreshProperties(0);
}

void CQV_MivoWorkspaceUI::SetTextDefaults(const CQV_MivoFontRef* pFont)
{
    if (!pFont)
        return;
    CQV_MivoTextProperties& current = GetTextProperties();
    // Only the font part: size, spacing and the rest stay the user's.
    if (pFont != &current)
        static_cast<CQV_MivoFontRef&>(current) = *pFont;
    RefreshProperties(0);
}

bool CQV_MivoWorkspaceUI::GetSelectedText(CQV_String* pText)
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoObject* selected = page ? page->GetSelectedText() : nullptr;
    if (!selected || !selected->IsText() || !pText)
        return false;
    auto* text = static_cast<CQV_MivoObjectGroupText*>(selected);
    std::string out;
    for (int64_t i = 0; i < text->GetGlyphCount(); ++i) {
        const unsigned code = text->GetGlyph(i) ? text->GetGlyph(i)->m_Character : 0;
        out += code <= 32 || code > 125 ? '_' : char(code);
    }
    *pText = CQV_String(out.c_str());
    return true;
}

namespace {

// The display names of a font list, to tell whether applying a font changed it.
std::vector<std::string> TypingFontListNames(CQV_MivoFontList* fonts, int list)
{
    std::vector<std::string> names;
    if (fonts)
        for (const CQV_MivoFontRef* f : fonts->GetList(list))
            names.emplace_back(f && f->m_Name.GetString() ? f->m_Name.GetString() : "");
    return names;
}

CQV_MivoPropertiesSectionUI4Text* TypingTextSection(CQV_MivoPropertiesUI4& properties)
{
    return dynamic_cast<CQV_MivoPropertiesSectionUI4Text*>(properties.GetSection(QV_PROPERTIES_TEXT));
}

} // namespace

void CQV_MivoWorkspaceUI::AddFontToList3(const CQV_MivoFontRef* pFont)
{
    CQV_MivoFontList* fonts = GetFontList();
    const long index = fonts ? fonts->AddRecentFont(pFont) : -1;
    if (index < 0)
        return;
    if (CQV_MivoPropertiesSectionUI4Text* text = TypingTextSection(m_Properties))
        text->OnFontList3Changed(index, true);
}

void CQV_MivoWorkspaceUI::ApplyFontToSelection(const CQV_MivoFontRef* pFont, int64_t index, int64_t flags)
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoData* document = GetCurrentData();
    if (!pFont)
        return;
    // The font may be an entry of the document's list, which the edit rebuilds.
    const CQV_MivoFontRef font(*pFont);
    // The document's fonts change as the selected text takes the font.
    const std::vector<std::string> documentFonts = TypingFontListNames(GetFontList(), CQV_MivoFontList::kListDocument);
    if (page && document && page->m_Selection.GetCount() > 0 && page->m_Selection.IsAllText()) {
        CQV_UndoAction_Mivo* action = nullptr;
        if (flags & 8) {
            Mivo_ResetModifyCount();
            action = NewUndoAction(kTextFontUndo, 0);
            if (action)
                action->Begin(CQV_UndoAction_Mivo::kModeItems);
        }
        const bool whole = document->m_ToolData.m_nTool < 2;
        if (page->m_Selection.SetFont(font, nullptr, GetFontList(), whole, action) > 0) {
            page->m_Selection.UpdateEffects();
            EndTextTypingStep(action);
            UpdateMatView(0);
        } else {
            delete action;
        }
    }
    GetTextProperties().SetFont(font);
    // A font the user picked is a recently used one.
    if (flags & 8)
        AddFontToList3(&font);
    if (TypingFontListNames(GetFontList(), CQV_MivoFontList::kListDocument) != documentFonts)
        if (CQV_MivoPropertiesSectionUI4Text* text = TypingTextSection(m_Properties))
            text->OnFontList2Changed(index, true);
    if (flags & (1 | 4 | 0x10))
        RefreshProperties(0);
}

void CQV_MivoWorkspaceUI::SetTextSize(double size)
{
    GetTextProperties().SetFontSize(size);
    RefreshProperties(0);
}

void CQV_MivoWorkspaceUI::EndTextTypingStep(CQV_UndoAction_Mivo* action)
{
    if (!action)
        return;
    // Some edits record their items without counting a change.
    if (Mivo_GetModifyCount(false) > 0 || action->GetItemCount() > 0) {
        action->Commit();
        action->End(CQV_UndoAction_Mivo::kModeItems);
        AddUndoAction(action, 0);
    } else {
        delete action;
    }
}

bool CQV_MivoWorkspaceUI::TypeTextCharacter(unsigned short character, int32_t tool)
{
    InsertGlyph(character, tool);
    if (CQV_MivoPage* page = GetCurrentPage())
        OnSelectionChanged(&page->m_Selection, false);
    return true;
}

bool CQV_MivoWorkspaceUI::AddTypedGlyph(unsigned short character, int32_t tool, CQV_UndoAction_Mivo* action)
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoData* document = GetCurrentData();
    if (!page || !document)
        return false;
    CQV_MivoTextProperties& settings = GetTextProperties();
    CQV_MivoControlMatUI* mat = GetMatControl();
    auto* text = static_cast<CQV_MivoObjectGroupText*>(page->GetSelectedText());

    if (!text) {
        // A new text starts at the insertion point: not above the top of the mat, and
        // where the user can see it.
        double x = 0, y = 0;
        document->GetTextInsertPoint(&x, &y);
        const double whole = std::trunc(settings.m_FontSize);
        if (y < whole)
            y += whole;
        if (mat && !mat->IsPointVisible(x, y))
            mat->GetPlacementPoint(&x, &y);
        document->SetTextInsertPoint(x, y);
    }

    TextTypingEnsureFont(settings, GetFontList());
    QV_TEXT_LAYOUT layout;
    layout.character = character;
    layout.font = &settings.Font();
    layout.fontSize = settings.m_FontSize;
    layout.glyphType = text ? text->m_TextKind : TextTypingKindForTool(tool);
    layout.fontWidth = settings.m_FontWidth;
    layout.tracking = settings.m_Tracking;
    layout.verticalOffset = settings.m_VerticalOffset;
    layout.rotate = settings.m_Rotate;
    layout.skew = settings.m_Skew;
    layout.independentSkew = settings.m_IndependentSkew;
    layout.fixScaleMode = settings.m_FixScaleMode;
    auto* glyph = new CQV_MivoObjectGlyph();
    // A character the font lacks, or a font that does not open, is dropped quietly.
    if (!glyph->BuildOutline(layout)) {
        delete glyph;
        return false;
    }
    // Each character takes the current fill and stroke, so earlier ones keep theirs.
    CQV_MivoAppearance::ApplyTo(Mivo_GetCurrentAppearance(), glyph);
    if (CQV_MivoFontList* fonts = GetFontList())
        fonts->AddDocumentFont(&glyph->Font());

    bool added = false;
    if (!text && layout.glyphType == CQV_MivoObjectGlyph::kTypeArch && page->m_pRoot) {
        // The page makes plain and vertical texts only; an arch text starts here with
        // the arch tool's settings.
        auto* arch = new CQV_MivoObjectGroupTextArch(g_MivoArchType, g_MivoArchRadius);
        double x = 0, y = 0;
        document->GetTextInsertPoint(&x, &y);
        arch->SetPageRecursive(page);
        arch->SetLayerColor(page->NextLayerColor());
        page->m_pRoot->AddChild(arch);
        arch->SetPosition(x, y);
        page->ClearSelection();
        page->m_Selection.Add(arch, false, false);
        if (action)
            action->AddItem(new CQV_UndoActionItem_Mivo_AddLayer(arch));
        glyph->SetPageRecursive(page);
        added = arch->AddGlyph(glyph, action);
        if (added) {
            arch->UpdateName();
            arch->ApplyPendingFontSize(glyph);
        }
        text = arch;
    } else {
        added = page->AddObject(glyph, 1, action) != 0;
    }
    if (!added) {
        if (!glyph->m_pParent)
            delete glyph;
        return false;
    }
    Mivo_AddModifyCount(1);
    if (!text) {
        // A new text: it takes the current fill and stroke.
        text = static_cast<CQV_MivoObjectGroupText*>(page->GetSelectedText());
        if (text) {
            CQV_MivoAppearance::ApplyTo(Mivo_GetCurrentAppearance(), text);
            // The new text is the one being typed into: the cursor keys move in it.
            text->SetEditing(true);
        }
    }
    if (mat) {
        mat->BeginTextTyping();
        mat->UpdateTextCursor();
    }
    return true;
}

bool CQV_MivoWorkspaceUI::InsertTextGlyph(unsigned short character, int32_t tool)
{
    if (!GetCurrentPage())
        return false;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kTextTypingTitle, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    const bool added = AddTypedGlyph(character, tool, action);
    if (CQV_MivoPage* page = GetCurrentPage())
        page->m_Selection.UpdateEffects();
    EndTextTypingStep(action);
    UpdateMatView(0);
    RefreshLayersPanel(false);
    return added;
}

bool CQV_MivoWorkspaceUI::DeleteTextCharacterAtCursor(bool backward)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!GetCurrentData() || !page)
        return false;
    Mivo_ResetModifyCount();
    CQV_UndoAction_Mivo* action = NewUndoAction(kTextTypingDeleteTitle, 0);
    if (action)
        action->Begin(CQV_UndoAction_Mivo::kModeItems);
    page->DeleteTextGlyph(backward, action);
    EndTextTypingStep(action);
    RefreshLayersPanel(false);
    return true;
}
