/*
 * Turns a fixed table of tools into panel buttons, keeps one button highlighted, and shows the
 * members of a grouped button in a list window. A press goes from the button to the panel's
 * SetCurrentButton, which gives the button's tool id to the workspace; OnToolChanged then moves
 * the highlight. Picking a row in the list rejoins that path through SelectEntry. Buttons and
 * table rows are matched by index, so m_Buttons must keep the order of ButtonRows(). A button has
 * no entries, image or list until Setup has run for it.
 */
#include "app/ui/canvas/CQV_MivoToolsPanel.h"

#include <algorithm>

#include <cairo.h>
#include <spdlog/spdlog.h>

#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/document/CQV_MivoData.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace {

struct ToolEntryRow {
    int32_t toolId;
    const char* image; // null: the icon is a resource number
    // 0 leaves the label empty; the rows of grouped buttons carry one, because the pop-up draws
    // it.
    int labelId;
    int tipId;
};

// The first entry of a row repeats the row's own toolId. The missing flag speaks for that one
// tool, not for the whole group: row 11 is marked missing, yet its button works through member 20,
// whose own row is not.
struct ToolButtonRow {
    int32_t toolId;
    uint64_t tag; // 0: the button has no view
    int tipId;    // set by the panel; 0 for none
    // The tool's behaviour is not built yet: the button stays disabled.
    bool missing;
    std::vector<ToolEntryRow> entries;
};

// In the order the buttons are constructed.
const std::vector<ToolButtonRow>& ButtonRows()
{
    // A new row needs its tag in kAttachOrder to get a view and its id in ButtonToolFor to be
    // highlighted; without the latter the tool maps to button 0. The table is built once and not
    // changed afterwards, so pointers into it stay valid.
    static const std::vector<ToolButtonRow> rows = {
        {0, QV_FourCC("bArw"), 2137, false, {{0, "tool_arrow.icns", 0, 2137}}},
        {1, QV_FourCC("bAro"), 2138, true, {{1, "tool_arrownode.icns", 0, 2138}}},
        {2, QV_FourCC("bTxt"), 2139, false,
         // The pop-up's rows name the tools; the status bar's hints are other texts.
         {{2, "tool_text.icns", 1238, 2139},
          {3, "tool_textvert.icns", 1268, 1136},
          {4, "tool_textpath.icns", 1157, 1157},
          {29, "tool_textarch.icns", 1263, 1263}}},
        {6, QV_FourCC("bZmi"), 2140, true, {{6, "tool_zoomin3.icns", 0, 2140}}},
        {7, 0, 0, true, {{7, nullptr, 0, 2141}}},
        {8, QV_FourCC("bHnd"), 2142, false, {{8, "tool_hand3.icns", 0, 2142}}},
        {9, QV_FourCC("bBez"), 2143, false, {{9, "tool_bezier.icns", 0, 2143}}},
        {11, QV_FourCC("bKnf"), 2175, true, {{11, "tool_knife.icns", 1261, 2175}, {20, "tool_crop.icns", 1262, 2176}}},
        {10, QV_FourCC("bDst"), 2190, false, {{10, "tool_distort.icns", 0, 2190}}},
        {13, QV_FourCC("bDrp"), 2177, false, {{13, "tool_dropper.icns", 0, 2177}}},
        {18, QV_FourCC("bGra"), 2182, true, {{18, "tool_gradient.icns", 0, 2182}}},
        {14, QV_FourCC("bFrh"), 2178, false, {{14, "tool_freehand.icns", 0, 2178}}},
        {16, QV_FourCC("bBsh"), 2179, false, {{16, "tool_brush.icns", 0, 2179}}},
        {15, QV_FourCC("bLas"), 2181, false, {{15, "tool_lasso.icns", 0, 2181}}},
        {17, QV_FourCC("bEra"), 2180, false, {{17, "tool_erase.icns", 0, 2180}}},
        {19, QV_FourCC("bRul"), 2183, true, {{19, "tool_ruler.icns", 0, 2183}}},
        {20, 0, 0, false, {{20, "tool_crop.icns", 0, 2176}}},
        {28, QV_FourCC("bStn"), 2191, true, {{28, "tool_stencil.icns", 0, 2191}}},
        {21, QV_FourCC("bShS"), 2184, false,
         {{21, "tool_rect.icns", 1246, 2184},
          {26, "tool_roundrect.icns", 1247, 2185},
          {22, "tool_circle.icns", 1248, 2186},
          {25, "tool_triangle.icns", 1249, 2187},
          {27, "tool_polygon.icns", 1251, 2188},
          {23, "tool_star.icns", 1250, 2189},
          {30, "tool_swirl.icns", 1313, 2231}}},
    };
    return rows;
}

