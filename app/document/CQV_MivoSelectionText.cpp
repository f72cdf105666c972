// The selection's operations on its texts: every text of the selection (and the text
// of every text-on-path pair) is recorded for undo and then changed by the text code.

#include <memory>

#include "app/document/CQV_MivoFontList.h"
#include "app/document/CQV_MivoFontRef.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoTextProperties.h"
#include "app/document/CQV_UndoManager_Mivo.h"

namespace {

CQV_MivoObjectGroupText* AsText(CQV_MivoObject* o) { return o ? dynamic_cast<CQV_MivoObjectGroupText*>(o) : nullptr; }

CQV_MivoObjectGroupText* PairText(const CQV_MivoObject* o)
{
    CQV_MivoObject* text = nullptr;
    return o && o->GetTextOnPathPair(&text, nullptr) ? AsText(text) : nullptr;
}

void Collect(CQV_MivoObject* o, int kinds, std::vector<CQV_MivoObjectGroupText*>& out)
{
    if (!o)
        return;
    if (CQV_MivoObjectGroupText* pair = PairText(o)) {
        if (kinds & 4)
            out.push_back(pair);
        return;
    }
    if (CQV_MivoObjectGroupText* text = o->IsText() ? AsText(o) : nullptr) {
        const int kind = text->m_TextKind;
        if ((kind == 0 && (kinds & 1)) || (kind == 1 && (kinds & 2)) || (kind == 3 && (kinds & 8)))
            out.push_back(text);
        return;  // a text's glyphs are never texts of their own
    }
    for (CQV_MivoObject* c : o->m_Children)
        Collect(c, kinds, out);
}

}  // namespace

std::vector<CQV_MivoObjectGroupText*> CQV_MivoSelection::EntryTexts(bool withPairs) const
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    for (CQV_MivoObject* o : m_Objects) {
        if (CQV_MivoObjectGroupText* text = o && o->IsText() ? AsText(o) : nullptr)
            texts.push_back(text);
        else if (CQV_MivoObjectGroupText* pair = withPairs ? PairText(o) : nullptr)
            texts.push_back(pair);
    }
    return texts;
}

CQV_MivoObjectGroupText* CQV_MivoSelection::FirstPairText() const
{
    for (CQV_MivoObject* o : m_Objects)
        if (CQV_MivoObjectGroupText* pair = PairText(o))
            return pair;
    return nullptr;
}

std::vector<CQV_MivoObjectGroupTextArch*> CQV_MivoSelection::ArchTexts() const
{
    std::vector<CQV_MivoObjectGroupTextArch*> arches;
    for (CQV_MivoObjectGroupText* t : EntryTexts(false))
        if (auto* arch = dynamic_cast<CQV_MivoObjectGroupTextArch*>(t))
            arches.push_back(arch);
    return arches;
}

template <typename Fn>
bool CQV_MivoSelection::ForEachText(CQV_UndoAction_Mivo* undo, bool withPairs, Fn&& fn)
{
    for (CQV_MivoObjectGroupText* text : EntryTexts(withPairs)) {
        if (undo)
            undo->AddItem(new CQV_UndoActionItem_Mivo_EditText(text));
        fn(text);
    }
    return true;
}

// Records and changes every arch text; stops at the first that refuses.
template <typename Fn>
bool CQV_MivoSelection::ForEachArch(CQV_UndoAction_Mivo* undo, Fn&& fn)
{
    for (CQV_MivoObjectGroupTextArch* arch : ArchTexts()) {
        if (undo)
            undo->AddItem(new CQV_UndoActionItem_Mivo_EditTextArchProperties(arch));
        if (!fn(arch))
            return false;
    }
    return true;
}

int64_t CQV_MivoSelection::CollectTexts(std::vector<CQV_MivoObjectGroupText*>& out, int kinds) const
{
    out.clear();
    for (CQV_MivoObject* o : m_Objects)
        Collect(o, kinds, out);
    return static_cast<int64_t>(out.size());
}

