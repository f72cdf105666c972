/*
 * Runs the properties side bar: a strip of section icons stacked in groups, the panel beside it
 * that shows each group's current section, and the split bar next to the mat. Seven entries live
 * in eight lists: list 0 holds the docked groups and lists 1 to 7 hold one floating window's group
 * each, so an entry can have a docked and a floating group at once. Mouse input is hit-tested by
 * height and then selects a section, resizes a group, splits it or merges it with the next. Groups
 * are stacked without gaps, so a change of height has to be followed by ReflowTops. Section views
 * move in and out of group containers through Select, which must take a view out before its group
 * is destroyed.
 */
#include "app/ui/properties/CQV_MivoPropSideBarUI.h"

#include <algorithm>
#include <string>

#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "app/ui/properties/CQV_MivoPropertiesUI4.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Resources.h"

namespace {

constexpr int64_t kHeaderHeight = 22;
constexpr int64_t kGripHeight = 7;

// Takes channels from 0 to 255, where cairo wants 0 to 1: 191 becomes about 0.749.
void SetRgb(cairo_t* cr, int r, int g, int b)
{
    cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

// Uses the current colour and line width. Callers pass a y ending in .5, so that a line of width 1
// fills one row of pixels instead of blurring over two.
void HorizontalLine(cairo_t* cr, double y, double width)
{
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, width, y);
    cairo_stroke(cr);
}

// The index matters for the Document entry alone, which has a second picture. Codes without an
// icon give null, which Load turns into false.
const char* IconName(int32_t code, int index)
{
    switch (code) {
    case kMivoPropEntryDocument:
        return index == 0 ? "prop_doc.png" : "prop_docnotes.png";
    case kMivoPropEntryPosSize:
        return "prop_move.png";
    case kMivoPropEntryAppearance:
        return "prop_appearance.png";
    case kMivoPropEntryStyle:
        return "prop_style.png";
    case kMivoPropEntryText:
        return "prop_text.png";
    case kMivoPropEntryLayers:
        return "prop_layers.png";
    case kMivoPropEntryHints:
        return "prop_help.png";
    default:
        return nullptr;
    }
}

} // namespace

// ---- pictures

CQV_MivoPropPicture::~CQV_MivoPropPicture()
{
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
}

// Replaces the picture only once the new one has loaded, so a missing name or file keeps the old
// one.
bool CQV_MivoPropPicture::Load(const char* pName)
{
    CQV_Path path;
    if (!pName || !QV_GetBundleResourceURLPath(&path, pName))
        return false;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.GetPathString().c_str());
    // Cairo returns a surface object even when reading fails, so the status has to be checked, and
    // the failed surface destroyed like any other.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    if (m_pSurface)
        cairo_surface_destroy(m_pSurface);
    m_pSurface = surface;
    return true;
}

// Stretches the picture sideways and keeps its height: from 32 to 48 wide the scale is 1.5 by 1.
// It works from the current picture and not from the file, so repeated resizes resample an already
// scaled image.
void CQV_MivoPropPicture::ResizeWidth(int64_t width)
{
    if (!m_pSurface || width < 1)
        return;
    const int w = cairo_image_surface_get_width(m_pSurface);
    const int h = cairo_image_surface_get_height(m_pSurface);
    if (w == width || w < 1 || h < 1)
        return;
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), h);
    cairo_t* cr = cairo_create(scaled);
    cairo_scale(cr, double(width) / w, 1.0);
    cairo_set_source_surface(cr, m_pSurface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The old surface goes only after it has been painted into the new one.
    cairo_surface_destroy(m_pSurface);
    m_pSurface = scaled;
}

void CQV_MivoPropPicture::Draw(cairo_t* pContext, double x, double y) const
{
    if (!m_pSurface || !pContext)
        return;
    // Save and restore keep the picture from staying behind as the caller's source.
    cairo_save(pContext);
    cairo_set_source_surface(pContext, m_pSurface, x, y);
    cairo_paint(pContext);
    cairo_restore(pContext);
}

// ---- entries

CQV_MivoPropSideBarUI_Entry::CQV_MivoPropSideBarUI_Entry(int32_t code) : m_Code(code)
{
    // One blank picture from the start, so that index 0 exists before anything is loaded.
    m_Icons.push_back(std::make_unique<CQV_MivoPropPicture>());
}

CQV_MivoPropSideBarUI_Entry::~CQV_MivoPropSideBarUI_Entry()
{
    // A scroll view that no container holds is ours to delete.
    if (m_pScrollView)
        QV_DeletePropView(m_pScrollView);
}

// The text id for the panel header and for the title of the floating window; 0 for codes that have
// no section.
unsigned long CQV_MivoPropSideBarUI_Entry::GetTitleId() const
{
    switch (m_Code) {
    case kMivoPropEntryDocument:
        return 1236;
    case kMivoPropEntryPosSize:
        return 1234;
    case kMivoPropEntryAppearance:
        return 1254;
    case kMivoPropEntryStyle:
        return 1257;
    case kMivoPropEntryText:
        return 1238;
    case kMivoPropEntryLayers:
        return 1255;
    case kMivoPropEntryHints:
        return 1256;
    default:
        return 0;
    }
}

// Adds blank pictures until the index exists. The vector holds pointers, so a picture returned
// earlier stays where it is when the vector grows.
CQV_MivoPropPicture* CQV_MivoPropSideBarUI_Entry::GetIcon(int64_t index)
{
    if (index < 0)
        return nullptr;
    while (int64_t(m_Icons.size()) <= index)
        m_Icons.push_back(std::make_unique<CQV_MivoPropPicture>());
    return m_Icons[size_t(index)].get();
}

// Ignores an index without a picture. The Document entry's index 1 therefore works once OnCreate
// has asked for its second icon.
void CQV_MivoPropSideBarUI_Entry::SetIconIndex(int64_t index)
{
    if (index >= 0 && index < int64_t(m_Icons.size()))
        m_IconIndex = index;
}

void CQV_MivoPropSideBarUI_Entry::SetSection(CQV_MivoPropertiesSectionUI4* pSection)
{
    m_pSection = pSection;
    if (!pSection)
        return;
    // Loaded before the section's view is measured below.
    if (CQV_MivoPropertiesSectionWindow4* window = pSection->GetWindow())
        window->Load();
    // Layers and Hints put their own view straight into a group.
    if (m_Code == kMivoPropEntryLayers || m_Code == kMivoPropEntryHints || m_pScrollView)
        return;
    // The scroll view starts at the size of the section's own view; Layout fits it to a group
    // later.
    int64_t width = 0, height = 0;
    QV_GetDialogViewSize(pSection, &width, &height);
    m_pScrollView = QV_NewPropScrollView(pSection, QV_RECT(0, 0, width, height));
}

