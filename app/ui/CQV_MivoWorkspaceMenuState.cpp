// Menu state of the main window: which items are enabled, ticked and how Undo and
// Redo read, and the undo plumbing every edit of the workspace goes through.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoMatSizeList.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/properties/CQV_MivoPropertiesSectionUI4PosSize.h"
#include "app/ui/CQV_MivoWorkspaceUI.h"
#include "app/ui/Mivo_InterfaceLanguages.h"

namespace {

// Longest menu title, in bytes, that the Undo and Redo items take.
constexpr size_t kMenuStateTitleLimit = 127;
// The user's own mat sizes follow the presets in the mat-size menu.
constexpr int64_t kMatSizeItemFirstId = 6900;
// The custom-size item, always last in the mat-size menu.
constexpr unsigned long kCustomMatSizeText = 1128;

// Cuts a text to at most the limit in bytes without splitting a UTF-8 sequence, so the
// menu never shows a broken character.
std::string MenuStateCutTitle(std::string text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// "label (title)" when there is an action, else the label alone.
std::string MenuStateUndoTitle(const CQV_String& label, const CQV_UndoAction* action)
{
    std::string text = label.GetString() ? label.GetString() : "";
    if (action) {
        text += " (";
        text += action->m_Title.GetString() ? action->m_Title.GetString() : "";
        text += ")";
    }
    return MenuStateCutTitle(text, kMenuStateTitleLimit);
}

void MenuStateEnableButton(CQV_Control* button, bool enable)
{
    if (button)
        button->Enable(enable);
}

// A translated pattern with up to two "%s" for the same value; other '%' signs are
// kept as they stand, so a translation cannot make the formatting read past its value.
std::string MenuStateFormatTwice(const char* pattern, const char* value)
{
    std::string out;
    int used = 0;
    for (const char* p = pattern ? pattern : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && used < 2) {
            out += value ? value : "";
            ++used;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

bool MenuStateHasEffectSettings(const CQV_MivoObject* object)
{
    if (!object)
        return false;
    if (object->m_pRhinestoneSettings || object->m_pLatticeSettings || object->m_pLineFillSettings ||
        object->m_pPierceSettings || object->m_pRhinestone || object->m_pLattice || object->m_pLineFill ||
        object->m_pPierce)
        return true;
    for (const CQV_MivoObject* child : object->m_Children)
        if (MenuStateHasEffectSettings(child))
            return true;
    return false;
}

// Whether the object or one below it has a sub-path (what a count of them above zero says).
bool MenuStateHasSubPath(CQV_MivoObject* object)
{
    if (object->GetPathList(255)->GetSubPathCount() > 0)
        return true;
    for (CQV_MivoObject* child : object->m_Children)
        if (MenuStateHasSubPath(child))
            return true;
    return false;
}

// A preset item and the size (first, second, in 1/1000 inch) that ticks it.
struct MenuStateSizePreset {
    uint64_t id;
    int64_t first;
    int64_t second;
};

void MenuStateTickPresets(CQV_Menu* menu, const MenuStateSizePreset* presets, size_t count, uint64_t otherId,
                          bool known, int64_t first, int64_t second)
{
    if (!menu)
        return;
    bool matched = false;
    for (size_t i = 0; i < count; ++i) {
        const bool tick = known && presets[i].first == first && presets[i].second == second;
        matched = matched || tick;
        menu->CheckMenuItem(presets[i].id, false, tick);
    }
    menu->CheckMenuItem(otherId, false, known && !matched);
}

} // namespace

// ---- undo plumbing

CQV_UndoAction_Mivo* CQV_MivoWorkspaceUI::NewUndoAction(unsigned long textId, uint64_t flags)
{
    CQV_MivoData* document = GetCurrentData();
    if (!document)
        return nullptr;
    CQV_String title;
    if (!title.LoadString(textId))
        title = CQV_String("");
    return document->m_UndoManager.NewAction(document, title, flags);
}

CQV_UndoAction_Mivo* CQV_MivoWorkspaceUI::NewUndoAction(const CQV_String& title, uint64_t flags)
{
    CQV_MivoData* document = GetCurrentData();
    return document ? document->m_UndoManager.NewAction(document, title, flags) : nullptr;
}

void CQV_MivoWorkspaceUI::AddUndoAction(CQV_UndoAction_Mivo* action, uint64_t flags)
{
    (void)flags;
    if (!action)
        return;
    CQV_UndoManager_Mivo* manager = GetCurrentUndoManager();
    if (!manager) {
        delete action;
        return;
    }
    manager->Add(action);
    UpdateUndoMenu();
}

void CQV_MivoWorkspaceUI::UpdateUndoMenu()
{
    CQV_Menu* edit = GetEditMenu();
    CQV_UndoManager_Mivo* manager = GetCurrentUndoManager();
    if (!manager) {
        edit->SetItemTextId(4011, QV_FourCC("undV"), false);
        edit->SetItemTextId(4012, QV_FourCC("redV"), false);
        EnableUndo(false);
        EnableRedo(false);
        ShowDocumentModified();
        return;
    }
    const std::string undo = MenuStateUndoTitle(m_UndoLabel, manager->CanUndo() ? manager->GetUndoAction() : nullptr);
    const std::string redo = MenuStateUndoTitle(m_RedoLabel, manager->GetRedoAction());
    edit->SetItemText(undo.c_str(), QV_FourCC("undV"), false);
    edit->SetItemText(redo.c_str(), QV_FourCC("redV"), false);
    EnableUndo(manager->CanUndo());
    EnableRedo(manager->CanRedo());
    ShowDocumentModified();
}

// ---- enabling

void CQV_MivoWorkspaceUI::EnableUndo(bool enable)
{
    GetEditMenu()->EnableMenuItem(QV_FourCC("undV"), false, enable);
    if (CQV_MivoQuickbarUI* bar = GetQuickbar())
        MenuStateEnableButton(bar->GetButtonUndo(), enable);
}

void CQV_MivoWorkspaceUI::EnableRedo(bool enable)
{
    GetEditMenu()->EnableMenuItem(QV_FourCC("redV"), false, enable);
    if (CQV_MivoQuickbarUI* bar = GetQuickbar())
        MenuStateEnableButton(bar->GetButtonRedo(), enable);
}

void CQV_MivoWorkspaceUI::EnableCut(bool enable)
{
    GetEditMenu()->EnableMenuItem(QV_FourCC("cut "), false, enable);
    if (CQV_MivoQuickbarUI* bar = GetQuickbar())
        MenuStateEnableButton(bar->GetButtonCut(), enable);
}

void CQV_MivoWorkspaceUI::EnableCopy(bool enable)
{
    GetEditMenu()->EnableMenuItem(QV_FourCC("copy"), false, enable);
    if (CQV_MivoQuickbarUI* bar = GetQuickbar())
        MenuStateEnableButton(bar->GetButtonCopy(), enable);
}

void CQV_MivoWorkspaceUI::EnablePaste(bool enable)
{
    const bool on = enable && GetCurrentPage();
    CQV_Menu* edit = GetEditMenu();
    edit->EnableMenuItem(QV_FourCC("past"), false, on);
    // Paste in place and paste to fill take only the objects kept here.
    for (uint64_t id : {QV_FourCC("mPst"), QV_FourCC("mPsf")})
        edit->EnableMenuItem(id, false, on && !m_ObjectClipboard.IsEmpty());
    if (CQV_MivoQuickbarUI* bar = GetQuickbar())
        MenuStateEnableButton(bar->GetButtonPaste(), on);
}

void CQV_MivoWorkspaceUI::EnableSelectAll(bool enable)
{
    GetEditMenu()->EnableMenuItem(QV_FourCC("sall"), false, enable);
}

void CQV_MivoWorkspaceUI::UpdateFileMenu(bool enable)
{
    const bool on = enable && GetCurrentPage();
    static const uint64_t items[] = {QV_FourCC("clos"), QV_FourCC("clsa"), QV_FourCC("save"), QV_FourCC("svas"),
                                     QV_FourCC("rvrt"), QV_FourCC("mImp"), QV_FourCC("mImg"), QV_FourCC("mExp"),
                                     QV_FourCC("mTbm"), QV_FourCC("mS2C"), QV_FourCC("page"), QV_FourCC("prnt"),
                                     QV_FourCC("mShr")};
    CQV_Menu* file = GetFileMenu();
    for (uint64_t id : items)
        file->EnableMenuItem(id, false, on);
    if (CQV_Menu* account = FindMenuWithItem(QV_FourCC("mLgI")); account && account != file)
        account->EnableAllMenuItems(on);
}

void CQV_MivoWorkspaceUI::UpdateEditMenu(bool enable)
{
    const bool on = enable && GetCurrentPage();
    EnableUndo(on);
    EnableRedo(on);
    EnableCut(on);
    EnableCopy(on);
    EnablePaste(on);
    EnableDuplicateItem(on);
    GetEditMenu()->EnableMenuItem(QV_FourCC("sall"), false, on);
    GetEditMenu()->EnableMenuItem(QV_FourCC("mDsl"), false, on);
}

void CQV_MivoWorkspaceUI::EnablePageMenu(bool enable)
{
    GetPageMenu()->EnableAllMenuItems(enable && GetCurrentPage());
}

void CQV_MivoWorkspaceUI::EnableTextMenu(bool enable)
{
    GetTextMenu()->EnableAllMenuItems(enable && GetCurrentPage());
}

void CQV_MivoWorkspaceUI::EnableViewMenu(bool enable)
{
    GetViewMenu()->EnableAllMenuItems(enable && GetCurrentPage());
}

void CQV_MivoWorkspaceUI::EnableCutterMenu(bool enable)
{
    GetCutterMenu()->EnableAllMenuItems(enable && GetCurrentPage());
}

void CQV_MivoWorkspaceUI::EnableWindowMenu(bool enable)
{
    CQV_Menu* menu = GetWindowMenu();
    menu->EnableAllMenuItems(enable && GetCurrentPage());
    // The library is browsed without a project too: a design chosen then opens one.
    menu->EnableMenuItem(QV_FourCC("mWlb"), false, GetLibraryWindow() != nullptr);
}

// ---- menus that follow the selection

namespace {

bool MenuStateHoldsImage(const CQV_MivoObject* pObject)
{
    if (!pObject)
        return false;
    if (pObject->m_Type == kMivoTypeImage)
        return true;
    for (const CQV_MivoObject* child : pObject->m_Children)
        if (MenuStateHoldsImage(child))
            return true;
    return false;
}

// Whether Select All would find an object: a visible, unlocked one, inside open
// layer folders as it looks.
bool MenuStateHasSelectable(const CQV_MivoObject* parent)
{
    if (!parent)
        return false;
    for (const CQV_MivoObject* child : parent->m_Children) {
        if (!child->IsVisible() || child->IsLocked())
            continue;
        if (!child->IsFolder() || MenuStateHasSelectable(child))
            return true;
    }
    return false;
}

// What the page's tree holds that the menus ask about: hidden, visible, locked and
// unlocked objects, and an empty layer folder.
struct MenuStatePageFlags {
    bool hidden = false, shown = false, locked = false, unlocked = false, emptyFolder = false;
    bool All() const { return hidden && shown && locked && unlocked && emptyFolder; }
};

void MenuStateScanFlags(const CQV_MivoObject* parent, MenuStatePageFlags& flags)
{
    for (const CQV_MivoObject* child : parent->m_Children) {
        (child->m_Visible ? flags.shown : flags.hidden) = true;
        (child->IsLocked() ? flags.locked : flags.unlocked) = true;
        flags.emptyFolder = flags.emptyFolder || (child->IsFolder() && child->m_Children.empty());
        if (flags.All())
            return;
        MenuStateScanFlags(child, flags);
    }
}

// Set while the selection's menus are brought up to date together: they all take one
// walk of the page (on a page of many objects each walk costs the window a pause).
const MenuStatePageFlags* s_pMenuStateHeldFlags = nullptr;

MenuStatePageFlags MenuStatePageFlagsOf(const CQV_MivoPage* page)
{
    if (s_pMenuStateHeldFlags)
        return *s_pMenuStateHeldFlags;
    MenuStatePageFlags flags;
    if (page && page->m_pRoot)
        MenuStateScanFlags(page->m_pRoot, flags);
    return flags;
}

// Whether aligning the selection that way would move one of its objects by more
// than a thousandth of an inch: aligned objects offer no align.
void MenuStateEnableAlignItems(CQV_Menu* menu, const CQV_MivoSelection* pSelection, const CQV_Rect<double>* pPage)
{
    struct Way {
        uint64_t id;
        bool x, y;
        double at;  // 0 the low edge, 0.5 the centre, 1 the high edge
    };
    const Way ways[] = {{QV_FourCC("mOlL"), true, false, 0.0},   {QV_FourCC("mOlR"), true, false, 1.0},
                        {QV_FourCC("mOlT"), false, true, 0.0},   {QV_FourCC("mOlB"), false, true, 1.0},
                        {QV_FourCC("mOlC"), true, true, 0.5},    {QV_FourCC("mOlH"), true, false, 0.5},
                        {QV_FourCC("mOlV"), false, true, 0.5}};
    CQV_Rect<double> bounds;
    if (pPage)
        bounds = *pPage;
    else if (pSelection)
        pSelection->GetBounds(bounds, 0);
    constexpr double kStill = 1e-3;
    for (const Way& way : ways) {
        bool moves = false;
        for (int64_t i = 0; pSelection && !moves && i < pSelection->GetCount(); ++i) {
            const CQV_MivoObject* object = pSelection->GetAt(i);
            double x = 0, y = 0, w = 0, h = 0;
            object->GetPosition(&x, &y);
            object->GetSize(&w, &h);
            const double toX = bounds.left + (bounds.right - bounds.left - w) * way.at;
            const double toY = bounds.top + (bounds.bottom - bounds.top - h) * way.at;
            moves = (way.x && std::fabs(toX - x) > kStill) || (way.y && std::fabs(toY - y) > kStill);
        }
        menu->EnableMenuItem(way.id, false, moves);
    }
}

} // namespace

void CQV_MivoWorkspaceUI::EnableDistributeItems(CQV_Menu* menu, CQV_MivoSelection* selection)
{
    static const uint64_t items[] = {QV_FourCC("mODl"), QV_FourCC("mODr"), QV_FourCC("mODh"), QV_FourCC("mODx"),
                                     QV_FourCC("mODt"), QV_FourCC("mODb"), QV_FourCC("mODv"), QV_FourCC("mODy")};
    // Past this many the check would cost more than it tells: three or more are offered.
    constexpr int64_t kChecked = 2000;
    constexpr double kStill = 1e-3;
    const int64_t count = selection ? selection->GetCount() : 0;
    if (count > kChecked) {
        for (uint64_t id : items)
            menu->EnableMenuItem(id, false, true);
        return;
    }
    CQV_Rect<double> area;
    int flags = 0;
    CQV_MivoObject* back = nullptr;
    std::vector<CQV_MivoObject*> list;
    if (count > 0) {
        GetDistributeReference(*selection, &area, &flags, &back);
        for (int64_t i = 0; i < count; ++i)
            if (selection->GetAt(i) != back)
                list.push_back(selection->GetAt(i));
    }
    for (int how = kDistributeLeft; how <= kDistributeVerticalSpacing; ++how) {
        const bool vertical = how >= kDistributeTop;
        bool moves = false;
        for (const auto& [object, at] :
             CQV_MivoSelection::PlanDistribution(list, area, flags, vertical, how - (vertical ? kDistributeTop : 0))) {
            double x = 0, y = 0;
            object->GetPosition(&x, &y);
            if (std::fabs(at - (vertical ? y : x)) > kStill) {
                moves = true;
                break;
            }
        }
        menu->EnableMenuItem(items[how], false, moves);
    }
}

void CQV_MivoWorkspaceUI::UpdateObjectMenus(bool enable, CQV_MivoSelection* pSelection)
{
    const bool a = enable && GetCurrentPage();
    const int64_t n = pSelection ? pSelection->CountObjects(nullptr) : 0;
    const int64_t entries = pSelection ? pSelection->GetCount() : 0;
    CQV_MivoObject* first = entries > 0 ? pSelection->GetAt(0) : nullptr;
    const bool allText = pSelection && pSelection->IsAllText();
    bool ungroupable = false;
    if (entries == 1 && first) {
        const int32_t type = first->m_Type;
        ungroupable = (type == 1 || type == 4 || type == 8) && !first->GetTextOnPathPair(nullptr, nullptr);
    }
    // Each answer is settled by the first object that gives it: the scan stops there.
    bool effects = false;
    bool subPaths = false;
    int32_t clip = 0;
    bool clipFound = false;
    for (int64_t i = 0; i < entries && !(effects && subPaths && clipFound); ++i) {
        CQV_MivoObject* object = pSelection->GetAt(i);
        if (!object)
            continue;
        effects = effects || MenuStateHasEffectSettings(object);
        subPaths = subPaths || MenuStateHasSubPath(object);
        if (!clipFound && object->IsGroup()) {
            object->GetClip(&clip);
            clipFound = true;
        }
    }
    const bool clippable = entries >= 2 || (entries == 1 && first && first->IsGroup() && first->m_Children.size() >= 2);

    // The Object menu and its submenus: an item is switched wherever it is.
    CQV_Menu* object = GetObjectMenu();
    std::vector<CQV_Menu*> objectMenus{object};
    for (int i = 14; i <= 19; ++i)
        objectMenus.push_back(&m_Menus[i]);
    auto set = [&objectMenus](uint64_t id, bool on) {
        for (CQV_Menu* menu : objectMenus)
            menu->EnableMenuItem(id, false, on);
    };
    // Show, hide, lock and unlock all are offered while there is something to change.
    const MenuStatePageFlags flags = a ? MenuStatePageFlagsOf(GetCurrentPage()) : MenuStatePageFlags();
    set(QV_FourCC("mObs"), a && flags.hidden);
    set(QV_FourCC("mObH"), a && flags.shown);
    set(QV_FourCC("mObk"), a && flags.locked);
    set(QV_FourCC("mObL"), a && flags.unlocked);
    // Grouping, distributing, aligning within the selection and making a clip take
    // two selected objects or more: one layer folder counts as one.
    set(QV_FourCC("mObg"), a && entries > 1);
    set(QV_FourCC("mObu"), a && ungroupable);
    for (uint64_t id : {QV_FourCC("mObh"), QV_FourCC("mObl"), QV_FourCC("mOdu"), QV_FourCC("mOdr"), QV_FourCC("mObb")})
        set(id, a && n > 0);
    set(QV_FourCC("mOrx"), a && effects);
    // Any sub-path at all lets merge run.
    set(QV_FourCC("mOmg"), a && subPaths);
    // Path Details lists the selection's paths (none: an empty list); it needs a page.
    set(QV_FourCC("mNdt"), a);
    for (int i = 14; i <= 19; ++i) {
        CQV_Menu* sub = &m_Menus[i];
        if (sub->GetMenuItemIndex(QV_FourCC("mOlP")) >= 0) {
            // The align commands work within the selection's bounds, or the page's
            // relative to the page: each is offered while it would move an object; the
            // reference choice stays offered.
            sub->EnableAllMenuItems(a && n > 0);
            CQV_Rect<double> page;
            const bool toPage = Mivo_GetAppSettings().m_bAlignRelative && Mivo_GetAlignPageRect(GetCurrentData(), &page);
            MenuStateEnableAlignItems(sub, a && (entries > 1 || (toPage && entries > 0)) ? pSelection : nullptr,
                                      toPage ? &page : nullptr);
        } else if (sub->GetMenuItemIndex(QV_FourCC("mODp")) >= 0) {
            sub->EnableAllMenuItems(a && entries > 1);
            EnableDistributeItems(sub, a && entries > 1 ? pSelection : nullptr);
        } else if (sub->GetMenuItemIndex(QV_FourCC("mOaF")) >= 0 || sub->GetMenuItemIndex(QV_FourCC("mOth")) >= 0) {
            // Arranging and transforming move the selected objects.
            sub->EnableAllMenuItems(a && n > 0);
        } else if (sub->GetMenuItemIndex(QV_FourCC("mCPm")) < 0 && sub->GetMenuItemIndex(QV_FourCC("mCMm")) < 0) {
            sub->EnableAllMenuItems(a);
        }
    }
    set(QV_FourCC("mCPm"), a && clippable);
    set(QV_FourCC("mCMm"), a && clippable);
    set(QV_FourCC("mCPr"), a && clip == 1);
    set(QV_FourCC("mCMr"), a && clip == 2);
    EnableCut(a && n > 0);
    EnableCopy(a && n > 0);
    EnableDuplicateItem(a && n > 0);

    CQV_Menu* effectsMenu = GetEffectsMenu();
    static const uint64_t anyObject[] = {
        QV_FourCC("mOrh"), QV_FourCC("mOLt"), QV_FourCC("mOsh"), QV_FourCC("mOWd"), QV_FourCC("mO3r"),
        QV_FourCC("mOAr"), QV_FourCC("mOBr"), QV_FourCC("mOBl"), QV_FourCC("mOWv"), QV_FourCC("mOWr"),
        QV_FourCC("mOTc"), QV_FourCC("mOTu"), QV_FourCC("mOlf"), QV_FourCC("mOpc"), QV_FourCC("mOSy"),
        QV_FourCC("mObW"), QV_FourCC("mOds")};
    // The distortions and shadows open the windows of the effects' factory.
    static const uint64_t byFactory[] = {QV_FourCC("mO3r"), QV_FourCC("mOAr"), QV_FourCC("mOBr"), QV_FourCC("mOBl"),
                                         QV_FourCC("mOWv"), QV_FourCC("mOWr"), QV_FourCC("mOTc"), QV_FourCC("mOTu"),
                                         QV_FourCC("mObW"), QV_FourCC("mOds")};
    const bool factory = Mivo_HasEffectDialogFactory();
    for (uint64_t id : anyObject) {
        const bool needsFactory = std::find(std::begin(byFactory), std::end(byFactory), id) != std::end(byFactory);
        effectsMenu->EnableMenuItem(id, false, a && n > 0 && (factory || !needsFactory));
    }
    effectsMenu->EnableMenuItem(QV_FourCC("mOKn"), false, a && entries > 1);
    effectsMenu->EnableMenuItem(QV_FourCC("mOOp"), false, a && entries > 1);
    for (uint64_t id : {QV_FourCC("mOPz"), QV_FourCC("mOQR")})
        effectsMenu->EnableMenuItem(id, false, a);
    // Nesting works on the whole page; without its dialog it could do nothing.
    effectsMenu->EnableMenuItem(QV_FourCC("mONs"), false, a && Mivo_HasEffectDialogFactory());
    // The image effects change pictures: offered when the selection holds one.
    bool pictures = false;
    for (int64_t i = 0; a && !pictures && i < entries; ++i)
        pictures = MenuStateHoldsImage(pSelection->GetAt(i));
    for (uint64_t id : {QV_FourCC("mIbw"), QV_FourCC("mIgr"), QV_FourCC("mIhf"), QV_FourCC("mIbr")})
        effectsMenu->EnableMenuItem(id, false, pictures && factory);
    GetEditMenu()->EnableMenuItem(QV_FourCC("mDsl"), false, a && entries > 0);
    // Select All is offered while the page holds an object it would select.
    GetEditMenu()->EnableMenuItem(QV_FourCC("sall"), false,
                                  a && MenuStateHasSelectable(GetCurrentPage()->m_pRoot));

    GetTextMenu()->EnableMenuItem(QV_FourCC("mNtx"), false, a && allText);
    // Sizes and the object menu's conversion act on text only.
    set(QV_FourCC("mO2P"), a && allText);
    if (CQV_Menu* sizes = FindMenuWithItem(QV_FourCC("mTs1")))
        sizes->EnableAllMenuItems(a && allText);
    GetTextMenu()->EnableMenuItem(QV_FourCC("mFPv"), false, a && allText);
}

namespace {

// The path rules on one menu: booleans by how many objects are selected.
void MenuStateApplyPathRules(CQV_Menu* menu, bool enable, const CQV_MivoSelection* selection, bool withTextItems)
{
    const int64_t count = selection ? selection->GetCount() : 0;
    const bool several = selection && selection->IsMultiple();
    menu->EnableAllMenuItems(true);
    menu->EnableMenuItem(QV_FourCC("mNun"), false, enable && several);
    for (uint64_t id : {QV_FourCC("mNin"), QV_FourCC("mNex"), QV_FourCC("mNab"), QV_FourCC("mNba")})
        menu->EnableMenuItem(id, false, enable && count == 2);
    for (uint64_t id : {QV_FourCC("mNsm"), QV_FourCC("mNrv"), QV_FourCC("mNcl"), QV_FourCC("mNjn"), QV_FourCC("mNof"),
                        QV_FourCC("mN2p")})
        menu->EnableMenuItem(id, false, enable && count >= 1);
    if (withTextItems)
        for (uint64_t id : {QV_FourCC("mNsp"), QV_FourCC("mNtx")})
            menu->EnableMenuItem(id, false, enable && count >= 1);
}

} // namespace

void CQV_MivoWorkspaceUI::UpdatePathMenu(bool enable, CQV_MivoSelection* pSelection)
{
    MenuStateApplyPathRules(GetPathMenu(), enable, pSelection, true);
}

void CQV_MivoWorkspaceUI::UpdatePathPopupMenu(CQV_Menu* pMenu)
{
    if (!pMenu)
        return;
    CQV_MivoPage* page = GetCurrentPage();
    if (!page) {
        pMenu->DisableAllMenuItems();
        return;
    }
    MenuStateApplyPathRules(pMenu, true, &page->m_Selection, false);
}

void CQV_MivoWorkspaceUI::UpdateLayerMenu()
{
    CQV_MivoPage* page = GetCurrentPage();
    const bool p = page != nullptr;
    const bool s = p && page->m_Selection.GetCount() > 0;
    CQV_MivoData* document = GetCurrentData();
    CQV_Menu* layer = GetLayerMenu();
    for (uint64_t id : {QV_FourCC("mLyf"), QV_FourCC("mLvt"), QV_FourCC("mLlt")})
        layer->EnableMenuItem(id, false, p);
    // Showing, hiding, locking and unlocking all is offered while it changes something.
    const MenuStatePageFlags flags = p ? MenuStatePageFlagsOf(page) : MenuStatePageFlags();
    layer->EnableMenuItem(QV_FourCC("mLsw"), false, flags.hidden);
    layer->EnableMenuItem(QV_FourCC("mLhd"), false, flags.shown);
    layer->EnableMenuItem(QV_FourCC("mLlk"), false, flags.unlocked);
    layer->EnableMenuItem(QV_FourCC("mLun"), false, flags.locked);
    for (uint64_t id : {QV_FourCC("mLyd"), QV_FourCC("mLyc"), QV_FourCC("mLy0"), QV_FourCC("mLy1"), QV_FourCC("mLy2"),
                        QV_FourCC("mLy3"), QV_FourCC("mLyp")})
        layer->EnableMenuItem(id, false, s);
    layer->EnableMenuItem(QV_FourCC("mLyv"), false, s && document && document->GetPageCount() > 1);
    // Removing empty folders is offered only while there is one to remove.
    layer->EnableMenuItem(QV_FourCC("mLxE"), false, flags.emptyFolder);
}

void CQV_MivoWorkspaceUI::RefreshSelectionMenus()
{
    ++m_nSelectionMenuRefreshes;
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoSelection* selection = page ? &page->m_Selection : nullptr;
    if (page) {
        const MenuStatePageFlags flags = MenuStatePageFlagsOf(page);
        struct Held {
            const MenuStatePageFlags* was;
            ~Held() { s_pMenuStateHeldFlags = was; }
        } held{s_pMenuStateHeldFlags};
        s_pMenuStateHeldFlags = &flags;
        UpdateObjectMenus(true, selection);
        UpdatePathMenu(selection->GetCount() > 0, selection);
        UpdateLayerMenu();
        UpdateAlignMenu();
        UpdateDistributeMenu();
        EnablePaste(CanPaste());
    }
    UpdateUndoMenu();
    UpdateGuideItems();
    DisableUnbuiltCommands();
}

void CQV_MivoWorkspaceUI::RefreshMenuState()
{
    const bool enable = GetCurrentPage() != nullptr;
    UpdateFileMenu(enable);
    UpdateEditMenu(enable);
    EnablePageMenu(enable);
    UpdatePathMenu(enable, nullptr);
    EnableTextMenu(enable);
    EnableViewMenu(enable);
    EnableCutterMenu(enable);
    EnableWindowMenu(enable);
    UpdateObjectMenus(enable, nullptr);
    UpdateSnapMenu();
    TickViewItems();
    // The selection, the steps and the clipboard last: they narrow what the
    // project alone allows.
    RefreshSelectionMenus();
}

void CQV_MivoWorkspaceUI::TickViewItems()
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    CQV_MivoControlMatUI* mat = GetMatControl();
    const struct {
        uint64_t id;
        bool on;
    } ticks[] = {{QV_FourCC("mSrl"), mat ? mat->AreRulersShown() : settings.m_bShowRulers},
                 {QV_FourCC("mDou"), settings.m_bOutlinesOnly},
                 {QV_FourCC("mGrd"), settings.m_bShowGrid},
                 {QV_FourCC("mPrO"), settings.m_bPrintOutlinesOnly},
                 {QV_FourCC("mVSd"), settings.m_bSnapGuide}};
    for (const auto& tick : ticks)
        if (CQV_Menu* menu = FindMenuWithItem(tick.id))
            menu->CheckMenuItem(tick.id, false, tick.on);
    TickUnitItems(FindMenuWithItem(QV_FourCC("mRu1")));
    CQV_MivoData* document = GetCurrentData();
    if (CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mMoH"))) {
        menu->CheckMenuItem(QV_FourCC("mMoH"), false, document && document->m_Orientation == 0);
        menu->CheckMenuItem(QV_FourCC("mMoV"), false, document && document->m_Orientation == 1);
    }
    // Project information is about a document.
    if (CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mWNt")))
        menu->EnableMenuItem(QV_FourCC("mWNt"), false, document != nullptr);
    UpdateMatSizeMenu(nullptr);
    UpdateMaterialSizeMenu(nullptr);
    UpdateAlignMenu();
    UpdateDistributeMenu();
}

namespace {

// Menu items whose commands have no working handler yet (their windows or their
// logic are still to come): disabled rather than enabled and silent. A command
// leaves the list with the work that makes it do something.
constexpr uint64_t kUnbuiltCommands[] = {
    QV_FourCC("mPbC"),
    QV_FourCC("mOBg"), QV_FourCC("mOTl"), QV_FourCC("mDWM"),
    QV_FourCC("mCon")};

} // namespace

void CQV_MivoWorkspaceUI::DisableUnbuiltCommands()
{
    for (uint64_t id : kUnbuiltCommands) {
        for (CQV_Menu& menu : m_Menus)
            if (menu.GetMenuItemIndex(id) >= 0)
                menu.EnableMenuItem(id, false, false);
    }
}

// ---- check marks

CQV_Menu* CQV_MivoWorkspaceUI::FindMenuWithItem(uint64_t id)
{
    for (CQV_Menu& menu : m_Menus)
        if (menu.GetMenuItemIndex(id) >= 0)
            return &menu;
    return nullptr;
}

void CQV_MivoWorkspaceUI::UpdateAlignMenu()
{
    const bool relative = Mivo_GetAppSettings().m_bAlignRelative;
    if (CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mOlP"))) {
        menu->CheckMenuItem(QV_FourCC("mOlP"), false, relative);
        menu->CheckMenuItem(QV_FourCC("mOlS"), false, !relative);
    }
}

void CQV_MivoWorkspaceUI::UpdateDistributeMenu()
{
    const long reference = Mivo_GetAppSettings().m_nDistributeReference;
    if (CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mODp"))) {
        menu->CheckMenuItem(QV_FourCC("mODp"), false, reference == 0);
        menu->CheckMenuItem(QV_FourCC("mODs"), false, reference == 1);
        menu->CheckMenuItem(QV_FourCC("mODB"), false, reference == 2);
    }
}

void CQV_MivoWorkspaceUI::TickMatSizeItems(CQV_Menu* pMenu)
{
    static const MenuStateSizePreset presets[] = {{QV_FourCC("mSz1"), 12000, 6000},
                                                  {QV_FourCC("mSz2"), 12000, 12000},
                                                  {QV_FourCC("mSz3"), 24000, 12000},
                                                  {QV_FourCC("mSz4"), 11000, 8500},
                                                  {QV_FourCC("mSz6"), 16540, 11690},
                                                  {QV_FourCC("mSz7"), 11690, 8270}};
    int64_t first = 0, second = 0;
    CQV_MivoData* document = GetCurrentData();
    if (document)
        document->GetMatSizeRaw(&first, &second);
    CQV_Menu* menu = pMenu ? pMenu : &m_Menus[10];
    MenuStateTickPresets(menu, presets, std::size(presets), QV_FourCC("mSz5"), document != nullptr, first, second);
    // A size of the user's list (the one last chosen by name) ticks its own item instead.
    CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr);
    if (!document || !sizes || !menu->IsMenuItemChecked(QV_FourCC("mSz5"), false))
        return;
    for (int64_t i = 0; i < sizes->GetCount(); ++i)
        menu->CheckMenuItem(uint64_t(kMatSizeItemFirstId + i), false, false);
    int64_t index = -1;
    if (sizes->FindSize(Mivo_GetAppSettings().m_strLastMatCustom, first, second, &index) && index >= 0) {
        menu->CheckMenuItem(QV_FourCC("mSz5"), false, false);
        menu->CheckMenuItem(uint64_t(kMatSizeItemFirstId + index), false, true);
    }
}

void CQV_MivoWorkspaceUI::RebuildMatSizeMenu()
{
    CQV_Menu* menu = &m_Menus[10];
    for (int64_t i = 0; i < m_nMatSizeMenuCount; ++i)
        menu->RemoveMenu(uint64_t(kMatSizeItemFirstId + i), false);
    m_nMatSizeMenuCount = 0;
    // The custom-size item keeps its place (and its key letter) as the last item.
    int64_t at = menu->GetMenuItemIndex(QV_FourCC("mSz5"));
    if (at < 0)
        at = menu->GetMenuItemCount();
    if (CQV_MivoMatSizeList* sizes = CQV_MivoMatSizeList::Find(nullptr)) {
        for (int64_t i = 0; i < sizes->GetCount(); ++i) {
            const CQV_MivoMatSize* entry = sizes->GetAt(i);
            if (!entry)
                continue;
            double width = 0, height = 0;
            CQV_MivoMatSizeList::GetEntrySize(entry, entry->nUnit, &width, &height);
            const char* name = entry->strName.GetString() ? entry->strName.GetString() : "";
            char text[256];
            if (entry->nUnit == 1)
                std::snprintf(text, sizeof(text), "%s (%.2f x %.2f cm)", name, width, height);
            else if (entry->nUnit == 2)
                std::snprintf(text, sizeof(text), "%s (%.2f x %.2f mm)", name, width, height);
            else
                std::snprintf(text, sizeof(text), "%s (%.2f\" x %.2f\")", name, width, height);
            menu->InsertMenuText(at++, uint64_t(kMatSizeItemFirstId + i), text, 0, 0, 0);
            ++m_nMatSizeMenuCount;
        }
    }
    menu->SetItemTextId(kCustomMatSizeText, QV_FourCC("mSz5"), false);
    UpdateMatSizeMenu(nullptr);
}

void CQV_MivoWorkspaceUI::UpdateCustomMatSizeMenu()
{
    RebuildMatSizeMenu();
    if (CQV_MivoPropertiesUI4* properties = GetPropertiesUI())
        properties->RefreshSections();
}

void CQV_MivoWorkspaceUI::TickMaterialSizeItems(CQV_Menu* pMenu)
{
    static const MenuStateSizePreset presets[] = {
        {QV_FourCC("mPz1"), 12000, 12000}, {QV_FourCC("mPz2"), 11000, 8500},  {QV_FourCC("mPz3"), 8000, 8000},
        {QV_FourCC("mPz4"), 6000, 6000},   {QV_FourCC("mPz5"), 16540, 11690}, {QV_FourCC("mPz6"), 24000, 12000}};
    int64_t first = 0, second = 0;
    CQV_MivoData* document = GetCurrentData();
    if (document)
        document->GetMaterialSizeRaw(&first, &second);
    MenuStateTickPresets(pMenu ? pMenu : FindMenuWithItem(QV_FourCC("mPz7")), presets, std::size(presets),
                         QV_FourCC("mPz7"), document != nullptr, first, second);
}

void CQV_MivoWorkspaceUI::TickSnapItems()
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const struct {
        uint64_t id;
        bool on;
    } ticks[] = {{QV_FourCC("mVSg"), settings.m_bSnapGrid},
                 {QV_FourCC("mVSb"), settings.m_bSnapObj},
                 {QV_FourCC("mVSc"), settings.m_bSnapObjc},
                 {QV_FourCC("mVSl"), settings.m_bSnapObjl}};
    for (const auto& tick : ticks)
        if (CQV_Menu* menu = FindMenuWithItem(tick.id))
            menu->CheckMenuItem(tick.id, false, tick.on);
    // Centres and lines only mean something while objects are snapped to.
    for (uint64_t id : {QV_FourCC("mVSc"), QV_FourCC("mVSl")})
        if (CQV_Menu* menu = FindMenuWithItem(id))
            menu->EnableMenuItem(id, false, settings.m_bSnapObj);
}

// ---- cutter and account

void CQV_MivoWorkspaceUI::RebuildCutterItems()
{
    CQV_Menu* menu = GetCutterListMenu();
    const int64_t base = std::max<int64_t>(0, m_nCutterSubmenuBaseCount);
    while (menu->GetMenuItemCount() > base)
        if (!menu->RemoveLastMenuItem())
            break;
    menu->UncheckAllMenuItems();
    AppendCutterItems(menu);
}

void CQV_MivoWorkspaceUI::AppendCutterItems(CQV_Menu* menu)
{
    m_nCutterMenuCount = 0;
    CQV_MivoCutterList* list = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
    if (!list)
        return;
    for (int64_t i = 0; i < list->GetCount(); ++i) {
        CQV_MivoCutter* cutter = list->GetAt(i);
        CQV_String name;
        if (cutter)
            cutter->GetDisplayName(name);
        const uint64_t id = uint64_t(QV_CUTTER_MENU_FIRST_ID + i);
        menu->AppendMenu(id, name, 0, 0, 0, false);
        menu->CheckMenuItem(id, false, cutter && cutter == list->m_pCurrent);
    }
    m_nCutterMenuCount = list->GetCount();
}

void CQV_MivoWorkspaceUI::UpdateLoginMenu()
{
    CQV_Menu* menu = FindMenuWithItem(QV_FourCC("mLgI"));
    if (!menu)
        return;
    if (!CQV_MivoDigiKey::IsValid(m_Account)) {
        menu->SetItemTextId(1429, QV_FourCC("mLgI"), false);
        return;
    }
    CQV_String pattern;
    pattern.LoadString(1430);
    const std::string text = MenuStateFormatTwice(pattern.GetString(), m_Account.GetUserName().GetString());
    menu->SetItemText(text.c_str(), QV_FourCC("mLgI"), false);
}

int64_t CQV_MivoWorkspaceUI::CountSelectedEntries() const
{
    CQV_MivoPage* page = GetCurrentPage();
    return page ? page->m_Selection.GetCount() : 0;
}

// ---- set-up once the menus are built

void CQV_MivoWorkspaceUI::SetupMenuItems()
{
    // Commands this edition does not offer.
    CQV_Menu* effects = GetEffectsMenu();
    for (uint64_t id : {QV_FourCC("mOWd"), QV_FourCC("mO3d"), QV_FourCC("mOTl"), QV_FourCC("mOcs"), QV_FourCC("mOBw"),
                        QV_FourCC("mOBg"), QV_FourCC("mOPr"), QV_FourCC("mORe"), QV_FourCC("mOSm")})
        effects->RemoveMenu(id, false);
    GetCutterMenu()->RemoveMenu(QV_FourCC("mCon"), false);
    GetCutterMenu()->RemoveMenu(QV_FourCC("mPra"), false);
    m_Menus[10].RemoveMenu(QV_FourCC("mSz1"), false);
    m_Menus[10].RemoveMenu(QV_FourCC("mSz4"), false);
    GetViewMenu()->RemoveMenu(QV_FourCC("mScc"), false);
    CQV_Menu* file = GetFileMenu();
    if (file->GetMenuItemCount() > 12)
        file->RemoveMenu(12, true);
    file->RemoveMenu(QV_FourCC("mFCM"), false);
    GetLayerMenu()->RemoveMenu(QV_FourCC("mLyv"), false);

    file->EnableMenuItem(QV_FourCC("mPbC"), false, true);
    file->EnableMenuItem(QV_FourCC("mShr"), false, true);

    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    file->CheckMenuItem(QV_FourCC("mPrO"), false, settings.m_bPrintOutlinesOnly);
    CQV_Menu* view = GetViewMenu();
    view->CheckMenuItem(QV_FourCC("mGrd"), false, settings.m_bShowGrid);
    view->CheckMenuItem(QV_FourCC("mSrl"), false, settings.m_bShowRulers);
    view->CheckMenuItem(QV_FourCC("mScc"), false, settings.m_bShowMatCakeCircles);
    view->CheckMenuItem(QV_FourCC("mDou"), false, settings.m_bOutlinesOnly);

    UpdateObjectMenus(false, nullptr);
    UpdatePathMenu(false, nullptr);
    UpdateLayerMenu();
    OnMenusBuiltHook1(true);
    OnMenusBuiltHook2();
    UpdateSnapMenu();
    OnMenusBuiltHook3(nullptr);
    UpdateAlignMenu();
    UpdateDistributeMenu();
    RebuildMatSizeMenu();

    GetWindowMenu()->RemoveMenu(QV_FourCC("mWns"), false);
    GetWindowMenu()->RemoveMenu(QV_FourCC("mWpl"), false);

    // The languages this edition is translated into.
    FillLanguageMenu(GetLanguageMenu());

    const int64_t count = effects->GetMenuItemCount();
    CQV_Menu probe;
    if (count > 0 && effects->GetSubMenu(count - 1, &probe))
        effects->RemoveMenu(uint64_t(count - 1), true);
}

void CQV_MivoWorkspaceUI::FillLanguageMenu(CQV_Menu* pMenu)
{
    // One item per language the resources hold. The menu file names them with their
    // mnemonics; a language it lacks is added under its own name.
    size_t count = 0;
    const MIVO_INTERFACE_LANGUAGE* languages = Mivo_GetInterfaceLanguages(&count);
    for (size_t i = 0; i < count; ++i) {
        const bool listed = pMenu->GetMenuItemIndex(languages[i].command) >= 0;
        const bool exists = Mivo_LanguageFolderExists(languages[i]);
        if (listed && !exists)
            pMenu->RemoveMenu(languages[i].command, false);
        else if (!listed && exists)
            pMenu->AppendMenu(languages[i].command, CQV_String(languages[i].pName), 0, 0, 0, false);
    }
    // The system-language item does nothing here: it goes.
    if (pMenu->GetMenuItemIndex(QV_FourCC("mlD1")) >= 0)
        pMenu->RemoveMenu(QV_FourCC("mlD1"), false);
    TickLanguageMenu();
}

void CQV_MivoWorkspaceUI::TickLanguageMenu()
{
    // No stored choice means the English texts.
    const CQV_String& stored = Mivo_GetAppSettings().m_strLangCode;
    const char* current = stored.GetLength() > 0 ? stored.GetString() : "EN";
    size_t count = 0;
    const MIVO_INTERFACE_LANGUAGE* languages = Mivo_GetInterfaceLanguages(&count);
    CQV_Menu* menu = GetLanguageMenu();
    for (size_t i = 0; i < count; ++i)
        if (menu->GetMenuItemIndex(languages[i].command) >= 0)
            menu->CheckMenuItem(languages[i].command, false, std::string(languages[i].pCode) == current);
}
