#include "app/ui/properties/CQV_MivoControlLayers.h"

#include <cstdlib>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoToolData.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"

namespace {

// A press that moves no more than this in both directions is a click.
constexpr int64_t kLayersDragSlop = 5;

} // namespace

int64_t CQV_MivoControlLayers::HitRow(int64_t y)
{
    if (y < m_nTop)
        return -1;
    const int64_t row = m_nFirstVisibleRow + (y - m_nTop) / m_nRowHeight;
    return row < GetRowCount() ? row : -1;
}

void CQV_MivoControlLayers::NotifySelection()
{
    if (CQV_MivoPage* page = GetCurrentPage())
        m_pHost->NotifySelectionChanged(&page->m_Selection, true);
    m_pHost->RedrawMat(0);
}

void CQV_MivoControlLayers::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    m_bJustSelected = false;
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    InvalidateRows();
    const int64_t row = HitRow(y);
    CQV_MivoObject* object = GetRowObject(row);
    if (!object) {
        // Below the last row: nothing selected, and the side bar keeps its page.
        page->m_Selection.Clear();
        m_pPressed = nullptr;
        ClearOverlay();
        m_pHost->RedrawMat(0);
        m_pHost->NotifySelectionChanged(&page->m_Selection, false);
        return;
    }
    if (x >= 4 && x <= 20) {
        object->SetVisible(!object->IsVisible());
        if (!object->IsVisible())
            page->m_Selection.Clear();
        ClearOverlay();
        m_pHost->RedrawMat(0);
        return;
    }
    if (x > 20 && x <= 36) {
        object->SetLocked(!object->IsLocked());
        if (object->IsLocked())
            page->m_Selection.Clear();
        ClearOverlay();
        m_pHost->RedrawMat(0);
        return;
    }
    if (x >= 44 && x <= 52) {
        if (object->IsFolder())
            return;
        CQV_Color colour = object->m_LayerColor;
        if (m_pHost->PickLayerColour(object->m_LayerColor, &colour)) {
            CQV_MivoObject* layer = object->GetLayer();
            (layer ? layer : object)->SetLayerColor(colour);
            ClearOverlay();
            m_pHost->RedrawMat(0);
        }
        return;
    }
    if (x < m_nFirstColumn) {
        ClearOverlay();
        return;
    }
    if (!page->m_Selection.Contains(object)) {
        if (!CQV_MivoToolData::IsShiftKeyDown())
            page->m_Selection.Clear();
        page->m_Selection.Add(object, false, true);
        NotifySelection();
        m_bJustSelected = true;
    }
    const int64_t c = m_nFirstColumn + m_nIndent * object->GetDepth();
    if (object->IsContainer() && x > c + 34 && x < c + 50) {
        object->m_Expanded = !object->m_Expanded;
        InvalidateRows();
        CountRowsFrom(0, true);
        if (m_pRowsChanged)
            m_pRowsChanged(m_pRowsChangedContext);
        ClearOverlay();
        return;
    }
    ClearOverlay();
    m_pPressed = object;
    m_nState = kTrackPressed;
    m_nPressX = x;
    m_nPressY = y;
    m_Drop = QV_LAYER_DROP_SLOT{};
    m_Drop.depth = -1;
}

void CQV_MivoControlLayers::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_nState == kTrackPressed) {
        if (std::llabs(x - m_nPressX) <= kLayersDragSlop && std::llabs(y - m_nPressY) <= kLayersDragSlop)
            return;
        m_nState = kTrackDragging;
    }
    if (m_nState != kTrackDragging)
        return;
    m_Drop = FindDropSlot(x, y, m_nFirstVisibleRow);
    SetOverlay(1);
}

void CQV_MivoControlLayers::OnMouseUp(int64_t, int64_t, uint64_t)
{
    CQV_MivoPage* page = GetCurrentPage();
    if (!page) {
        m_nState = kTrackIdle;
        return;
    }
    if (m_nState == kTrackPressed && m_pPressed && page->m_Selection.Contains(m_pPressed)) {
        if (CQV_MivoToolData::IsShiftKeyDown()) {
            if (!m_bJustSelected)
                page->m_Selection.Remove(m_pPressed);
        } else {
            page->m_Selection.Clear();
            page->m_Selection.Add(m_pPressed, false, true);
        }
        NotifySelection();
    } else if (m_nState == kTrackDragging) {
        ApplyDrop(m_Drop.index, m_Drop.depth);
    }
    m_nState = kTrackIdle;
}

void CQV_MivoControlLayers::OnDoubleClick(int64_t x, int64_t y, uint64_t)
{
    if (x < m_nFirstColumn || x > m_nClientWidth)
        return;
    CQV_MivoObject* object = GetRowObject(HitRow(y));
    // The thumbnail answers nothing; the icon and the name open the properties.
    if (object && x > 102 + m_nIndent * object->GetDepth())
        m_pHost->ShowLayerProperties(object);
}