// State 1 moves the section to its own window and state 0 docks it again. Without a docked group,
// or when the state is already right, nothing happens.
void CQV_MivoPropSideBarUI_Entry::SetState(int32_t state)
{
    if (state == m_State || !m_pGroup)
        return;
    if (state == 1) {
        // Set before the docked group looks for a replacement, so that FirstDockedEntry passes
        // over this entry. If no other entry is docked, the group is left without a current
        // section.
        m_State = 1;
        m_pGroup->Select(nullptr, kMivoPropSelectWindow);
        m_pGroup->Select(m_pGroup->FirstDockedEntry(), kMivoPropSelectClick | kMivoPropSelectQuiet);
        // The window is named after its section.
        if (CQV_MivoPropertiesSectionWindow4* window = m_pSection ? m_pSection->GetWindow() : nullptr)
            window->SetWindowTextId(GetTitleId());
        if (m_pFloatingGroup) {
            m_pFloatingGroup->Select(this, kMivoPropSelectWindow | kMivoPropSelectQuiet);
            // A floating list has a single group, so there is nothing for its bar to resize.
            m_pFloatingGroup->m_SplitBar.Enable(false);
        }
    } else {
        // The window gives up the view and hides before the docked group takes the view over.
        if (m_pFloatingGroup)
            m_pFloatingGroup->Select(nullptr, kMivoPropSelectWindow);
        m_State = 0;
        m_pGroup->Select(this, kMivoPropSelectWindow);
    }
    if (m_pSideBar) {
        m_pSideBar->Repaint();
        m_pSideBar->RedrawParent();
    }
}

// Puts the section's view into the group's container. A scroll view relies on the size that
// Select's call to Layout has just given it; a bare view is sized here, after it has been
// attached.
void CQV_MivoPropSideBarUI_Entry::ShowInGroup(CQV_MivoPropSideBarUI_EntryGroup* pGroup)
{
    if (!m_pSection || !pGroup)
        return;
    m_pSection->UpdateControls();
    if (m_pScrollView) {
        QV_PutPropViewInto(m_pScrollView, pGroup->m_pContainer);
        return;
    }
    QV_PutPropViewInto(QV_GetDialogView(m_pSection), pGroup->m_pContainer);
    m_pSection->OnAttachView();
    const QV_RECT frame = QV_GetPropViewFrame(pGroup->m_pContainer);
    SetContentRect(QV_RECT(0, 0, frame.Width(), frame.Height()));
}

void CQV_MivoPropSideBarUI_Entry::HideFromGroup(CQV_MivoPropSideBarUI_EntryGroup* pGroup)
{
    if (!m_pSection)
        return;
    if (m_pScrollView) {
        QV_TakePropViewOut(m_pScrollView);
        return;
    }
    // The section is told while its view is still in the container.
    m_pSection->OnDetachView(pGroup);
    QV_TakePropViewOut(QV_GetDialogView(m_pSection));
}

// Only the width and height of rect are used. A scroll view keeps its own position, while a bare
// view goes to the origin and its section is told the new size.
void CQV_MivoPropSideBarUI_Entry::SetContentRect(const QV_RECT& rect)
{
    if (!m_pSection)
        return;
    if (m_pScrollView) {
        const QV_RECT frame = QV_GetPropViewFrame(m_pScrollView);
        QV_SetPropViewFrame(m_pScrollView, QV_RECT(frame.left, frame.top, frame.left + rect.Width(),
                                                   frame.top + rect.Height()));
        return;
    }
    QV_SetPropViewFrame(QV_GetDialogView(m_pSection), QV_RECT(0, 0, rect.Width(), rect.Height()));
    m_pSection->OnSize(rect.Width(), rect.Height());
}

void CQV_MivoPropSideBarUI_Entry::Draw(cairo_t* pContext, int64_t x, int64_t y)
{
    // A floating entry gets no highlight in the strip, even while it is marked selected.
    if (m_bSelected && m_State == 0 && m_pSideBar)
        m_pSideBar->GetSelectedBackground().Draw(pContext, double(x), double(y));
    const int64_t index = m_IconIndex >= 0 && m_IconIndex < int64_t(m_Icons.size()) ? m_IconIndex : 0;
    if (!m_Icons.empty())
        m_Icons[size_t(index)]->Draw(pContext, double(x), double(y));
}

// ---- groups

CQV_MivoPropSideBarUI_EntryGroup::CQV_MivoPropSideBarUI_EntryGroup(CQV_MivoPropSideBarUI_EntryGroupList* pList)
    : m_pList(pList)
{
    m_GripEntry.m_pGroup = this;
    m_HeaderEntry.m_pGroup = this;
}

// The container view dies with the group, but the entries belong to the strip. A section still
// shown in the container has to be taken out first, as MergeNext does.
CQV_MivoPropSideBarUI_EntryGroup::~CQV_MivoPropSideBarUI_EntryGroup()
{
    if (m_pContainer)
        QV_DeletePropView(m_pContainer);
}

bool CQV_MivoPropSideBarUI_EntryGroup::IsFloatingList() const
{
    return m_pList && m_pList->m_bFloating;
}

void CQV_MivoPropSideBarUI_EntryGroup::AddEntry(CQV_MivoPropSideBarUI_Entry* pEntry, bool layout)
{
    if (!pEntry)
        return;
    // The two pointers are separate, so putting an entry into its window's group leaves its docked
    // group alone.
    if (IsFloatingList())
        pEntry->m_pFloatingGroup = this;
    else
        pEntry->m_pGroup = this;
    m_Entries.push_back(pEntry);
    // The minimum is the room its icons need. If icons are 32 high with a spacing of 4, three
    // entries add 108. The height is raised to the minimum if needed, never lowered.
    m_MinHeight += pEntry->GetIconHeight() + m_Spacing;
    m_Height = std::max(m_Height, m_MinHeight);
    if (m_pList)
        m_pList->ReflowTops(layout);
}

// Leaves m_Height as it is; the caller decides who gets the room. Removing the current entry only
// forgets it and does not take its view out, so callers select something else first.
void CQV_MivoPropSideBarUI_EntryGroup::RemoveEntry(CQV_MivoPropSideBarUI_Entry* pEntry, bool layout)
{
    auto it = std::find(m_Entries.begin(), m_Entries.end(), pEntry);
    if (it == m_Entries.end())
        return;
    m_Entries.erase(it);
    m_MinHeight -= pEntry->GetIconHeight() + m_Spacing;
    if (IsFloatingList())
        pEntry->m_pFloatingGroup = nullptr;
    else
        pEntry->m_pGroup = nullptr;
    if (m_pCurrent == pEntry)
        m_pCurrent = nullptr;
    if (m_pList)
        m_pList->ReflowTops(layout);
}

