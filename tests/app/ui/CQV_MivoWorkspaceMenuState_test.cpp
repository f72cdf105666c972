/*
 * Checks which menu items and quick bar buttons are enabled, ticked, labelled or removed as the
 * document, selection, settings and sign-in change. The fixture attaches small native menus to a
 * test workspace and fills them with items known by four-character codes. A test typically opens a
 * document, puts objects on its page, selects some, calls one of the workspace's update methods
 * and reads the menus back. Settings, undo hooks, the effect dialog factory and an environment
 * variable are shared by the whole process, so what a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoUndoFormatV5.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/effects/CQV_MivoFxDialogs.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/core/QV_Resources.h"
#include "tests/app/ui/TestWorkspace.h"

namespace {

// A workspace whose menus are small native menus holding the items under test,
// with a document of one page and a quick bar.
class MenuStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Qt application has to exist before Bind creates the first QMenu, since Qt widgets
        // cannot be made without one.
        QV_TestQtApp();
        Mivo_RegisterUndoFormat();
        // The hook is global: it is kept for TearDown and switched off so that steps recorded here
        // do not trigger it.
        m_SavedAutoSave = g_MivoUndoAutoSave;
        g_MivoUndoAutoSave = nullptr;
        // UpdateUndoMenu and UpdateObjectMenus also drive the bar's buttons, which the tests read
        // next to the menu items.
        m_Workspace.m_pQuickbar = new CQV_MivoQuickbarUI(&m_Workspace);
        // These are the stems of the labels shown while a document is open; a step's title is
        // added in brackets, as in "Undo (title)".
        m_Workspace.m_UndoLabel = CQV_String("Undo");
        m_Workspace.m_RedoLabel = CQV_String("Redo");
        // Each item starts with its own code as text, so a test that reads a proper label knows an
        // update has written it.
        Bind(m_Workspace.GetEditMenu(), {"undV", "redV", "cut ", "copy", "past", "sall", "mDsl"});
        Bind(m_Workspace.GetObjectMenu(), {"mObg", "mObu", "mObh"});
        Bind(&m_Workspace.m_Menus[14], {"mOlP", "mOlS"});
        Bind(&m_Workspace.m_Menus[15], {"mODp", "mODs", "mODB"});
        Bind(&m_Workspace.m_Menus[16], {"mCPm", "mCPr"});
        Bind(&m_Workspace.m_Menus[17], {"mCMm", "mCMr"});
        Bind(m_Workspace.GetPathMenu(), {"mNun", "mNin", "mNex", "mNab", "mNba", "mNsm"});
        Bind(m_Workspace.GetTextMenu(), {"mNtx", "mFPv"});
        Bind(m_Workspace.GetEffectsMenu(), {"mOrh", "mOKn", "mOPz"});
        Bind(&m_Workspace.m_Menus[10], {"mSz1", "mSz2", "mSz3", "mSz4", "mSz5"});
        Bind(&m_Workspace.m_Menus[12], {"mPz1", "mPz2", "mPz3", "mPz4", "mPz5", "mPz6", "mPz7"});
        Bind(&m_Workspace.m_Menus[33], {"mLgI"});
    }

    void TearDown() override
    {
        // Clears the format that SetUp registered, so later tests do not inherit it.
        g_MivoNewUndoFormat = nullptr;
        g_MivoUndoAutoSave = m_SavedAutoSave;
    }

    // Attaches a new, empty native menu and appends one item per code. Binding a menu a second
    // time therefore starts it afresh, while the earlier native menu stays alive in m_Natives.
    void Bind(CQV_Menu* menu, std::initializer_list<const char*> codes)
    {
        m_Natives.push_back(std::make_unique<QMenu>());
        menu->AttachNativeMenu(m_Natives.back().get());
        for (const char* code : codes)
            menu->AppendMenuText(Code(code), code, 0, 0, 0, false);
    }

    // Packs the first four bytes with the first one highest: "copy" (63 6F 70 79) becomes
    // 0x636F7079. Codes must have four characters, which is why "cut " ends in a space. The cast
    // to uint8_t keeps a byte above 127 from being sign-extended over the others.
    static uint64_t Code(const char* code)
    {
        return (uint64_t(uint8_t(code[0])) << 24) | (uint64_t(uint8_t(code[1])) << 16) |
               (uint64_t(uint8_t(code[2])) << 8) | uint64_t(uint8_t(code[3]));
    }

    // Adds a document with at least one page, makes it the current one and gives its undo manager
    // room for 50 steps. Returns null when the list refuses the document, so callers check the
    // page before using it.
    CQV_MivoPage* OpenDocument()
    {
        CQV_MivoDataList* list = m_Workspace.GetDataList();
        auto* document = new CQV_MivoData(list);
        if (!document->GetCurrentPage())
            document->AddPage(new CQV_MivoPage(document));
        if (!list->AddDocument(document, true))
            return nullptr;
        // The new document is taken to be the last in the list, so its index is the count less
        // one.
        list->SetCurrentDocument(list->GetDocumentCount() - 1);
        m_Workspace.GetCurrentUndoManager()->SetLimit(50);
        return m_Workspace.GetCurrentPage();
    }

    std::string Text(CQV_Menu* menu, const char* code)
    {
        CQV_String text;
        menu->GetItemText(&text, Code(code), false);
        // A std::string must not be built from a null pointer, so an item without text reads as an
        // empty string.
        return text.GetString() ? text.GetString() : "";
    }

    bool Enabled(CQV_Menu* menu, const char* code) { return menu->IsMenuItemEnabled(Code(code), false); }
    bool Checked(CQV_Menu* menu, const char* code) { return menu->IsMenuItemChecked(Code(code), false); }

    // Declared before the workspace and so destroyed after it: the native menus outlive the menus
    // attached to them.
    std::vector<std::unique_ptr<QMenu>> m_Natives;
    mivora_test::TestWorkspace m_Workspace;
    Mivo_UndoAutoSaveFn m_SavedAutoSave = nullptr;
};

TEST_F(MenuStateTest, UndoAndRedoFollowTheStack)
{
    CQV_Menu* edit = m_Workspace.GetEditMenu();
    CQV_MivoQuickbarUI* bar = m_Workspace.GetQuickbar();

    // Without a document both items are off and carry the plain labels.
    m_Workspace.UpdateUndoMenu();
    // No document has been opened yet, so the labels come from strings 4011 and 4012, not from the
    // stems set in SetUp.
    EXPECT_FALSE(Enabled(edit, "undV"));
    EXPECT_FALSE(Enabled(edit, "redV"));
    EXPECT_FALSE(bar->GetButtonUndo()->IsEnabled());
    EXPECT_EQ(Text(edit, "undV"), std::string(CQV_String(4011ul).GetString()));
    EXPECT_EQ(Text(edit, "redV"), std::string(CQV_String(4012ul).GetString()));

    CQV_MivoPage* page = OpenDocument();
    ASSERT_NE(page, nullptr);
    auto* shape = new CQV_MivoObjectShape();
    ASSERT_NE(page->AddObject(shape, 0, nullptr), 0);
    // DeleteSelection works on the page's selection; without this entry it would record no step.
    page->m_Selection.Add(shape, false, false);
    CQV_UndoManager_Mivo* undo = m_Workspace.GetCurrentUndoManager();

    // After an edit: Undo names the step, Redo has nothing.
    ASSERT_TRUE(m_Workspace.DeleteSelection());
    // Nothing calls UpdateUndoMenu between the delete and these checks, so the edit itself has to
    // refresh the menu and the bar.
    ASSERT_EQ(undo->GetActionCount(), 1);
    const std::string step = undo->GetUndoAction()->m_Title.GetString();
    EXPECT_EQ(Text(edit, "undV"), "Undo (" + step + ")");
    EXPECT_TRUE(Enabled(edit, "undV"));
    EXPECT_TRUE(bar->GetButtonUndo()->IsEnabled());
    EXPECT_EQ(Text(edit, "redV"), "Redo");
    EXPECT_FALSE(Enabled(edit, "redV"));
    EXPECT_FALSE(bar->GetButtonRedo()->IsEnabled());

    // Undone to the bottom: Redo names the step, Undo is off.
    ASSERT_TRUE(undo->Undo());
    // Undo was called on the manager directly, past the workspace, so the menus have to be
    // refreshed by hand.
    m_Workspace.UpdateUndoMenu();
    EXPECT_EQ(Text(edit, "undV"), "Undo");
    EXPECT_FALSE(Enabled(edit, "undV"));
    EXPECT_EQ(Text(edit, "redV"), "Redo (" + step + ")");
    EXPECT_TRUE(Enabled(edit, "redV"));
    EXPECT_TRUE(bar->GetButtonRedo()->IsEnabled());
}

// The limit applies to the whole label, including "Undo (", which takes 6 bytes. With plain
// letters 121 of the title's 200 bytes fit, giving 127. With two-byte characters 60 fit, giving 6
// + 120 = 126, because the one byte left cannot hold another character.
TEST_F(MenuStateTest, LongStepTitlesAreCutTo127Bytes)
{
    ASSERT_NE(OpenDocument(), nullptr);
    CQV_Menu* edit = m_Workspace.GetEditMenu();
    struct Case {
        const char* name;
        std::string title;
    };
    // "é" takes two bytes: a cut in the middle of one must not leave half of it.
    const Case cases[] = {{"plain", std::string(200, 'x')}, {"two-byte characters", [] {
                               std::string s;
                               // 100 characters of two bytes give 200 bytes, the same length as
                               // the plain title.
                               for (int i = 0; i < 100; ++i)
                                   s += "\xC3\xA9";
                               return s;
                           }()}};
    for (const Case& c : cases) {
        CQV_UndoAction_Mivo* action = m_Workspace.NewUndoAction(4010, 0);
        ASSERT_NE(action, nullptr) << c.name;
        // The title is replaced before the action is added, because adding it is what writes the
        // label read below.
        action->m_Title = CQV_String(c.title.c_str());
        m_Workspace.AddUndoAction(action, 0);
        const std::string shown = Text(edit, "undV");
        const std::string whole = "Undo (" + c.title + ")";
        EXPECT_LE(shown.size(), 127u) << c.name;
        // The lower bound rejects a cut that drops more than the one byte a split character can
        // cost.
        EXPECT_GE(shown.size(), 126u) << c.name;
        // What is shown must be an unchanged beginning of the full label, with nothing put in
        // place of the part cut off.
        EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << c.name;
        // Decoding replaces a broken UTF-8 sequence with another character, so text that ends in
        // half a character would not survive the round trip.
        EXPECT_EQ(QString::fromUtf8(shown.c_str()).toUtf8().toStdString(), shown) << c.name;
    }
}

TEST_F(MenuStateTest, AnEditThatChangesNothingAddsNoStep)
{
    // Without a document there is no action to make.
    EXPECT_EQ(m_Workspace.NewUndoAction(4010, 0), nullptr);
    CQV_MivoPage* page = OpenDocument();
    ASSERT_NE(page, nullptr);
    CQV_UndoManager_Mivo* undo = m_Workspace.GetCurrentUndoManager();
    // Nothing selected: the delete runs its frame but records nothing.
    ASSERT_TRUE(m_Workspace.DeleteSelection());
    // The call reports success even though nothing was selected, so the step count is the only
    // sign that nothing was recorded.
    EXPECT_EQ(undo->GetActionCount(), 0);
    EXPECT_FALSE(undo->CanUndo());
}

TEST_F(MenuStateTest, ItemsFollowTheSelection)
{
    CQV_MivoPage* page = OpenDocument();
    ASSERT_NE(page, nullptr);
    auto* a = new CQV_MivoObjectShape();
    auto* b = new CQV_MivoObjectShape();
    auto* c = new CQV_MivoObjectShape();
    auto* text = new CQV_MivoObjectGroupText();
    auto* group = new CQV_MivoObjectGroup();
    // The group gets two children because the last case expects some items to count what is inside
    // a group, not the group as one object.
    group->AddChild(new CQV_MivoObjectShape());
    group->AddChild(new CQV_MivoObjectShape());
    // The pointers have different types, so the list names their common base type; it could not be
    // deduced from them.
    for (CQV_MivoObject* o : std::initializer_list<CQV_MivoObject*>{a, b, c, text, group})
        ASSERT_NE(page->AddObject(o, 0, nullptr), 0);

    struct Expect {
        const char* code;
        bool on;
    };
    struct Case {
        const char* name;
        std::vector<CQV_MivoObject*> selected;
        std::vector<Expect> items;
    };
    // Only the items listed in a row are checked. Compare the rows for two and three shapes: mNun
    // stays on with three, while mNin, mNex, mNab and mNba are on with exactly two. A single group
    // of two turns on mCPm, mCMm and mNun but not mNin.
    const Case cases[] = {
        {"none",
         {},
         {{"mObg", false}, {"mObu", false}, {"mObh", false}, {"cut ", false}, {"mOlP", false}, {"mODp", false},
          {"mCPm", false}, {"mNun", false}, {"mNin", false}, {"mNsm", false}, {"mNtx", false}, {"mOrh", false},
          {"mOPz", true}}},
        {"one shape",
         {a},
         {{"mObg", false}, {"mObu", false}, {"mObh", true}, {"cut ", true}, {"mOlP", true}, {"mODp", false},
          {"mCPm", false}, {"mCMm", false}, {"mNun", false}, {"mNin", false}, {"mNsm", true}, {"mNtx", false},
          {"mOKn", false}, {"mOrh", true}}},
        {"two shapes",
         {a, b},
         {{"mObg", true}, {"mObu", false}, {"mODp", true}, {"mCPm", true}, {"mCMm", true}, {"mNun", true},
          {"mNin", true}, {"mNex", true}, {"mNab", true}, {"mNba", true}, {"mOKn", true}}},
        {"three shapes", {a, b, c}, {{"mNun", true}, {"mNin", false}, {"mNex", false}, {"mNab", false}, {"mNba", false}}},
        {"all text", {text}, {{"mNtx", true}, {"mFPv", true}, {"mObu", true}}},
        {"text and a shape", {text, a}, {{"mNtx", false}, {"mFPv", false}}},
        {"one group of two",
         {group},
         {{"mObu", true}, {"mCPm", true}, {"mCMm", true}, {"mCPr", false}, {"mNun", true}, {"mNin", false}}},
    };
    for (const Case& k : cases) {
        CQV_MivoSelection& selection = page->m_Selection;
        // Objects stay on the page through all the cases; only the selection is emptied, so one
        // row cannot leak into the next.
        selection.Clear();
        for (CQV_MivoObject* o : k.selected)
            selection.Add(o, false, false);
        m_Workspace.UpdateObjectMenus(true, &selection);
        m_Workspace.UpdatePathMenu(true, &selection);
        for (const Expect& e : k.items) {
            bool found = false;
            // The rows do not say which menu holds a code, so all of them are searched, and each
            // one that has the item must agree.
            for (CQV_Menu& menu : m_Workspace.m_Menus) {
                if (menu.GetMenuItemIndex(Code(e.code)) < 0)
                    continue;
                found = true;
                EXPECT_EQ(Enabled(&menu, e.code), e.on) << k.name << ": " << e.code;
            }
            // Without this check a code that is bound to no menu would pass unnoticed.
            EXPECT_TRUE(found) << e.code;
        }
    }
    // The caller's flag off disables what the selection would allow.
    page->m_Selection.Clear();
    // Two shapes would turn mObg on, as the table shows, so the disabled items below can only come
    // from the flag.
    page->m_Selection.Add(a, false, false);
    page->m_Selection.Add(b, false, false);
    m_Workspace.UpdateObjectMenus(false, &page->m_Selection);
    EXPECT_FALSE(Enabled(m_Workspace.GetObjectMenu(), "mObg"));
    EXPECT_FALSE(Enabled(m_Workspace.GetEditMenu(), "cut "));
    EXPECT_FALSE(m_Workspace.GetQuickbar()->GetButtonCut()->IsEnabled());
    // The flag affects the items only; the selection itself still holds both shapes.
    EXPECT_EQ(m_Workspace.CountSelected(), 2);
}

TEST_F(MenuStateTest, ClipItemsFollowTheFirstGroupsClipState)
{
    CQV_MivoPage* page = OpenDocument();
    ASSERT_NE(page, nullptr);
    auto* group = new CQV_MivoObjectGroup();
    group->AddChild(new CQV_MivoObjectShape());
    group->AddChild(new CQV_MivoObjectShape());
    ASSERT_NE(page->AddObject(group, 0, nullptr), 0);
    page->m_Selection.Add(group, false, false);
    const struct {
        int32_t clip;
        bool releasePath;
        bool releaseMask;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    // The same selected group goes through each clip state: 0 offers neither release item, 1 only
    // mCPr and 2 only mCMr. Going on from 1 to 2 also shows that the first item is switched off
    // again.
    for (const auto& c : cases) {
        group->SetClip(c.clip);
        m_Workspace.UpdateObjectMenus(true, &page->m_Selection);
        EXPECT_EQ(Enabled(&m_Workspace.m_Menus[16], "mCPr"), c.releasePath) << c.clip;
        EXPECT_EQ(Enabled(&m_Workspace.m_Menus[17], "mCMr"), c.releaseMask) << c.clip;
    }
}

TEST_F(MenuStateTest, SizeMenusTickTheMatchingPreset)
{
    CQV_MivoData* document = nullptr;
    ASSERT_NE(OpenDocument(), nullptr);
    document = m_Workspace.GetCurrentData();
    struct Case {
        const char* name;
        int64_t w, h;
        const char* matItem;
        const char* materialItem;
    };
    // Sizes are in thousandths of an inch. Only the mat size is set, yet the ticks in both menus
    // are expected to follow it: 12500 x 12000 ticks mSz5 in the mat menu, while the material menu
    // falls back to mPz7.
    const Case cases[] = {{"12 x 12", 12000, 12000, "mSz2", "mPz1"},
                          {"12.5 x 12", 12500, 12000, "mSz5", "mPz7"},
                          {"24 x 12", 24000, 12000, "mSz3", "mPz6"},
                          {"12 x 6", 12000, 6000, "mSz1", "mPz7"}};
    const char* matItems[] = {"mSz1", "mSz2", "mSz3", "mSz4", "mSz5"};
    const char* materialItems[] = {"mPz1", "mPz2", "mPz3", "mPz4", "mPz5", "mPz6", "mPz7"};
    for (const Case& c : cases) {
        ASSERT_TRUE(document->SetMatSizeRaw(c.w, c.h)) << c.name;
        m_Workspace.UpdateMatSizeMenu(nullptr);
        m_Workspace.UpdateMaterialSizeMenu(nullptr);
        // Every item is compared, not just the expected one, so a tick left over from the previous
        // case fails too.
        for (const char* item : matItems)
            EXPECT_EQ(Checked(&m_Workspace.m_Menus[10], item), std::string(item) == c.matItem) << c.name << " " << item;
        for (const char* item : materialItems)
            EXPECT_EQ(Checked(&m_Workspace.m_Menus[12], item), std::string(item) == c.materialItem)
                << c.name << " " << item;
    }
}

TEST_F(MenuStateTest, AccountItemShowsTheUserAfterSignIn)
{
    CQV_Menu* account = &m_Workspace.m_Menus[33];
    m_Workspace.UpdateLoginMenu();
    // Without a sign-in the item carries string 1429; with one it is built from the pattern in
    // string 1430.
    EXPECT_EQ(Text(account, "mLgI"), std::string(CQV_String(1429ul).GetString()));
    m_Workspace.m_Account.SetLogin(CQV_String("ada"), CQV_String("k"), CQV_String("t"));
    m_Workspace.UpdateLoginMenu();
    CQV_String pattern(1430ul);
    std::string expected = pattern.GetString();
    // Builds the expected label by replacing each "%s" with the name. The loop ends because "ada"
    // brings in no new "%s".
    for (size_t at; (at = expected.find("%s")) != std::string::npos;)
        expected.replace(at, 2, "ada");
    EXPECT_EQ(Text(account, "mLgI"), expected);
    // A pattern of the translation is never handed to printf.
    m_Workspace.m_Account.SetLogin(CQV_String("%s%n"), CQV_String("k"), CQV_String("t"));
    m_Workspace.UpdateLoginMenu();
    // A pattern without a placeholder would not show the name at all, so there is then nothing to
    // look for.
    if (std::string(pattern.GetString()).find("%s") != std::string::npos) {
        // The name holds format characters itself and has to appear in the label exactly as it was
        // given.
        EXPECT_NE(Text(account, "mLgI").find("%s%n"), std::string::npos);
    }
}

TEST_F(MenuStateTest, SetupTrimsTheMenusAndFillsTheLanguages)
{
    // SetUp leaves these menus unbound, so they are filled here before SetupMenus trims and ticks
    // them.
    Bind(m_Workspace.GetViewMenu(), {"mGrd", "mSrl", "mScc", "mDou"});
    Bind(m_Workspace.GetWindowMenu(), {"mWns", "mWpl", "mWin"});
    Bind(&m_Workspace.m_Menus[32], {"mlEN", "mlDE", "mlFR"});
    m_Workspace.GetEffectsMenu()->AppendMenuText(Code("mOWd"), "gone", 0, 0, 0, false);
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The settings object is shared by the whole process, so the old grid choice is kept and
    // written back at the end.
    const bool grid = settings.m_bShowGrid;
    settings.m_bShowGrid = true;
    settings.m_bAlignRelative = true;
    m_Workspace.SetupMenus();
    // An index of -1 means that the item is gone from the menu, not merely disabled.
    EXPECT_EQ(m_Workspace.GetEffectsMenu()->GetMenuItemIndex(Code("mOWd")), -1);
    EXPECT_EQ(m_Workspace.GetViewMenu()->GetMenuItemIndex(Code("mScc")), -1);
    EXPECT_EQ(m_Workspace.m_Menus[10].GetMenuItemIndex(Code("mSz1")), -1);
    // Three items were bound to the window menu, and the set-up leaves one of them.
    EXPECT_EQ(m_Workspace.GetWindowMenu()->GetMenuItemCount(), 1);
    EXPECT_TRUE(Checked(m_Workspace.GetViewMenu(), "mGrd"));
    // m_bAlignRelative decides between these two: set, it ticks mOlP and leaves mOlS clear.
    EXPECT_TRUE(Checked(&m_Workspace.m_Menus[14], "mOlP"));
    EXPECT_FALSE(Checked(&m_Workspace.m_Menus[14], "mOlS"));
    // No document: the object items start off.
    EXPECT_FALSE(Enabled(m_Workspace.GetObjectMenu(), "mObh"));
    settings.m_bShowGrid = grid;
    settings.m_bAlignRelative = false;
}

// The Language submenu once offered languages the program had no texts for and
// ticked none: it now lists the resource folders' languages under their own
// names and ticks the one chosen.
TEST_F(MenuStateTest, LanguageMenuListsTheResourceFoldersAndTicksTheCurrentOne)
{
    struct Known {
        const char* command;
        const char* code;
        const char* folder;
    };
    // The order matters: the languages that remain must appear in the menu in this sequence.
    const Known known[] = {{"mlDE", "DE", "de"},    {"mlEN", "EN", "en"},
                           {"mlES", "ES", "es"},    {"mlFR", "FR", "fr"},
                           {"mlIT", "IT", "it"},   {"mlNL", "NL", "nl"},
                           {"mlPT", "PT", "pt-PT"}, {"mlZH", "ZH", "zh-Hans"}};
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    const std::string stored = settings.m_strLangCode.GetString();
    CQV_Menu* languages = &m_Workspace.m_Menus[32];
    // As the menu file lists them, with the system-language item of old menus.
    auto expectFolders = [&](const std::string& resources, const char* current) {
        SCOPED_TRACE(resources);
        // SetupMenus removes items, so each run needs a freshly bound menu with the complete list.
        Bind(languages, {"mlD1", "mlDE", "mlEN", "mlES", "mlFR", "mlIT", "mlNL", "mlPT", "mlZH"});
        m_Workspace.SetupMenus();
        // Counts only the languages whose folder exists, because the remaining items close up with
        // no gaps between them.
        int index = 0;
        for (const Known& k : known) {
            if (!std::filesystem::is_directory(resources + "/ui/" + k.folder)) {
                EXPECT_EQ(languages->GetMenuItemIndex(Code(k.command)), -1) << k.command;
                continue;
            }
            EXPECT_EQ(languages->GetMenuItemIndex(Code(k.command)), index) << k.command;
            EXPECT_EQ(Checked(languages, k.command), std::string(k.code) == current) << k.command;
            ++index;
        }
        // Matching the count rules out leftovers that the loop does not look for, such as mlD1.
        EXPECT_EQ(languages->GetMenuItemCount(), index);
    };

    // The program's own resources; no stored choice means English.
    settings.m_strLangCode.SetString("");
    CQV_Path bundle;
    ASSERT_TRUE(QV_GetBundlePath(&bundle));
    expectFolders(bundle.GetPathString(), "EN");

    // Resources with three language folders, German chosen.
    mivora_test::TempDir resources;
    // The "strings" folder lies beside "ui", so it must not add a language.
    for (const char* folder : {"ui/en", "ui/de", "ui/zh-Hans", "strings"})
        std::filesystem::create_directories(resources.File(folder));
    const char* before = std::getenv("MIVORA_RESOURCES");
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    // After that the pointer only tells whether the variable was set at all.
    const std::string saved = before ? before : "";
    setenv("MIVORA_RESOURCES", resources.path.c_str(), 1);
    settings.m_strLangCode.SetString("DE");
    expectFolders(resources.path, "DE");
    // The folders de, en and zh-Hans leave mlDE at 0, mlEN at 1 and mlZH at 2.
    EXPECT_EQ(languages->GetMenuItemCount(), 3);
    // A variable that was not set before is removed again, since setting it to an empty value
    // would not be the same state.
    if (before)
        setenv("MIVORA_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("MIVORA_RESOURCES");
    settings.m_strLangCode.SetString(stored.c_str());
}

} // namespace

// The effect windows the program's start-up installs; put back afterwards.
class EffectWindowsInstalled {
public:
    // The initializer reads the current factory before the body installs the new one; the other
    // way round, the destructor would restore the wrong one.
    EffectWindowsInstalled() : m_Saved(Mivo_GetEffectDialogFactory()) { Mivo_InstallEffectDialogs(); }
    ~EffectWindowsInstalled() { Mivo_SetEffectDialogFactory(m_Saved); }

private:
    Mivo_NewEffectDialogFn m_Saved;
};

// The arch effect has its dialog now: the set-up keeps its item, and a selection enables it.
TEST_F(MenuStateTest, ArchItemStaysAndFollowsTheSelection)
{
    // Must come before SetupMenus, which keeps an effect's item only when there is a dialog for
    // it. The factory is put back when the test ends.
    EffectWindowsInstalled effects;
    m_Workspace.GetEffectsMenu()->AppendMenuText(Code("mOAr"), "Arch", 0, 0, 0, false);
    m_Workspace.SetupMenus();
    // Checked before the enabled state, so that a removed item is not mistaken for a disabled one.
    ASSERT_GE(m_Workspace.GetEffectsMenu()->GetMenuItemIndex(Code("mOAr")), 0);
    CQV_MivoPage* page = OpenDocument();
    ASSERT_NE(page, nullptr);
    auto* shape = new CQV_MivoObjectShape();
    ASSERT_NE(page->AddObject(shape, 0, nullptr), 0);
    page->m_Selection.Clear();
    m_Workspace.UpdateObjectMenus(true, &page->m_Selection);
    // The shape is on the page but not selected, and that alone must not enable the item.
    EXPECT_FALSE(Enabled(m_Workspace.GetEffectsMenu(), "mOAr"));
    page->m_Selection.Add(shape, false, false);
    m_Workspace.UpdateObjectMenus(true, &page->m_Selection);
    EXPECT_TRUE(Enabled(m_Workspace.GetEffectsMenu(), "mOAr"));
}

// The image effects have their dialogs now: their items stay and are offered when
// the selection holds a picture, in a group too; shapes alone do not offer them.
TEST_F(MenuStateTest, ImageEffectItemsFollowPicturesInTheSelection)
{
    EffectWindowsInstalled effects;
    const char* const codes[] = {"mIbw", "mIgr", "mIhf", "mIbr"};
    for (const char* code : codes)
        m_Workspace.GetEffectsMenu()->AppendMenuText(Code(code), code, 0, 0, 0, false);
    m_Workspace.SetupMenus();
    CQV_MivoPage* page = OpenDocument();
    ASSERT_NE(page, nullptr);
    auto* shape = new CQV_MivoObjectShape();
    ASSERT_NE(page->AddObject(shape, 0, nullptr), 0);
    auto* group = new CQV_MivoObjectGroup();
    // The picture is added only inside a group, so the update has to look into the children of a
    // selected group to find it.
    group->AddChild(new CQV_MivoObjectImage());
    ASSERT_NE(page->AddObject(group, 0, nullptr), 0);
    page->m_Selection.Clear();
    page->m_Selection.Add(shape, false, false);
    m_Workspace.RefreshSelectionMenus();
    for (const char* code : codes) {
        ASSERT_GE(m_Workspace.GetEffectsMenu()->GetMenuItemIndex(Code(code)), 0) << code;
        EXPECT_FALSE(Enabled(m_Workspace.GetEffectsMenu(), code)) << code;
    }
    // The shape stays selected next to the group: one picture anywhere in the selection is enough,
    // even beside objects that are not pictures.
    page->m_Selection.Add(group, false, false);
    m_Workspace.RefreshSelectionMenus();
    for (const char* code : codes)
        EXPECT_TRUE(Enabled(m_Workspace.GetEffectsMenu(), code)) << code;
}

// The cutter manager, the missing-designs and the guides windows, scan-and-cut, the
// cut preview, the Wi-Fi manager and File > Export are built: their items are offered once
// the menus are set up (scan-and-cut with a project open), and sign-in (which says in
// words that its window is not built), and batch FCM leaves the File menu.
TEST_F(MenuStateTest, BuiltWindowsAreOffered)
{
    Bind(m_Workspace.GetFileMenu(), {"mExp", "mWif", "mFCM", "mS2C"});
    Bind(m_Workspace.GetCutterMenu(), {"mMgC", "mPrv"});
    Bind(m_Workspace.GetViewMenu(), {"mVGe"});
    // Appended instead of bound, because Bind would attach an empty native menu and the mLgI item
    // from SetUp would be lost.
    m_Workspace.m_Menus[33].AppendMenuText(Code("mSnc"), "mSnc", 0, 0, 0, false);
    m_Workspace.SetupMenus();
    m_Workspace.RefreshSelectionMenus();
    EXPECT_TRUE(Enabled(m_Workspace.GetCutterMenu(), "mMgC"));
    EXPECT_TRUE(Enabled(m_Workspace.GetViewMenu(), "mVGe"));
    EXPECT_TRUE(Enabled(&m_Workspace.m_Menus[33], "mSnc"));
    EXPECT_TRUE(Enabled(&m_Workspace.m_Menus[33], "mLgI"));
    // Puts the workspace in its state without a project; the second call, once a document is open,
    // takes it out again.
    m_Workspace.ShowWelcome(true);
    EXPECT_FALSE(Enabled(m_Workspace.GetFileMenu(), "mS2C")) << "no project, no page to place on";
    ASSERT_NE(OpenDocument(), nullptr);
    m_Workspace.ShowWelcome(false);
    EXPECT_TRUE(Enabled(m_Workspace.GetFileMenu(), "mS2C"));
    m_Workspace.UpdateFileMenu(true);
    // Runs after UpdateFileMenu has enabled the file items, so it has the last word on which
    // commands stay on; mExp and mPrv must come through it enabled.
    m_Workspace.DisableUnbuiltCommands();
    EXPECT_TRUE(Enabled(m_Workspace.GetFileMenu(), "mExp"));
    EXPECT_TRUE(Enabled(m_Workspace.GetCutterMenu(), "mPrv"));
    EXPECT_EQ(m_Workspace.GetFileMenu()->GetMenuItemIndex(Code("mFCM")), -1);
    EXPECT_GE(m_Workspace.GetFileMenu()->GetMenuItemIndex(Code("mWif")), 0);
    EXPECT_TRUE(Enabled(m_Workspace.GetFileMenu(), "mWif"));
}