const ToolButtonRow* FindButtonRow(int32_t toolId)
{
    // Searches the buttons' own ids, not the group members: 2 finds the text row, while 3 finds
    // nothing and gives null.
    for (const ToolButtonRow& row : ButtonRows())
        if (row.toolId == toolId)
            return &row;
    return nullptr;
}

// Whether the tool's behaviour is built: a tool with a button row of its own says so
// there; the other members of a group (the text and shape tools) are all built.
bool ToolIsBuilt(int32_t toolId)
{
    const ToolButtonRow* row = FindButtonRow(toolId);
    return !row || !row->missing;
}

// The order the panel binds the buttons to their views.
constexpr uint64_t kAttachOrder[] = {QV_FourCC("bArw"), QV_FourCC("bAro"), QV_FourCC("bTxt"), QV_FourCC("bZmi"),
                                     QV_FourCC("bHnd"), QV_FourCC("bBez"), QV_FourCC("bKnf"), QV_FourCC("bDrp"),
                                     QV_FourCC("bFrh"), QV_FourCC("bBsh"), QV_FourCC("bEra"), QV_FourCC("bRul"),
                                     QV_FourCC("bLas"), QV_FourCC("bShS"), QV_FourCC("bDst"), QV_FourCC("bGra"),
                                     QV_FourCC("bStn")};

// The tool id whose button stands for a tool.
int32_t ButtonToolFor(int32_t toolId)
{
    // Group members map to the id of their group's button, so 29 gives 2 and 30 gives 21. Ids that
    // are not listed fall back to the arrow, 0.
    switch (toolId) {
    case 1: case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 14: case 15: case 16: case 17: case 18:
    case 19: case 20: case 28:
        return toolId;
    case 2: case 3: case 4: case 29:
        return 2;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 30:
        return 21;
    default:
        return 0;
    }
}

// Colours are packed with red in the lowest byte, then green, then blue, which is the order
// WashRow unpacks.
constexpr uint32_t kHighlightGrey = 120 | 120 << 8 | 120 << 16;
constexpr uint32_t kBlack = 0;