// Makes an entry the group's current one, or none for null. A click on a floating entry just
// raises its window. The window flag shows the entry in this group whatever its state, as SetState
// needs. The auto flag leaves a floating entry's hidden window hidden. The plain case swaps the
// docked views.
void CQV_MivoPropSideBarUI_EntryGroup::Select(CQV_MivoPropSideBarUI_Entry* pEntry, int flags)
{
    CQV_MivoPropSideBarUI_Entry* current = m_pCurrent;
    CQV_MivoPropertiesSectionWindow4* window =
        pEntry && pEntry->m_pSection ? pEntry->m_pSection->GetWindow() : nullptr;
    if ((flags & kMivoPropSelectClick) && pEntry && pEntry->IsFloating() && window) {
        pEntry->SetSelected(true);
        window->ShowWindow(true);
        window->BringToFront();
        return;
    }
    if (flags & kMivoPropSelectWindow) {
        if (current) {
            current->SetSelected(false);
            current->HideFromGroup(this);
            // Selecting nothing in a floating group also hides its window, which would otherwise
            // stay open and empty.
            if (!pEntry) {
                CQV_MivoPropertiesSectionWindow4* old =
                    current->m_pSection ? current->m_pSection->GetWindow() : nullptr;
                if (IsFloatingList() && old)
                    old->HideWindow();
                m_pCurrent = nullptr;
                return;
            }
        }
        m_pCurrent = pEntry;
        if (!pEntry)
            return;
        pEntry->SetSelected(true);
        // m_pCurrent is already set, so Layout sizes the new section before its view goes into the
        // container.
        Layout();
        pEntry->ShowInGroup(this);
        if (IsFloatingList() && pEntry->IsFloating() && window) {
            QV_RECT client(0, 0, 0, 0);
            window->GetClientRect(&client);
            // Fits the contents to the client area before the window appears.
            window->OnSize(client.Width(), client.Height());
            window->ShowWindow(true);
            window->BringToFront();
        }
        return;
    }
    if ((flags & kMivoPropSelectAuto) && pEntry && pEntry->IsFloating()) {
        if (window && window->IsWindowVisible()) {
            pEntry->SetSelected(true);
            window->BringToFront();
        }
        return;
    }
    if (current) {
        current->SetSelected(false);
        // A floating section's view sits in its own window and not in this container, so there is
        // nothing to take out.
        if (!current->IsFloating())
            current->HideFromGroup(this);
    }
    m_pCurrent = pEntry;
    if (!pEntry)
        return;
    pEntry->SetSelected(true);
    // The entry becomes current in the strip, but the container stays without its view while it
    // floats.
    if (pEntry->IsFloating()) {
        if (window && window->IsWindowVisible())
            window->BringToFront();
        return;
    }
    Layout();
    pEntry->ShowInGroup(this);
}

// Fits the container between header and grip, and the current section into the container. A group
// 300 high with a header of 22 and a grip of 7 leaves 271; the result is held at 0 for a group too
// low for both.
void CQV_MivoPropSideBarUI_EntryGroup::Layout()
{
    if (m_pContainer) {
        const QV_RECT frame = QV_GetPropViewFrame(m_pContainer);
        const int64_t top = m_Top + m_HeaderHeight;
        const int64_t height = std::max<int64_t>(0, m_Height - m_GripHeight - m_HeaderHeight);
        QV_SetPropViewFrame(m_pContainer, QV_RECT(frame.left, top, frame.right, top + height));
    }
    if (m_pCurrent) {
        const QV_RECT frame = QV_GetPropViewFrame(m_pContainer);
        m_pCurrent->SetContentRect(QV_RECT(0, 0, frame.Width(), frame.Height()));
    }
}

// Makes the container once. Without a parent view none is made, and a later call can still do it
// once the list has one.
void CQV_MivoPropSideBarUI_EntryGroup::CreateContainer()
{
    CQV_MivoPropertiesParentView* parent = m_pList ? m_pList->m_pParentView : nullptr;
    if (!parent || m_pContainer)
        return;
    const int64_t top = m_Top + m_HeaderHeight;
    m_pContainer = parent->AddGroupContainerView(
        QV_RECT(0, top, parent->GetClientWidth(), top + std::max<int64_t>(0, m_Height - m_GripHeight - m_HeaderHeight)));
}

// Entries share one container, so the tallest section decides: sections of 200 and 340 with a
// header of 22 and a grip of 7 ask for 369.
int64_t CQV_MivoPropSideBarUI_EntryGroup::GetPreferredHeight() const
{
    int64_t largest = 0;
    for (const CQV_MivoPropSideBarUI_Entry* entry : m_Entries)
        if (entry->m_pSection)
            largest = std::max(largest, entry->m_pSection->GetHeight());
    return largest + m_HeaderHeight + m_GripHeight;
}

// Each icon's band includes the spacing under it and excludes its lower edge, so neighbouring
// bands never overlap. The bands must match the positions used in Draw.
CQV_MivoPropSideBarUI_Entry* CQV_MivoPropSideBarUI_EntryGroup::HitTest(int64_t y)
{
    int64_t band = m_Top + m_HeaderHeight;
    for (CQV_MivoPropSideBarUI_Entry* entry : m_Entries) {
        const int64_t next = band + entry->GetIconHeight() + m_Spacing;
        if (y >= band && y < next)
            return entry;
        band = next;
    }
    return nullptr;
}

// Takes the height as given; keeping it at or above m_MinHeight is up to the caller.
void CQV_MivoPropSideBarUI_EntryGroup::SetHeight(int64_t height, bool layout)
{
    m_Height = height;
    if (layout)
        Layout();
}

void CQV_MivoPropSideBarUI_EntryGroup::SetTop(int64_t top, bool layout)
{
    m_Top = top;
    if (layout)
        Layout();
}

// Null when the entries are all floating, which leaves the group without a docked section.
CQV_MivoPropSideBarUI_Entry* CQV_MivoPropSideBarUI_EntryGroup::FirstDockedEntry() const
{
    for (CQV_MivoPropSideBarUI_Entry* entry : m_Entries)
        if (entry->m_State == 0)
            return entry;
    return nullptr;
}

// Follows the parent's width only. Heights come from Layout, as they depend on how the groups
// share the strip.
void CQV_MivoPropSideBarUI_EntryGroup::OnParentResized(const QV_RECT& rect)
{
    if (m_pContainer) {
        const QV_RECT frame = QV_GetPropViewFrame(m_pContainer);
        QV_SetPropViewFrame(m_pContainer, QV_RECT(frame.left, frame.top, frame.left + rect.Width(), frame.bottom));
    }
    if (m_pCurrent) {
        const QV_RECT frame = QV_GetPropViewFrame(m_pContainer);
        m_pCurrent->SetContentRect(QV_RECT(0, 0, frame.Width(), frame.Height()));
    }
}