void CQV_MivoSelection::EndTextEditing()
{
    for (CQV_MivoObjectGroupText* text : EntryTexts(true))
        text->SetEditing(false);
}

void CQV_MivoSelection::CollectTextProperties(CQV_MivoTextProperties& props, bool bAllGlyphs)
{
    props.Reset();
    if (!bAllGlyphs) {
        const std::vector<CQV_MivoObjectGroupText*> texts = EntryTexts(true);
        if (!m_Objects.empty() && !texts.empty() && (m_Objects.front() == texts.front() ||
                                                     PairText(m_Objects.front()) == texts.front()))
            texts.front()->CollectRangeGlyphs(props);
        return;
    }
    props.ClearGlyphs();  // Reset keeps the glyphs of the previous collection
    for (CQV_MivoObjectGroupText* text : EntryTexts(true))
        for (int64_t i = 0; i < text->GetGlyphCount(); ++i)
            if (CQV_MivoObjectGlyph* g = text->GetGlyph(i))
                props.AddGlyph(g);
    props.Collect();
}

bool CQV_MivoSelection::SetFontSize(bool all, CQV_UndoAction_Mivo* undo, double size)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) { t->SetFontSize(0, all, size); });
}

bool CQV_MivoSelection::SetFontWidth(bool all, CQV_UndoAction_Mivo* undo, double value)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) { t->SetFontWidth(0, all, value); });
}

bool CQV_MivoSelection::SetTracking(bool all, CQV_UndoAction_Mivo* undo, double value)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) { t->SetTracking(all, value); });
}

bool CQV_MivoSelection::SetVerticalOffset(bool all, CQV_UndoAction_Mivo* undo, double value)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) { t->SetVerticalOffset(all, value); });
}

bool CQV_MivoSelection::SetGlyphRotate(bool all, CQV_UndoAction_Mivo* undo, double angle)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) { t->SetGlyphRotate(all, angle); });
}

bool CQV_MivoSelection::SetGlyphSkew(bool all, CQV_UndoAction_Mivo* undo, double angle)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) { t->SetGlyphSkew(all, angle); });
}

bool CQV_MivoSelection::SetGlyphRotateType(int32_t type, bool all, CQV_UndoAction_Mivo* undo)
{
    return ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) {
        int64_t from = 0, to = t->GetGlyphCount();
        if (!all)
            t->GetSelectionRange(&from, &to);
        for (int64_t i = from; i < to; ++i)
            if (CQV_MivoObjectGlyph* g = t->GetGlyph(i))
                g->SetRotateType(type);
        t->Invalidate();
    });
}

bool CQV_MivoSelection::SetSizeMode(int mode, bool all, CQV_UndoAction_Mivo* undo)
{
    for (CQV_MivoObject* o : m_Objects) {
        CQV_MivoObjectGroupText* text = o && o->IsText() ? AsText(o) : nullptr;
        if (text && mode != 0)
            text->SetFixScaleMode(0, all);
        if (!text)
            text = PairText(o);
        if (!text)
            continue;
        if (undo)
            undo->AddItem(new CQV_UndoActionItem_Mivo_EditText(text));
        text->SetFixScaleMode(mode, all);
    }
    return true;
}

bool CQV_MivoSelection::SetLineSpacing(CQV_UndoAction_Mivo* undo, double spacing)
{
    return ForEachText(undo, false, [&](CQV_MivoObjectGroupText* t) { t->SetLineSpacing(spacing); });
}

int64_t CQV_MivoSelection::SetFont(const CQV_MivoFontRef& font, CQV_MivoLibraryContext* context,
                                   CQV_MivoFontList* fonts, bool all, CQV_UndoAction_Mivo* undo)
{
    CQV_MivoFontRef copy(font);
    int64_t changed = 0;
    // The document's font list counts glyph uses: release the text's fonts before the
    // change and count them again after it.
    ForEachText(undo, true, [&](CQV_MivoObjectGroupText* t) {
        if (fonts)
            fonts->ReleaseTextFonts(t);
        if (t->SetFont(&copy, context, all))
            ++changed;
        if (fonts)
            fonts->AddTextFonts(t);
    });
    return changed;
}