// A member that cannot be chosen: its row under a wash of the background, as greyed.
void WashRow(CQV_GfxContext& gfx, const CQV_Rect<long>& row, uint32_t background)
{
    cairo_t* cr = gfx.GetCGContext();
    if (!cr)
        return;
    cairo_save(cr);
    // At 0.6 opacity the background makes up 60 percent of the result and the row's own drawing 40
    // percent: a black pixel under a white wash ends at 153 of 255.
    cairo_set_source_rgba(cr, double(background & 0xFF) / 255.0, double((background >> 8) & 0xFF) / 255.0,
                          double((background >> 16) & 0xFF) / 255.0, 0.6);
    cairo_rectangle(cr, double(row.left), double(row.top), double(row.right - row.left), double(row.bottom - row.top));
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// ---- button, plain part

void CQV_MivoToolsButtonUI::SetSelected(bool selected, int32_t toolId)
{
    // Deselecting leaves the current entry alone, so a group goes on offering the member last
    // used. When selecting, toolId chooses the member: 4 on the text button makes that entry
    // current, while an id the group does not list, such as 24 on the shape button, changes only
    // the flag.
    m_bSelected = selected;
    if (selected && m_Entries.size() >= 2)
        for (const auto& entry : m_Entries)
            if (entry->m_ToolId == toolId)
                SetCurrentEntry(entry.get());
}

int32_t CQV_MivoToolsButtonUI::GetToolId() const
{
    // Before Setup there are no entries, and the id the button was constructed with is the answer.
    if (m_pCurrentEntry)
        return m_pCurrentEntry->m_ToolId;
    if (!m_Entries.empty())
        return m_Entries.front()->m_ToolId;
    return m_ButtonToolId;
}

CQV_MivoToolsButtonUI::TOOL_ENTRY* CQV_MivoToolsButtonUI::AddEntryWithResource(int32_t toolId, int resourceId,
                                                                              int labelId, int tipId)
{
    auto entry = std::make_unique<TOOL_ENTRY>();
    entry->m_ToolId = toolId;
    // Icon resource numbers name no picture on this platform: the icon stays empty.
    (void)resourceId;
    if (labelId > 0)
        entry->m_Label.LoadString(unsigned(labelId));
    entry->m_ToolTip.LoadString(unsigned(tipId));
    // Entries are held by unique_ptr, so the returned pointer and m_pCurrentEntry stay valid when
    // the vector grows.
    m_Entries.push_back(std::move(entry));
    return m_Entries.back().get();
}

CQV_MivoToolsButtonUI::TOOL_ENTRY* CQV_MivoToolsButtonUI::AddEntry(int32_t toolId, const char* pImage, int labelId,
                                                                  int tipId)
{
    TOOL_ENTRY* entry = AddEntryWithResource(toolId, 0, labelId, tipId);
    entry->m_ImageName = pImage ? pImage : "";
    // The pop-up draws the bitmap; the button's view loads its own copy by name.
    if (entry->m_Icon.LoadNamedImage(pImage) && entry->m_Icon.GetNSImage())
        entry->m_Icon.SetCGImage(cairo_surface_reference(entry->m_Icon.GetNSImage()));
    return entry;
}

// ---- button

CQV_MivoToolsButton::CQV_MivoToolsButton(CQV_MivoToolsDialog* pOwner, int32_t toolId)
    : CQV_MivoToolsButtonUI(pOwner, toolId), m_pToolsOwner(pOwner)
{
    // The button counts as missing when none of its entries is built. This reads the table rather
    // than m_Entries, which is still empty during construction.
    if (const ToolButtonRow* row = FindButtonRow(toolId))
        m_bToolMissing = std::none_of(row->entries.begin(), row->entries.end(),
                                      [](const ToolEntryRow& e) { return ToolIsBuilt(e.toolId); });
}

CQV_MivoToolsButton::~CQV_MivoToolsButton()
{
    // The button owns its pop-up, which Setup creates for groups; for other buttons the pointer is
    // null and the delete does nothing.
    delete m_pPopup;
    m_pPopup = nullptr;
}

void CQV_MivoToolsButton::SetSelected(bool selected, int32_t toolId)
{
    CQV_MivoToolsButtonUI::SetSelected(selected, toolId);
    Redraw();
}

void CQV_MivoToolsButton::SelectEntry(int32_t toolId)
{
    for (const auto& entry : m_Entries)
        if (entry->m_ToolId == toolId) {
            // The entry must be current before the panel is called, because SetCurrentButton asks
            // GetToolId which tool to give the workspace. In the other order the previously chosen
            // member would be activated.
            SetCurrentEntry(entry.get());
            if (m_pToolsOwner)
                m_pToolsOwner->SetCurrentButton(this, false);
            return;
        }
}

void CQV_MivoToolsButton::SetCurrentEntry(TOOL_ENTRY* pEntry)
{
    CQV_MivoToolsButtonUI::SetCurrentEntry(pEntry);
    // The button's face follows the chosen member; a null entry leaves the last picture in place.
    if (pEntry)
        QV_SetToolButtonImage(this, pEntry->m_ImageName.c_str());
}

bool CQV_MivoToolsButton::Attach(QV_NATIVE_VIEW view)
{
    if (!view || !QV_AttachToolButton(this, view, this))
        return false;
    return Setup();
}

bool CQV_MivoToolsButton::OnCreate(uint64_t, int64_t, int64_t)
{
    return Setup();
}

bool CQV_MivoToolsButton::Setup()
{
    // Both Attach and OnCreate end here. The guard keeps a second call from adding the entries
    // twice and replacing the pop-up.
    if (m_bSetUp)
        return true;
    m_bSetUp = true;
    m_bPressed = false;
    m_bSelected = false;
    const ToolButtonRow* row = FindButtonRow(m_ButtonToolId);
    if (!row)
        return true;
    TOOL_ENTRY* first = nullptr;
    for (const ToolEntryRow& e : row->entries) {
        TOOL_ENTRY* entry = e.image ? AddEntry(e.toolId, e.image, e.labelId, e.tipId)
                                    : AddEntryWithResource(e.toolId, 6005, e.labelId, e.tipId);
        entry->m_bMissing = !ToolIsBuilt(e.toolId);
        // The button starts on its first member that works (crop in the knife's group).
        if (!first && !entry->m_bMissing)
            first = entry;
    }
    // With no built member the first entry is still made current, so the disabled button has a
    // picture and a tool id.
    if (!first && !m_Entries.empty())
        first = m_Entries.front().get();
    if (first)
        SetCurrentEntry(first);
    if (m_Entries.size() >= 2) {
        m_pPopup = new CQV_MivoToolsExtrasDialog(this);
        CQV_AppInstance* instance = m_pOwner ? m_pOwner->GetAppInstance() : nullptr;
        if (!m_pPopup->LoadDialog(instance, "CQVNS_MivoToolExtrasWindowController", nullptr, 2105))
            spdlog::warn("the tool group window could not be loaded");
        m_pPopup->m_HotToolId = m_ButtonToolId;
    }
    // Passing the present state back through the override applies m_bToolMissing, which disables a
    // button without a built tool as soon as it is bound.
    Enable(IsEnabled());
    return true;
}

void CQV_MivoToolsButton::Enable(bool enable)
{
    // A request to enable is dropped for a missing tool, so EnableButtons(true) can be called on
    // the whole panel without checking each button.
    CQV_ControlButton::Enable(enable && !m_bToolMissing);
    Redraw();
}

void CQV_MivoToolsButton::OnPress()
{
    if (m_pToolsOwner)
        m_pToolsOwner->SetCurrentButton(this, false);
    // Set after the panel call, because that call first deselects the current button, which is
    // this one when it is pressed again.
    m_bSelected = true;
    m_bPressed = true;
}

void CQV_MivoToolsButton::OnRelease(long x, long y)
{
    m_bPressed = false;
    // Releasing while the list is open picks the row at the pointer and closes the list; otherwise
    // the press has already done its work.
    if (m_pPopup && m_pPopup->IsWindowVisible())
        m_pPopup->OnPickPointer(x, y);
}

void CQV_MivoToolsButton::OnDragPointer(long x, long y)
{
    if (m_pPopup && m_pPopup->IsWindowVisible())
        m_pPopup->OnTrackPointer(x, y);
}

void CQV_MivoToolsButton::OnLongPress()
{
    // OnRelease clears m_bPressed, so a long press reported after the button was let go does not
    // open the list.
    if (m_bPressed && HasPopup())
        m_pPopup->Popup();
}

// ---- panel

CQV_MivoToolsUI::CQV_MivoToolsUI(CQV_MivoWorkspaceHost* pWorkspace) : m_pWorkspaceDialog(pWorkspace)
{
    SetDialogImpl(new CQVNS_Dialog_Impl(this));
}

CQV_MivoToolsDialog::CQV_MivoToolsDialog(CQV_MivoWorkspaceHost* pWorkspace) : CQV_MivoToolsUI(pWorkspace)
{
    // One button per table row, in table order; code that uses ButtonRows()[i] with m_Buttons[i]
    // depends on it.
    for (const ToolButtonRow& row : ButtonRows())
        m_Buttons.push_back(std::make_unique<CQV_MivoToolsButton>(this, row.toolId));
}

CQV_MivoToolsUI::~CQV_MivoToolsUI() = default;

CQV_MivoToolsButton* CQV_MivoToolsUI::GetButton(size_t index)
{
    return index < m_Buttons.size() ? m_Buttons[index].get() : nullptr;
}

bool CQV_MivoToolsUI::AttachControls()
{
    QV_RegisterToolsPanelViews();
    // Binds in the order of kAttachOrder rather than table order. The rows for tools 7 and 20 have
    // tag 0, which is not in that list, so their buttons get no view here.
    for (uint64_t tag : kAttachOrder)
        for (size_t i = 0; i < m_Buttons.size(); ++i)
            if (ButtonRows()[i].tag == tag)
                AttachControl(ButtonRows()[i].tag, m_Buttons[i].get());
    return true;
}

bool CQV_MivoToolsUI::OnInitDialog()
{
    // Must come before the tool tips, which are added only to buttons that have a view by then.
    AttachControls();
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (ButtonRows()[i].tipId && !m_Buttons[i]->IsNotAttached())
            m_ToolTips.AddTool(m_Buttons[i].get(), unsigned(ButtonRows()[i].tipId));
    // The panel starts on the workspace's current tool.
    const CQV_MivoData* document = m_pWorkspaceDialog ? m_pWorkspaceDialog->GetCurrentData() : nullptr;
    OnToolChanged(document ? document->m_ToolData.m_nTool : 0);
    spdlog::debug("Tools panel loaded");
    return true;
}

int CQV_MivoToolsUI::OnCommand(uint64_t command, int64_t*)
{
    return command == QV_FourCC("bTxt") ? 1 : 0;
}

bool CQV_MivoToolsUI::SelectTool(int32_t toolId)
{
    // Changes the tool without touching the highlight, which is left to OnToolChanged. The result
    // is true even without a workspace.
    if (m_pWorkspaceDialog)
        m_pWorkspaceDialog->SetTool(toolId);
    return true;
}

void CQV_MivoToolsUI::SetCurrentButton(CQV_MivoToolsButton* pButton)
{
    // A null button clears the highlight and leaves the workspace's tool as it is.
    if (m_pCurrentButton)
        m_pCurrentButton->SetSelected(false, 0);
    if (pButton && m_pWorkspaceDialog)
        m_pWorkspaceDialog->SetTool(pButton->GetToolId());
    m_pCurrentButton = pButton;
}

void CQV_MivoToolsDialog::SetCurrentButton(CQV_MivoToolsButton* pButton, bool)
{
    // Selecting the tool calls back OnToolChanged, which moves the highlight.
    CQV_MivoToolsUI::SetCurrentButton(pButton);
}

void CQV_MivoToolsUI::OnToolChanged(int32_t toolId)
{
    if (m_pCurrentButton)
        m_pCurrentButton->SetSelected(false, 0);
    // Crop and zoom out have no view of their own: the knife and zoom buttons show them.
    int32_t shown = ButtonToolFor(toolId);
    if (shown == 20)
        shown = 11;
    else if (shown == 7)
        shown = 6;
    CQV_MivoToolsButton* button = GetButtonForTool(shown);
    // The original id is passed, not the mapped one: for crop, shown is 11 but toolId stays 20, so
    // the knife button switches to its crop entry and picture.
    if (button)
        button->SetSelected(true, toolId);
    m_pCurrentButton = button;
}

void CQV_MivoToolsUI::EnableButtons(bool enable)
{
    for (const auto& button : m_Buttons)
        button->Enable(enable);
}

CQV_MivoToolsButton* CQV_MivoToolsUI::GetButtonForTool(int32_t toolId)
{
    // Any member's id leads to its group's button, so 3 returns the button of tool 2. For 7 and 20
    // this finds the buttons without a view, which is why OnToolChanged maps those ids first.
    const int32_t wanted = ButtonToolFor(toolId);
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        if (ButtonRows()[i].toolId == wanted)
            return m_Buttons[i].get();
    return nullptr;
}

// ---- pop-up

CQV_MivoToolsExtrasDialog::CQV_MivoToolsExtrasDialog(CQV_MivoToolsButton* pButton) : m_pButton(pButton)
{
    SetDialogImpl(new CQVNS_Window_Impl(this));
}

CQV_MivoToolsExtrasDialog::~CQV_MivoToolsExtrasDialog() = default;

void CQV_MivoToolsExtrasDialog::DrawRowIcon(CQV_GfxContext& gfx, const CQV_MivoToolsButtonUI::TOOL_ENTRY& entry,
                                            long x, long top)
{
    // A 16-pixel icon placed 6 below the top is centred in a 28-pixel row.
    entry.m_Icon.PlotInto(gfx.GetCGContext(), double(x), double(top + 6), 16, 16, true);
}

bool CQV_MivoToolsExtrasDialog::OnInitDialog()
{
    int64_t w = 200, ignored = 0;
    GetWindowSize(&w, &ignored);
    if (w <= 0)
        w = 200;
    const int64_t n = m_pButton ? int64_t(m_pButton->GetEntries().size()) : 0;
    // The height follows the number of members: four text tools give 112, seven shape tools 196.
    // Without a button or entries it is 0 and the dialog fails to initialise below.
    const int64_t h = m_RowHeight * n;
    m_RowsRect = CQV_Rect<long>(0, 0, 200, long(h));
    m_Width = 200;
    m_Height = h;
    // The canvases are twice the window's width because PreRenderRows puts a plain copy of each
    // row at 0 to 200 and a highlighted copy at 200 to 400.
    if (h <= 0 || !m_GfxWindow.Create(long(2 * w), long(h), 32) || !m_GfxRows.Create(long(2 * w), long(h), 32))
        return false;
    // The rows count from the top, as the window shows them.
    m_GfxWindow.FlipVertical();
    m_GfxRows.FlipVertical();
    CQV_FontDesc font;
    font.SetSize(10);
    m_GfxWindow.SetFont(font);
    m_GfxRows.SetFont(font);
    PreRenderRows();
    SetWindowSize(200, h);
    if (GetDialogImpl())
        QV_AttachToolExtrasView(GetDialogImpl()->GetWidget(), this);
    return true;
}

void CQV_MivoToolsExtrasDialog::PreRenderRows()
{
    const uint32_t theme = QV_GetToolExtrasThemeColour();
    long top = 0;
    // m_pButton is used unchecked: OnInitDialog gets here only with a positive height, which needs
    // a button with entries.
    for (const auto& entry : m_pButton->GetEntries()) {
        const CQV_Rect<long> plain(0, top, 200, top + long(m_RowHeight));
        m_GfxRows.FillRect(plain, theme);
        m_GfxRows.FrameRect(plain, kBlack);
        DrawRowIcon(m_GfxRows, *entry, 8, top);
        m_GfxRows.FillRect(CQV_Rect<long>(200, top, 400, top + long(m_RowHeight)), kHighlightGrey);
        DrawRowIcon(m_GfxRows, *entry, 208, top);
        top += long(m_RowHeight);
    }
}

void CQV_MivoToolsExtrasDialog::Popup()
{
    if (!m_pButton)
        return;
    QV_RECT r;
    m_pButton->GetScreenRect(&r);
    // Opens 12 to the right of the button, level with its top edge, in screen coordinates.
    SetWindowPosition(r.right + 12, r.top);
    ShowWindow(true);
    if (GetDialogImpl())
        GetDialogImpl()->BringToFront();
    QV_RedrawToolExtrasView(GetDialogImpl() ? GetDialogImpl()->GetWidget() : nullptr);
}

const CQV_MivoToolsButtonUI::TOOL_ENTRY* CQV_MivoToolsExtrasDialog::EntryAtY(long y) const
{
    if (!m_pButton || m_RowHeight <= 0)
        return nullptr;
    // Integer division finds the row: with a height of 28, y = 60 gives row 2, the third entry. In
    // a list of four, y = 112 gives row 4, past the end, and the result is null.
    const long row = y / long(m_RowHeight);
    const auto& entries = m_pButton->GetEntries();
    if (row < 0 || row >= long(entries.size()))
        return nullptr;
    return entries[size_t(row)].get();
}

int CQV_MivoToolsExtrasDialog::OnTrackPointer(long, long y)
{
    const CQV_MivoToolsButtonUI::TOOL_ENTRY* entry = EntryAtY(y);
    // A member not built yet is shown but never highlighted or picked.
    if (!entry || entry->m_bMissing)
        return 0;
    // The highlight stays on the last valid row when the pointer moves past the list's end or over
    // a greyed row. Only y counts, so drifting sideways does not lose it.
    m_HotToolId = entry->m_ToolId;
    QV_RedrawToolExtrasView(GetDialogImpl() ? GetDialogImpl()->GetWidget() : nullptr);
    return 0;
}

int CQV_MivoToolsExtrasDialog::OnPickPointer(long, long y)
{
    const CQV_MivoToolsButtonUI::TOOL_ENTRY* entry = EntryAtY(y);
    // The row is found afresh from the release point, not taken from m_HotToolId, so letting go on
    // a greyed row or below the list picks nothing even if another row is still highlighted. The
    // window closes in either case.
    if (entry && !entry->m_bMissing)
        m_pButton->SelectEntry(entry->m_ToolId);
    HideWindow();
    return 0;
}

void CQV_MivoToolsExtrasDialog::DrawRows()
{
    if (!m_GfxWindow.GetCGContext() || !m_pButton)
        return;
    const uint32_t theme = QV_GetToolExtrasThemeColour();
    const int32_t current = m_pButton->GetToolId();
    m_GfxWindow.SaveGState();
    long top = 0;
    for (const auto& entry : m_pButton->GetEntries()) {
        const CQV_Rect<long> row(0, top, 200, top + long(m_RowHeight));
        // The grey fill marks the row under the pointer; the small black square below marks the
        // tool the button currently stands for. They can be on different rows.
        m_GfxWindow.FillRect(row, entry->m_ToolId == m_HotToolId ? kHighlightGrey : theme);
        if (entry->m_ToolId == current)
            m_GfxWindow.FillRect(CQV_Rect<long>(2, top + 12, 6, top + 16), kBlack);
        DrawRowIcon(m_GfxWindow, *entry, 8, top);
        m_GfxWindow.DrawTextInRect(entry->m_Label, CQV_Rect<long>(28, top + 8, 200, top + long(m_RowHeight)), 4);
        // Washed last so that the icon and label fade too; an earlier wash would be drawn over.
        if (entry->m_bMissing)
            WashRow(m_GfxWindow, row, theme);
        top += long(m_RowHeight);
    }
    m_GfxWindow.RestoreGState();
}

CQV_GfxContext* CQV_MivoToolsExtrasDialog::DrawForView()
{
    // The rows are painted again on each request, so a changed highlight or current tool shows
    // after a redraw. Null tells the view that there is no canvas.
    DrawRows();
    return m_GfxWindow.GetCGContext() ? &m_GfxWindow : nullptr;
}