void CQV_MivoPropSideBarUI_EntryGroup::Draw(cairo_t* pContext)
{
    int64_t y = m_Top + m_HeaderHeight;
    for (CQV_MivoPropSideBarUI_Entry* entry : m_Entries) {
        entry->Draw(pContext, 0, y);
        y += entry->GetIconHeight() + m_Spacing;
    }
    // Without a strip to measure, the grip is drawn 32 wide.
    const double width = m_pList && m_pList->m_pSideBar ? double(m_pList->m_pSideBar->GetClientWidth()) : 32.0;
    const double top = double(GetBottom() - m_GripHeight);
    const double bottom = double(GetBottom());
    cairo_save(pContext);
    // The grip is a filled band with two light lines along its top edge and two dark ones along
    // its bottom, which makes it look raised.
    SetRgb(pContext, 191, 186, 165);
    cairo_rectangle(pContext, 0, top, width, double(m_GripHeight));
    cairo_fill(pContext);
    cairo_set_line_width(pContext, 1.0);
    SetRgb(pContext, 227, 227, 227);
    HorizontalLine(pContext, top + 0.5, width);
    SetRgb(pContext, 255, 255, 255);
    HorizontalLine(pContext, top + 1.5, width);
    SetRgb(pContext, 105, 105, 105);
    HorizontalLine(pContext, bottom - 0.5, width);
    SetRgb(pContext, 160, 160, 160);
    HorizontalLine(pContext, bottom - 1.5, width);
    cairo_restore(pContext);
}

// ---- lists

int64_t CQV_MivoPropSideBarUI_EntryGroupList::GetAreaHeight() const
{
    // Floating groups share the height of their window's view, docked ones the height of the
    // strip.
    if (m_bFloating || !m_pSideBar)
        return m_pParentView ? m_pParentView->GetClientHeight() : 0;
    return m_pSideBar->GetClientHeight();
}

int64_t CQV_MivoPropSideBarUI_EntryGroupList::IndexOf(const CQV_MivoPropSideBarUI_EntryGroup* pGroup) const
{
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].get() == pGroup)
            return int64_t(i);
    return -1;
}

CQV_MivoPropSideBarUI_EntryGroup* CQV_MivoPropSideBarUI_EntryGroupList::Next(
    const CQV_MivoPropSideBarUI_EntryGroup* pGroup) const
{
    const int64_t i = IndexOf(pGroup);
    // The test for -1 matters: adding 1 to it would hand back the first group as the successor of
    // an unknown one.
    return i < 0 ? nullptr : GetGroup(i + 1);
}

// The new group is empty and has its minimum height. Groups after it are placed before that height
// is set, so callers add the entries and then call ReflowTops again.
CQV_MivoPropSideBarUI_EntryGroup* CQV_MivoPropSideBarUI_EntryGroupList::InsertGroup(int64_t index)
{
    auto group = std::make_unique<CQV_MivoPropSideBarUI_EntryGroup>(this);
    CQV_MivoPropSideBarUI_EntryGroup* made = group.get();
    index = std::clamp<int64_t>(index, 0, GetGroupCount());
    m_Groups.insert(m_Groups.begin() + index, std::move(group));
    // Gives the new group its top before the container is created from it.
    ReflowTops(false);
    made->m_Height = made->m_MinHeight;
    made->CreateContainer();
    return made;
}

void CQV_MivoPropSideBarUI_EntryGroupList::RemoveGroup(CQV_MivoPropSideBarUI_EntryGroup* pGroup)
{
    const int64_t i = IndexOf(pGroup);
    if (i < 0)
        return;
    // Moved out first, so the group lives until the function ends and is destroyed after the
    // others have been placed again.
    std::unique_ptr<CQV_MivoPropSideBarUI_EntryGroup> gone = std::move(m_Groups[size_t(i)]);
    m_Groups.erase(m_Groups.begin() + i);
    ReflowTops(false);
}

// Stacks the groups from 0 without gaps: heights 100, 150 and 80 give tops 0, 100 and 250. Passing
// false for layout moves the numbers without touching the views, for use between the steps of a
// larger change.
void CQV_MivoPropSideBarUI_EntryGroupList::ReflowTops(bool layout)
{
    int64_t top = 0;
    for (auto& group : m_Groups) {
        group->SetTop(top, layout);
        top = group->GetBottom();
    }
}

// Resizes a group against its next neighbour, as a drag of its grip does. With a next group the
// sum of the two heights stays the same.
void CQV_MivoPropSideBarUI_EntryGroupList::SetGroupHeight(CQV_MivoPropSideBarUI_EntryGroup* pGroup, int64_t height)
{
    if (!pGroup || IndexOf(pGroup) < 0)
        return;
    CQV_MivoPropSideBarUI_EntryGroup* next = Next(pGroup);
    if (height > pGroup->m_Height) {
        // The group's bottom stays inside the strip; the growth (so cut) comes from the
        // next group, which keeps its minimum height.
        height = std::min(height, GetAreaHeight() - pGroup->m_Top);
        // If the strip already ends above the group's bottom, the cut above would shrink it; this
        // turns the request into no change.
        height = std::max(height, pGroup->m_Height);
        if (next) {
            // With heights 200 and 300 and a minimum of 250 below, a wish for 280 would leave 220.
            // The missing 30 is taken back, so both groups end at 250.
            int64_t nextHeight = next->m_Height - (height - pGroup->m_Height);
            if (nextHeight < next->m_MinHeight) {
                height -= next->m_MinHeight - nextHeight;
                nextHeight = next->m_MinHeight;
            }
            next->SetHeight(nextHeight, false);
        }
    } else {
        // A group shrinks to its minimum at most, and the next group gets what it gives up.
        height = std::max(height, pGroup->m_MinHeight);
        if (next)
            next->SetHeight(next->m_Height + pGroup->m_Height - height, false);
    }
    pGroup->SetHeight(height, true);
    ReflowTops(true);
}

void CQV_MivoPropSideBarUI_EntryGroupList::SetGroupHeightFromBelow(CQV_MivoPropSideBarUI_EntryGroup* pGroup,
                                                                   int64_t height)
{
    // Used when a saved layout is restored. Unlike SetGroupHeight, growth may draw on all the
    // groups below and not just the next.
    const int64_t index = IndexOf(pGroup);
    if (index < 0)
        return;
    if (height > pGroup->m_Height) {
        if (pGroup == GetLastGroup()) {
            // The last group has no one below to take from, so whatever height was asked for, it
            // grows to the end of the strip.
            pGroup->m_Height = std::max(pGroup->m_Height, GetAreaHeight() - pGroup->m_Top);
        } else {
            int64_t need = height - pGroup->m_Height;
            int64_t given = 0;
            // Takes spare height from the bottom group upward. For a need of 100 with 60 spare in
            // the last group and 70 in the one above, they give 60 and 40. If they cannot cover
            // it, the group grows by what was given.
            for (int64_t i = GetGroupCount() - 1; i > index && given < need; --i) {
                CQV_MivoPropSideBarUI_EntryGroup* below = m_Groups[size_t(i)].get();
                const int64_t give = std::min(need - given, std::max<int64_t>(0, below->m_Height - below->m_MinHeight));
                below->m_Height -= give;
                given += give;
            }
            pGroup->m_Height += given;
        }
    } else if (height < pGroup->m_Height) {
        height = std::max(height, pGroup->m_MinHeight);
        if (CQV_MivoPropSideBarUI_EntryGroup* next = Next(pGroup))
            next->m_Height += pGroup->m_Height - height;
        pGroup->m_Height = height;
    }
    ReflowTops(true);
}