int CQV_MivoSelection::GetCommonJustification() const
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    if (CollectTexts(texts, 1) == 0)
        return 1;
    int first = 0;
    if (texts.front()->GetJustification(first) == 2)
        return 2;
    for (size_t i = 1; i < texts.size(); ++i) {
        int j = 0;
        if (texts[i]->GetJustification(j) == 2 || j != first)
            return 2;
    }
    return 0;
}

bool CQV_MivoSelection::SetJustification(int justification)
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    CollectTexts(texts, 1);
    for (CQV_MivoObjectGroupText* t : texts)
        t->SetJustification(justification);
    return true;
}

int CQV_MivoSelection::GetCommonFullJustify(QV_TEXT_JUSTIFICATION& out) const
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    if (CollectTexts(texts, 1) == 0)
        return 1;
    out = *texts.front()->GetFullJustifySettings();
    for (size_t i = 1; i < texts.size(); ++i)
        if (texts[i]->GetFullJustifySettings()->IsDifferent(out))
            return 2;
    return 0;
}

bool CQV_MivoSelection::SetFullJustify(const QV_TEXT_JUSTIFICATION& settings)
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    CollectTexts(texts, 1);
    for (CQV_MivoObjectGroupText* t : texts)
        t->SetFullJustifySettings(settings);
    return true;
}

bool CQV_MivoSelection::GetTextFullJustifyOptions(QV_TEXT_JUSTIFICATION& out) const
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    if (CollectTexts(texts, 1) == 0)
        return false;
    out = *texts.front()->GetFullJustifyOptions();
    return true;
}

bool CQV_MivoSelection::SetTextFullJustifyOptions(const QV_TEXT_JUSTIFICATION& options)
{
    std::vector<CQV_MivoObjectGroupText*> texts;
    CollectTexts(texts, 1);
    for (CQV_MivoObjectGroupText* t : texts)
        t->SetFullJustifyOptions(options);
    return !texts.empty();
}

double CQV_MivoSelection::GetTextPathStart() const
{
    const CQV_MivoObjectGroupText* text = FirstPairText();
    return text ? text->GetPathStart() : 0.0;
}

bool CQV_MivoSelection::SetTextPathStart(CQV_UndoAction_Mivo* undo, double value)
{
    CQV_MivoObjectGroupText* text = FirstPairText();
    if (!text)
        return false;
    if (undo)
        undo->AddItem(new CQV_UndoActionItem_Mivo_EditText(text));
    return text->SetPathStart(value);
}

int32_t CQV_MivoSelection::GetArchType() const
{
    const std::vector<CQV_MivoObjectGroupTextArch*> arches = ArchTexts();
    return arches.empty() ? 0 : arches.front()->GetArchType();
}

bool CQV_MivoSelection::SetArchType(int32_t type, CQV_UndoAction_Mivo* undo)
{
    return ForEachArch(undo, [&](CQV_MivoObjectGroupTextArch* arch) {
        arch->SetArchType(type, true);
        return true;
    });
}

int64_t CQV_MivoSelection::GetArchAngle() const
{
    const std::vector<CQV_MivoObjectGroupTextArch*> arches = ArchTexts();
    return arches.empty() ? 0 : arches.front()->GetAngle();
}

bool CQV_MivoSelection::SetArchAngle(int64_t angle, CQV_UndoAction_Mivo* undo)
{
    return ForEachArch(undo, [&](CQV_MivoObjectGroupTextArch* arch) { return arch->SetAngle(angle, true); });
}

double CQV_MivoSelection::GetArchRadius() const
{
    const std::vector<CQV_MivoObjectGroupTextArch*> arches = ArchTexts();
    return arches.empty() ? g_MivoArchRadius : arches.front()->GetRadius();
}

bool CQV_MivoSelection::SetArchRadius(CQV_UndoAction_Mivo* undo, double radius)
{
    return ForEachArch(undo, [&](CQV_MivoObjectGroupTextArch* arch) { return arch->SetRadius(radius, true); });
}