// Brings groups that are too low back to their minimum at the cost of the group above. Going from
// the bottom up, a shortage passed upward is met on the next turn: heights 100 and 20 with a
// minimum of 50 below become 70 and 50.
void CQV_MivoPropSideBarUI_EntryGroupList::FitToHeight()
{
    std::vector<CQV_MivoPropSideBarUI_EntryGroup*> changed;
    for (int64_t i = GetGroupCount() - 1; i >= 0; --i) {
        CQV_MivoPropSideBarUI_EntryGroup* group = m_Groups[size_t(i)].get();
        if (group->m_Height >= group->m_MinHeight)
            continue;
        const int64_t d = group->m_MinHeight - group->m_Height;
        group->m_Height = group->m_MinHeight;
        // The top rises by the same amount, so the group's bottom stays where it was.
        group->m_Top -= d;
        changed.push_back(group);
        if (i > 0) {
            m_Groups[size_t(i - 1)]->m_Height -= d;
            changed.push_back(m_Groups[size_t(i - 1)].get());
        }
    }
    // Selecting the current entry again runs Layout and puts its view back at the new size.
    for (CQV_MivoPropSideBarUI_EntryGroup* group : changed)
        group->Select(group->m_pCurrent, 0);
}

// Frees height for a new group: first from the empty room under the last group, then from spare
// height, bottom group first. For 50 with 20 free, the groups give 30. What cannot be found stays
// uncovered, as no group goes below its minimum.
void CQV_MivoPropSideBarUI_EntryGroupList::TakeHeight(int64_t amount)
{
    CQV_MivoPropSideBarUI_EntryGroup* last = GetLastGroup();
    if (!last || amount <= 0)
        return;
    const int64_t free = std::max<int64_t>(0, GetAreaHeight() - last->GetBottom());
    amount -= std::min(free, amount);
    for (int64_t i = GetGroupCount() - 1; i >= 0 && amount > 0; --i) {
        CQV_MivoPropSideBarUI_EntryGroup* group = m_Groups[size_t(i)].get();
        const int64_t give = std::min(amount, std::max<int64_t>(0, group->m_Height - group->m_MinHeight));
        group->m_Height -= give;
        amount -= give;
    }
    ReflowTops(false);
}

// Moves the entry and those after it into a new group directly below.
void CQV_MivoPropSideBarUI_EntryGroupList::SplitAt(CQV_MivoPropSideBarUI_Entry* pEntry)
{
    CQV_MivoPropSideBarUI_EntryGroup* group = nullptr;
    for (auto& g : m_Groups)
        if (std::find(g->m_Entries.begin(), g->m_Entries.end(), pEntry) != g->m_Entries.end())
            group = g.get();
    // The first entry already starts its group, so there is nothing to split. RestoreLayout counts
    // on this for the code that starts the top group.
    if (!group || group->GetFirstEntry() == pEntry)
        return;
    const int64_t remembered = group->m_Height;
    // Takes the view of an entry about to move out of this group's container.
    group->Select(group->GetFirstEntry(), 0);
    auto from = std::find(group->m_Entries.begin(), group->m_Entries.end(), pEntry);
    // A copy, as RemoveEntry shortens the list it came from.
    std::vector<CQV_MivoPropSideBarUI_Entry*> moved(from, group->m_Entries.end());
    for (CQV_MivoPropSideBarUI_Entry* entry : moved)
        group->RemoveEntry(entry, false);
    group->m_Height = group->m_MinHeight;
    ReflowTops(false);
    CQV_MivoPropSideBarUI_EntryGroup* made = InsertGroup(IndexOf(group) + 1);
    for (CQV_MivoPropSideBarUI_Entry* entry : moved)
        made->AddEntry(entry, false);
    // The upper group shrinks to its minimum and the new one gets the rest. From 200 with an upper
    // minimum of 120 the room is 80; if the new group needs 100, TakeHeight has to find the other
    // 20.
    const int64_t room = remembered - group->m_Height;
    made->m_Height = std::max(made->m_MinHeight, room);
    // TakeHeight measures the free room from the last group's bottom, so the tops must be right
    // before it is called.
    ReflowTops(false);
    if (made->m_MinHeight > room)
        TakeHeight(made->m_MinHeight - room);
    ReflowTops(true);
    made->Select(pEntry, 0);
}

void CQV_MivoPropSideBarUI_EntryGroupList::MergeNext(CQV_MivoPropSideBarUI_Entry* pGrip)
{
    CQV_MivoPropSideBarUI_EntryGroup* group = pGrip ? pGrip->m_pGroup : nullptr;
    CQV_MivoPropSideBarUI_EntryGroup* next = group ? Next(group) : nullptr;
    if (!next)
        return;
    // The next group's container is destroyed with it, so its current view must leave first.
    next->Select(nullptr, 0);
    const std::vector<CQV_MivoPropSideBarUI_Entry*> moved = next->m_Entries;
    const int64_t nextHeight = next->m_Height;
    for (CQV_MivoPropSideBarUI_Entry* entry : moved)
        next->RemoveEntry(entry, false);
    RemoveGroup(next);
    // The sum of both heights keeps the groups below where they are. It is applied after the
    // entries are added, as AddEntry may raise the height itself.
    const int64_t height = group->m_Height + nextHeight;
    for (CQV_MivoPropSideBarUI_Entry* entry : moved)
        group->AddEntry(entry, false);
    group->m_Height = height;
    ReflowTops(true);
}

// From the bottom up, so each merge removes the last group and the indexes still to come stay
// valid. The entries keep their order and end up in the first group.
void CQV_MivoPropSideBarUI_EntryGroupList::MergeAll()
{
    for (int64_t i = GetGroupCount() - 1; i >= 1; --i)
        MergeNext(&m_Groups[size_t(i - 1)]->m_GripEntry);
}

CQV_MivoPropSideBarUI_Entry* CQV_MivoPropSideBarUI_EntryGroupList::FindEntry(int32_t code) const
{
    for (const auto& group : m_Groups)
        for (CQV_MivoPropSideBarUI_Entry* entry : group->m_Entries)
            if (entry->m_Code == code)
                return entry;
    return nullptr;
}

CQV_MivoPropSideBarUI_Entry* CQV_MivoPropSideBarUI_EntryGroupList::HitTestEntry(int64_t y)
{
    for (auto& group : m_Groups) {
        if (y < group->m_Top || y >= group->GetBottom())
            continue;
        // Icons are tested before the grip, so an icon wins where the two meet. Space between the
        // last icon and the grip hits nothing.
        if (CQV_MivoPropSideBarUI_Entry* entry = group->HitTest(y))
            return entry;
        if (y >= group->GetBottom() - group->m_GripHeight)
            return &group->m_GripEntry;
        return nullptr;
    }
    return nullptr;
}

CQV_MivoPropSideBarUI_EntryGroup* CQV_MivoPropSideBarUI_EntryGroupList::HitTestHeader(int64_t y) const
{
    // The test against the bottom keeps a header from reaching into the next group when its own is
    // lower than the header.
    for (const auto& group : m_Groups)
        if (y >= group->m_Top && y < group->GetBottom() && y < group->m_Top + group->m_HeaderHeight)
            return group.get();
    return nullptr;
}

void CQV_MivoPropSideBarUI_EntryGroupList::OnParentResized(const QV_RECT& rect)
{
    for (auto& group : m_Groups)
        group->OnParentResized(rect);
}

void CQV_MivoPropSideBarUI_EntryGroupList::Draw(cairo_t* pContext)
{
    for (auto& group : m_Groups)
        group->Draw(pContext);
}

// ---- parent view

CQV_MivoPropertiesParentView::~CQV_MivoPropertiesParentView()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoPropertiesParentView::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    const QV_RECT frame = QV_GetPropViewFrame(view);
    m_Width = frame.Width();
    m_Height = frame.Height();
    // Called directly, so the header pictures are loaded as soon as the view is attached.
    OnCreate(0, 0, 0);
    return true;
}

bool CQV_MivoPropertiesParentView::OnCreate(uint64_t, int64_t, int64_t)
{
    m_IconBorder.Load("prop_dockborder.icns.png");
    m_IconDock.Load("prop_dock.icns.png");
    m_IconUndock.Load("prop_undock.icns.png");
    return true;
}

void CQV_MivoPropertiesParentView::MoveWindow(const QV_RECT& rect)
{
    CQV_Control::MoveWindow(rect);
    m_Width = rect.Width();
    m_Height = rect.Height();
    if (!m_pList)
        return;
    // A floating list is resized by itself, while the docked groups are reached through the
    // strip's list 0.
    if (m_pList->m_bFloating)
        m_pList->OnParentResized(rect);
    else if (m_pList->m_pSideBar)
        m_pList->m_pSideBar->GetList(0)->OnParentResized(rect);
}

void CQV_MivoPropertiesParentView::Redraw()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
}

QV_NATIVE_VIEW CQV_MivoPropertiesParentView::AddGroupContainerView(const QV_RECT& rect)
{
    QV_NATIVE_VIEW view = GetNativeHandle();
    return view ? QV_AddPropContainerView(view, rect) : nullptr;
}

// A double click anywhere on a header, or one click on its icon, moves the current section between
// dock and window.
void CQV_MivoPropertiesParentView::OnHeaderClick(int64_t x, int64_t y, bool doubleClick)
{
    CQV_MivoPropSideBarUI_EntryGroup* group = m_pList ? m_pList->HitTestHeader(y) : nullptr;
    if (!group || !group->m_pCurrent)
        return;
    // Matches the spot where DrawView puts the icon: in a view 300 wide, x from 276 to 292.
    const bool onIcon = x >= m_Width - 24 && x <= m_Width - 8;
    if (!doubleClick && !onIcon)
        return;
    group->m_pCurrent->SetState(m_pList->m_bFloating ? 0 : 1);
}

void CQV_MivoPropertiesParentView::DrawView(cairo_t* pContext, int64_t width, int64_t height)
{
    cairo_save(pContext);
    SetRgb(pContext, 232, 232, 232);
    cairo_rectangle(pContext, 0, 0, double(width), double(height));
    cairo_fill(pContext);
    if (m_pList) {
        for (auto& group : m_pList->m_Groups) {
            const double top = double(group->m_Top);
            // Two bands of 11 make up the header; a group without a current section keeps them but
            // gets no title or icon.
            SetRgb(pContext, 210, 233, 251);
            cairo_rectangle(pContext, 0, top, double(width), 11);
            cairo_fill(pContext);
            SetRgb(pContext, 178, 202, 251);
            cairo_rectangle(pContext, 0, top + 11, double(width), 11);
            cairo_fill(pContext);
            CQV_MivoPropSideBarUI_Entry* current = group->m_pCurrent;
            if (!current)
                continue;
            const CQV_String title(current->GetTitleId());
            SetRgb(pContext, 0, 0, 0);
            cairo_select_font_face(pContext, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(pContext, 11);
            cairo_move_to(pContext, 8, top + 15);
            cairo_show_text(pContext, title.GetString());
            // The icon shows what a click will do, not the present state.
            const CQV_MivoPropPicture& icon = current->IsFloating() ? m_IconDock : m_IconUndock;
            icon.Draw(pContext, double(width - 24), top + 3);
        }
    }
    cairo_restore(pContext);
}

void CQV_MivoPropertiesParentView::OnViewMouseDown(int64_t x, int64_t y, uint64_t, int clicks)
{
    OnHeaderClick(x, y, clicks >= 2);
}

void CQV_MivoPropertiesParentView::OnViewSizeChanged(int64_t width, int64_t height)
{
    m_Width = width;
    m_Height = height;
    if (!m_pList)
        return;
    const QV_RECT rect(0, 0, width, height);
    m_pList->OnParentResized(rect);
    if (m_pList->m_bFloating)
        return;
    // The last docked group fills the view.
    if (CQV_MivoPropSideBarUI_EntryGroup* last = m_pList->GetLastGroup())
        last->SetHeight(std::max(last->m_MinHeight, height - last->m_Top), true);
}

// ---- the strip

CQV_MivoPropSideBarUI::CQV_MivoPropSideBarUI(CQV_MivoPropertiesHost* pHost, CQV_MivoPropertiesParentView* pParentView)
    : m_pHost(pHost), m_pParentView(pParentView)
{
    for (int32_t i = 0; i < 7; ++i) {
        // Codes run in step with the array, and GetEntry finds an entry by subtracting the first
        // code.
        m_Entries[i].m_Code = kMivoPropEntryDocument + i;
        m_Entries[i].m_pSideBar = this;
    }
    for (auto& list : m_Lists)
        list = std::make_unique<CQV_MivoPropSideBarUI_EntryGroupList>(this);
    // Only the docked list gets its parent view here.
    m_Lists[0]->m_pParentView = pParentView;
    if (pParentView)
        pParentView->SetList(m_Lists[0].get());
}

CQV_MivoPropSideBarUI::~CQV_MivoPropSideBarUI()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
    // The groups go before the entries they point at.
    for (auto& list : m_Lists)
        list->m_Groups.clear();
}

bool CQV_MivoPropSideBarUI::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    const QV_RECT frame = QV_GetPropViewFrame(view);
    // An empty frame keeps the size the strip already had.
    if (frame.Width() > 0 && frame.Height() > 0) {
        m_Width = frame.Width();
        m_Height = frame.Height();
    }
    return true;
}

CQV_MivoPropSideBarUI_Entry* CQV_MivoPropSideBarUI::GetEntry(int32_t code)
{
    if (code < kMivoPropEntryDocument || code > kMivoPropEntryHints)
        return nullptr;
    return &m_Entries[code - kMivoPropEntryDocument];
}

bool CQV_MivoPropSideBarUI::OnCreate(uint64_t, int64_t, int64_t)
{
    // A second call would add every entry to new groups again.
    if (m_bCreated)
        return true;
    m_bCreated = true;
    m_SelectedBackground.Load("prop_selected.png");
    m_Splitter.Load("HSplitter.png");
    m_Splitter.ResizeWidth(m_Width);
    for (CQV_MivoPropSideBarUI_Entry& entry : m_Entries) {
        for (int i = 0; i < (entry.m_Code == kMivoPropEntryDocument ? 2 : 1); ++i)
            entry.GetIcon(i)->Load(IconName(entry.m_Code, i));
    }
    // All the entries start in one docked group, in code order.
    CQV_MivoPropSideBarUI_EntryGroup* group = m_Lists[0]->InsertGroup(0);
    for (CQV_MivoPropSideBarUI_Entry& entry : m_Entries)
        group->AddEntry(&entry, false);
    // Lists 1 to 7 are the windows of Document, PosSize, Appearance, Style, Text, Layers and Hints.
    for (int i = 1; i < 8; ++i) {
        m_Lists[size_t(i)]->m_bFloating = true;
        m_Lists[size_t(i)]->InsertGroup(0)->AddEntry(&m_Entries[i - 1], false);
    }
    // No layout yet, as the Select calls that follow run it.
    if (CQV_MivoPropSideBarUI_EntryGroup* last = m_Lists[0]->GetLastGroup())
        last->SetHeight(std::max(last->m_MinHeight, m_Height - last->m_Top), false);
    for (auto& g : m_Lists[0]->m_Groups)
        g->Select(g->GetFirstEntry(), 0);
    RedrawParent();
    Repaint();
    return true;
}

void CQV_MivoPropSideBarUI::Enable(bool enable)
{
    CQV_Control::Enable(enable);
}

void CQV_MivoPropSideBarUI::RedrawParent()
{
    if (m_pParentView)
        m_pParentView->Redraw();
}

// A press on a grip begins a resize, a press on an icon selects its section.
void CQV_MivoPropSideBarUI::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    if (!IsEnabled())
        return;
    CQV_MivoPropSideBarUI_Entry* entry = m_Lists[0]->HitTestEntry(y);
    if (!entry)
        return;
    if (entry->m_Code == kMivoPropEntryGrip) {
        // The drag is measured from this point and this height, not from the last move.
        m_DragStartY = y;
        m_DragStartHeight = entry->m_pGroup ? entry->m_pGroup->m_Height : 0;
        m_DragPoint = CQV_Point<long>(long(x), long(y));
        m_pDraggedGrip = entry;
        m_bDragging = true;
        return;
    }
    if (entry->m_pGroup)
        entry->m_pGroup->Select(entry, kMivoPropSelectClick);
    RedrawParent();
    Repaint();
}

void CQV_MivoPropSideBarUI::OnMouseDrag(int64_t, int64_t y, uint64_t)
{
    if (!m_bDragging || !m_pDraggedGrip || !IsEnabled())
        return;
    // A grip pressed at 310 on a group 200 high and dragged to 340 asks for 230. Counting from the
    // start means that a height held back by a limit does not shift later moves.
    m_Lists[0]->SetGroupHeight(m_pDraggedGrip->m_pGroup, m_DragStartHeight + y - m_DragStartY);
    RedrawParent();
    Repaint();
}

void CQV_MivoPropSideBarUI::OnMouseUp(int64_t, int64_t, uint64_t)
{
    m_bDragging = false;
    m_pDraggedGrip = nullptr;
    Repaint();
}

// On a grip, merges the group with the next one; on an icon, splits the group there. FitToHeight
// then repairs groups left below their minimum.
void CQV_MivoPropSideBarUI::OnDoubleClick(int64_t, int64_t y, uint64_t)
{
    if (!IsEnabled())
        return;
    CQV_MivoPropSideBarUI_Entry* entry = m_Lists[0]->HitTestEntry(y);
    if (!entry)
        return;
    if (entry->m_Code == kMivoPropEntryGrip)
        m_Lists[0]->MergeNext(entry);
    else
        m_Lists[0]->SplitAt(entry);
    m_Lists[0]->FitToHeight();
    RedrawParent();
    Repaint();
}

void CQV_MivoPropSideBarUI::SelectSectionByCode(int32_t code)
{
    // A code outside the range selects Document.
    if (code < kMivoPropEntryPosSize || code > kMivoPropEntryHints)
        code = kMivoPropEntryDocument;
    CQV_MivoPropSideBarUI_Entry* entry = GetEntry(code);
    if (entry && entry->m_pGroup)
        entry->m_pGroup->Select(entry, kMivoPropSelectAuto);
}

// Stores each group as the code of its first entry and its height. That is enough because splits
// and merges never change the order of the entries.
void CQV_MivoPropSideBarUI::SaveLayout(std::vector<int64_t>* pCodes, std::vector<int64_t>* pHeights) const
{
    if (!pCodes || !pHeights)
        return;
    pCodes->clear();
    pHeights->clear();
    for (const auto& group : m_Lists[0]->m_Groups) {
        const CQV_MivoPropSideBarUI_Entry* first = group->GetFirstEntry();
        pCodes->push_back(first ? first->m_Code : 0);
        pHeights->push_back(group->m_Height);
    }
}

void CQV_MivoPropSideBarUI::RestoreLayout(const std::vector<int64_t>& codes, const std::vector<int64_t>& heights)
{
    if (codes.size() != heights.size() || codes.empty())
        return;
    CQV_MivoPropSideBarUI_EntryGroupList& list = *m_Lists[0];
    // The codes are checked before anything changes, so an unknown one leaves the layout as it
    // was.
    for (int64_t code : codes)
        if (!list.FindEntry(int32_t(code)))
            return;
    // From a single group, a split at each code rebuilds the saved groups: codes for Document and
    // Text give one group up to Text and one from Text on.
    list.MergeAll();
    for (int64_t code : codes)
        list.SplitAt(list.FindEntry(int32_t(code)));
    // Set from the top down, each group drawing on those below; the last one then takes up the
    // rest of the strip.
    for (size_t i = 0; i < heights.size(); ++i)
        list.SetGroupHeightFromBelow(list.GetGroup(int64_t(i)), heights[i]);
    if (CQV_MivoPropSideBarUI_EntryGroup* last = list.GetLastGroup())
        list.SetGroupHeight(last, m_Height - last->m_Top);
    RedrawParent();
    Repaint();
}

void CQV_MivoPropSideBarUI::ShowTextSection(bool show)
{
    if (!show)
        return;
    CQV_MivoPropSideBarUI_Entry* text = GetEntry(kMivoPropEntryText);
    CQV_MivoPropSideBarUI_Entry* layers = GetEntry(kMivoPropEntryLayers);
    // In a shared group, showing Text would cover Layers, so the selection stays.
    if (text->m_pGroup && text->m_pGroup == layers->m_pGroup)
        return;
    SelectSectionByCode(kMivoPropEntryText);
    RedrawParent();
    Repaint();
}

void CQV_MivoPropSideBarUI::ShowDocumentSection(bool show)
{
    CQV_MivoPropSideBarUI_Entry* document = GetEntry(kMivoPropEntryDocument);
    CQV_MivoPropSideBarUI_Entry* posSize = GetEntry(kMivoPropEntryPosSize);
    if (show) {
        CQV_MivoPropSideBarUI_EntryGroup* group = document->m_pGroup;
        if (!group)
            return;
        if (group->m_pCurrent == posSize) {
            group->Select(document, kMivoPropSelectAuto);
            RedrawParent();
            Repaint();
        }
        // Any other section gives way to Document too, unless the group also holds Layers.
        if (group != GetEntry(kMivoPropEntryLayers)->m_pGroup && group->m_pCurrent != document) {
            group->Select(document, kMivoPropSelectAuto);
            RedrawParent();
            Repaint();
        }
        return;
    }
    CQV_MivoPropSideBarUI_EntryGroup* group = posSize->m_pGroup;
    // Only a group that is showing Document switches back to PosSize; another choice stays.
    if (group && group->m_pCurrent == document) {
        group->Select(posSize, kMivoPropSelectAuto);
        RedrawParent();
        Repaint();
    }
}

void CQV_MivoPropSideBarUI::UpdateDocumentIcon(bool hasNotes)
{
    GetEntry(kMivoPropEntryDocument)->SetIconIndex(hasNotes ? 1 : 0);
    Repaint();
}

void CQV_MivoPropSideBarUI::ResetLayout()
{
    ResetGroups(false);
}

void CQV_MivoPropSideBarUI::ResetLayoutLayersApart()
{
    ResetGroups(true);
}

// Merges the docked groups into one and, if asked, splits Layers and what follows it off again.
// The first group gets the height its tallest section wants and the last fills the strip; with a
// single group the second step decides.
void CQV_MivoPropSideBarUI::ResetGroups(bool layersApart)
{
    CQV_MivoPropSideBarUI_EntryGroupList& list = *m_Lists[0];
    list.MergeAll();
    if (layersApart)
        list.SplitAt(GetEntry(kMivoPropEntryLayers));
    if (CQV_MivoPropSideBarUI_EntryGroup* first = list.GetGroup(0))
        list.SetGroupHeight(first, first->GetPreferredHeight());
    if (CQV_MivoPropSideBarUI_EntryGroup* last = list.GetLastGroup())
        list.SetGroupHeight(last, m_Height - last->m_Top);
    RedrawParent();
    Repaint();
}

void CQV_MivoPropSideBarUI::OnSizeChanged(int64_t width, int64_t height)
{
    const bool changed = width != m_Width || height != m_Height;
    m_Width = width;
    m_Height = height;
    if (CQV_MivoPropSideBarUI_EntryGroup* last = m_Lists[0]->GetLastGroup())
        last->SetHeight(std::max(last->m_MinHeight, height - last->m_Top), true);
    RedrawParent();
    // Skipped for an unchanged size. The picture is resampled when its width changes.
    if (changed)
        m_Splitter.ResizeWidth(width);
    Repaint();
}

void CQV_MivoPropSideBarUI::Repaint()
{
    // Counts requests, including those made before a view is attached.
    ++m_nRepaints;
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
}

void CQV_MivoPropSideBarUI::DrawView(cairo_t* pContext, int64_t width, int64_t height)
{
    cairo_save(pContext);
    SetRgb(pContext, 191, 186, 165);
    cairo_rectangle(pContext, 0, 0, double(width), double(height));
    cairo_fill(pContext);
    SetRgb(pContext, 0, 0, 0);
    cairo_set_line_width(pContext, 1.0);
    // Inset by half a pixel so that the one-pixel border lies fully inside the strip.
    cairo_rectangle(pContext, 0.5, 0.5, double(width) - 1, double(height) - 1);
    cairo_stroke(pContext);
    cairo_restore(pContext);
    m_Lists[0]->Draw(pContext);
}

void CQV_MivoPropSideBarUI::OnViewMouseDown(int64_t x, int64_t y, uint64_t flags, int clicks)
{
    // The second press of a double click goes to the split or merge alone and starts no new drag
    // or selection.
    if (clicks >= 2)
        OnDoubleClick(x, y, flags);
    else
        OnMouseDown(x, y, flags);
}

// ---- the mat/properties split bar

CQV_MivoControlPropertiesSplitBar::~CQV_MivoControlPropertiesSplitBar()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoControlPropertiesSplitBar::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachPropControl(this, view, this);
}

bool CQV_MivoControlPropertiesSplitBar::BeginDrag(CQV_Control* pTarget, int64_t value)
{
    CQV_ControlSplitBar::BeginDrag(pTarget, value);
    return true;
}

// Moves the bar with the pointer and has the host lay out the panels by the distance. The x must
// be in window coordinates, like m_BarX.
void CQV_MivoControlPropertiesSplitBar::Drag(CQV_Control*, int64_t x, int64_t)
{
    if (!IsDragging())
        return;
    int64_t barX = x - m_GrabOffset;
    // The limits count only when the upper one is larger than the lower, so equal values mean no
    // limit.
    if (m_Limits[1] > m_Limits[0])
        barX = std::clamp(barX, m_Limits[0], m_Limits[1]);
    // Positive when the bar moves left: a bar at 500 grabbed 3 from its edge and dragged to x =
    // 463 goes to 460, an offset of 40.
    const int64_t offset = m_BarX - barX;
    if (offset == 0)
        return;
    m_BarX = barX;
    if (m_pHost)
        m_pHost->LayoutPanels(offset);
}

void CQV_MivoControlPropertiesSplitBar::DrawView(cairo_t* pContext, int64_t width, int64_t height)
{
    // The plain grey bar below is drawn only when DrawSplitBar reports that it drew nothing.
    if (DrawSplitBar(pContext, int(width), int(height)))
        return;
    cairo_save(pContext);
    SetRgb(pContext, 184, 184, 184);
    cairo_rectangle(pContext, 0, 0, double(width), double(height));
    cairo_fill(pContext);
    SetRgb(pContext, 140, 140, 140);
    cairo_set_line_width(pContext, 1.0);
    cairo_move_to(pContext, 0.5, 0);
    cairo_line_to(pContext, 0.5, double(height));
    cairo_stroke(pContext);
    cairo_restore(pContext);
}

void CQV_MivoControlPropertiesSplitBar::OnViewMouseDown(int64_t x, int64_t, uint64_t, int clicks)
{
    // A double click is no drag.
    if (clicks != 1)
        return;
    // Where inside the bar it was grabbed; Drag subtracts this so the bar does not jump to the
    // pointer.
    m_GrabOffset = x;
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        m_BarX = QV_GetPropViewWindowX(view);
    BeginDrag(this, x);
}
