/*
 * Drives a dialog of mixed controls from two sides, through the control members of the dialog and
 * through the Qt widgets behind them, and checks that both sides agree. The fixture loads a new
 * dialog for every test; on loading, the dialog ties its members to widgets by four-character tags
 * and then fills them. A test either calls a member and reads the result, or finds a widget by its
 * tag, acts on it and looks at what arrived in the dialog's logs of commands and finished edits.
 * The please-wait tests run their own modal windows instead, and the last two tests render the
 * dialog to pictures.
 */
#include <gtest/gtest.h>

#include <clocale>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>
#include <cstdlib>
#include <atomic>
#include <thread>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQVNS_ItemModel.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBoxMeasure.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlProgressBar.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_ControlTree.h"
#include "toolkit/ui/CQV_Menu.h"
#include "toolkit/ui/CQV_ProgressHUD.h"

namespace {

// SetUp loads the layout by this name; the screenshot tests spell the same name out in their
// picture names, so a rename has to reach them too.
constexpr const char* kGallery = "CQVNS_GalleryController";

// A dialog that holds one control of every kind, driven by tag.
class GalleryDialog : public CQV_Dialog {
public:
    bool OnInitDialog() override
    {
        // Attaching comes before filling: a drop list without its widget answers AddString with
        // -1, as the unattached list in the drop list test shows, so strings added earlier would
        // be lost.
        AttachControl(QV_FourCC("dUni"), &m_Units);
        AttachControl(QV_FourCC("cZoo"), &m_Zoom);
        AttachControl(QV_FourCC("eWid"), &m_Width);
        AttachControl(QV_FourCC("cKee"), &m_Keep);
        AttachControl(QV_FourCC("lLnk"), &m_Label);
        AttachControl(QV_FourCC("pbCt"), &m_Progress);
        AttachControl(QV_FourCC("lvDs"), &m_List);
        AttachControl(QV_FourCC("tvLb"), &m_Tree);
        AttachControl(QV_FourCC("ok  "), &m_Ok);
        m_Units.AddString("Inches");
        m_Units.AddString("Millimetres");
        // Indexes count from 0, so this picks "Millimetres", the unit that the width field is
        // given below.
        m_Units.SetCurSel(1);
        m_Zoom.AddString("50 %");
        m_Zoom.AddString("100 %");
        m_Zoom.AddString("150 %");
        m_Width.SetUnits(QV_UNIT_MM, false);
        // The 2 is the number of decimals: 25.4 is shown as "25.40 mm".
        m_Width.SetDouble(0, 2, false, 25.4);
        // These arrows are made here and not by the layout; the test of their place fetches them
        // again through GetArrows.
        m_Width.AttachArrows(0, 0, 0.0, 1000.0, 1.0);
        m_Label.SetText("Sizes are in millimetres", false);
        // The order of the two AddColumn calls fixes the column numbers: "Design" is 0 and "Size"
        // is 1, which AddRow and the list tests rely on.
        QV_LVCOLUMN name;
        name.mask = 0x10;
        name.title = "Design";
        m_List.AddColumn(name, true);
        QV_LVCOLUMN size;
        size.mask = 0x10;
        size.title = "Size";
        m_List.AddColumn(size, true);
        return true;
    }
    // The command is logged before the dialog may end, so the closing command is in the log as
    // well. Tags are four characters long, which is why "ok  " carries two spaces; the command
    // that ends the dialog is also its result.
    int OnCommand(uint64_t command, int64_t*) override
    {
        m_Commands.push_back(command);
        if (command == QV_FourCC("ok  ") || command == QV_FourCC("not!"))
            EndDialog(int64_t(command));
        return 0;
    }
    // Keeps the native control whose editing ended together with its bridge, so that a test can
    // check that the two belong to each other.
    int OnEditEnd(CQVNS_Control_Impl*, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override
    {
        m_EditEnds.push_back({pOld, pControl});
        return 0;
    }
    // Adapts the menu delegate's signature to OnCommand, so menu picks land in the same log as
    // button clicks. The result value is dropped.
    void OnMenu(unsigned long command)
    {
        int64_t result = 0;
        OnCommand(command, &result);
    }
    QWidget* Widget() const { return GetDialogImpl()->GetWidget(); }
    // Gives a plain QWidget; callers cast it to the class they expect. qobject_cast yields null
    // for a widget of another class, so an ASSERT_NE after the cast catches a wrong tag as well as
    // a wrong class.
    QWidget* Tagged(const char* tag) const { return QV_FindTaggedWidget(Widget(), QV_NameToTag(tag)); }
    void AddRow(const char* name, const char* size)
    {
        QV_LVITEM item;
        item.mask = QV_LVIF_TEXT | QV_LVIF_CHECK;
        // Row 1000 lies far beyond the end and means append. The row that InsertItem returns is
        // the real one, and the size text must go there: on an empty list "Rose" gets row 0 and
        // the next row added gets 1.
        item.row = 1000;
        item.column = 0;
        item.pText = name;
        item.check = false;
        int64_t row = m_List.InsertItem(item);
        m_List.SetItemText(row, 1, size);
    }

    CQV_ControlDropList m_Units;
    CQV_ControlComboBox m_Zoom;
    CQV_ControlEditBoxMeasure m_Width;
    CQV_ControlCheckBox m_Keep;
    CQV_ControlStaticText m_Label;
    CQV_ControlProgressBar m_Progress;
    CQV_ControlListView m_List;
    CQV_ControlTree m_Tree;
    CQV_ControlButton m_Ok;
    // Stays empty until the menu test loads it; OnInitDialog does not touch it.
    CQV_Menu m_Menu;
    // Commands in order of arrival. Nothing clears the log within a test, so checks on the newest
    // one use back().
    std::vector<uint64_t> m_Commands;
    std::vector<std::pair<CQVNS_Control_Impl*, CQV_Control*>> m_EditEnds;
};

// GoogleTest builds a new fixture object for each test, so the dialog, its logs and its rows never
// carry over from one test to the next.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this precedes
        // LoadDialog.
        QV_TestApp();
        // A fatal failure in SetUp keeps the test body from running, so the bodies can count on a
        // loaded dialog.
        ASSERT_TRUE(m_Dialog.LoadDialog(QV_GetAppInstance(), kGallery, nullptr, 0));
        // The window has to be shown for the arrow test: isVisible is false for a child of a
        // hidden window.
        m_Dialog.ShowWindow(true);
    }
    GalleryDialog m_Dialog;
};

TEST_F(GalleryTest, TagsThatAreNoIdentifiersComeFromTheTagProperty)
{
    auto* ok = qobject_cast<QPushButton*>(m_Dialog.Tagged("ok  "));
    auto* cancel = qobject_cast<QPushButton*>(m_Dialog.Tagged("not!"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    // The button was found by the tag "ok  " although its object name is "bOk", so the lookup
    // cannot have gone by the name.
    EXPECT_EQ(ok->objectName(), "bOk");
    // Return must press OK only, never the first button of the layout.
    EXPECT_TRUE(ok->isDefault());
    // Qt turns autoDefault on for push buttons inside a QDialog, and such a button takes Return
    // while it has the focus. Checking isDefault alone would miss that.
    EXPECT_FALSE(cancel->isDefault() || cancel->autoDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(m_Dialog.Tagged("bMen"))->autoDefault());
}

// Closing a please-wait window used to end its run even when the job could not stop.
TEST_F(GalleryTest, ClosingAPleaseWaitWindowIsCancel)
{
    struct Case {
        const char* name;
        bool canCancel;
        int64_t result;
    };
    for (const Case& c : {Case{"can cancel", true, int64_t(QV_FourCC("not!"))}, Case{"cannot", false, int64_t(QV_FourCC("ok  "))}}) {
        CQV_ProgressHUD hud;
        hud.m_PleaseWait.SetCanCancel(c.canCancel);
        // The handler has to be registered before Show, which returns only when the modal run is
        // over. With cancelling allowed, close() ends the run with "not!". Without it, both
        // close() and Escape leave the window visible, and Hide() then ends the run with "ok  ".
        QV_WhenModal([&hud](QWidget* modal) {
            modal->close();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
            // Still open when it cannot be cancelled: the job ends it.
            if (modal->isVisible())
                hud.Hide();
        });
        hud.Show(CQV_ProgressHUDSettings());
        EXPECT_EQ(hud.m_PleaseWait.GetResultCode(), c.result) << c.name;
    }
}

TEST_F(GalleryTest, EscapeClicksCancelAndTheDialogSeesItsCommand)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the log can be read on the next line
    // without running an event loop.
    QApplication::sendEvent(m_Dialog.Widget()->window(), &escape);
    ASSERT_FALSE(m_Dialog.m_Commands.empty());
    EXPECT_EQ(m_Dialog.m_Commands.back(), QV_FourCC("not!"));
}

TEST_F(GalleryTest, MenuCommandsArriveAtOnCommand)
{
    ASSERT_TRUE(m_Dialog.m_Menu.LoadMenu(QV_GetAppInstance(), "IDR_CMENU_GALLERY", &m_Dialog));
    // A menu name that does not exist makes LoadMenu return false.
    EXPECT_FALSE(CQV_Menu().LoadMenu(QV_GetAppInstance(), "IDR_CMENU_NONE", &m_Dialog));
    EXPECT_EQ(m_Dialog.m_Menu.GetMenuItemCount(), 4);
    EXPECT_EQ(m_Dialog.m_Menu.GetMenuItemIndex(QV_FourCC("mCpy")), 1);
    // The item is named by its command here and by its position on the next line; the boolean
    // after it tells which. Both mean the same item, since "mCpy" is at position 1.
    EXPECT_TRUE(m_Dialog.m_Menu.CheckMenuItem(QV_FourCC("mCpy"), false, true));
    EXPECT_TRUE(m_Dialog.m_Menu.IsMenuItemChecked(1, true));
    EXPECT_TRUE(m_Dialog.m_Menu.AppendMenuText(QV_FourCC("mNew"), "New", 0, 0, 0, false));
    CQV_Menu sub;
    ASSERT_TRUE(m_Dialog.m_Menu.GetSubMenu(3, &sub));
    EXPECT_EQ(sub.GetMenuItemCount(), 1);

    // The return value is -1 because no pick has been made yet: the call does not wait for one,
    // and the pick arrives later through the delegate.
    EXPECT_EQ(m_Dialog.m_Menu.TrackPopupMenu(0, 0, nullptr, 0, nullptr,
                                             QV_NewDelegate(&m_Dialog, &GalleryDialog::OnMenu)),
              -1);
    auto* native = static_cast<QMenu*>(m_Dialog.m_Menu.GetImpl()->GetNativeMenu());
    native->actions()[0]->trigger();
    // A submenu item reaches the same pop-up's event; the delegate is used once.
    native->actions()[3]->menu()->actions()[0]->trigger();
    // Two items were triggered but only one command is logged: the first trigger sent "mCut"
    // through OnMenu to OnCommand and used up the delegate.
    ASSERT_EQ(m_Dialog.m_Commands.size(), 1u);
    EXPECT_EQ(m_Dialog.m_Commands[0], QV_FourCC("mCut"));
    // QAction::trigger does not close a pop-up, so the test has to.
    native->close();
}

TEST_F(GalleryTest, DropListsAndComboBoxesReportSelections)
{
    auto* units = qobject_cast<QComboBox*>(m_Dialog.Tagged("dUni"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(m_Dialog.m_Units.GetCount(), 2);
    CQV_String title;
    EXPECT_EQ(m_Dialog.m_Units.GetCurSel(&title), 1);
    EXPECT_STREQ(title.GetString(), "Millimetres");
    // A pick by the user is the list's command.
    units->setCurrentIndex(0);
    emit units->activated(0);
    EXPECT_EQ(m_Dialog.m_Commands.back(), QV_FourCC("dUni"));
    EXPECT_EQ(m_Dialog.m_Units.GetCurSel(), 0);
    // This call does more than move the selection: the list has two entries before it and one
    // after.
    EXPECT_TRUE(m_Dialog.m_Units.SelectLast());
    EXPECT_EQ(m_Dialog.m_Units.GetCount(), 1);
    EXPECT_EQ(m_Dialog.m_Units.AddString("Drawn", true), 1) << "a drawn item before a draw handler goes nowhere";

    EXPECT_EQ(m_Dialog.m_Zoom.GetCount(), 3);
    EXPECT_EQ(m_Dialog.m_Zoom.AddString("200 %"), -1);
    m_Dialog.m_Zoom.SetCurSel(2);
    EXPECT_EQ(m_Dialog.m_Zoom.GetCurSel(), 2);
    m_Dialog.m_Zoom.SetText("150%", false);
    // The end of editing in the combo box's text names the combo box and its bridge.
    emit qobject_cast<QComboBox*>(m_Dialog.Tagged("cZoo"))->lineEdit()->editingFinished();
    ASSERT_EQ(m_Dialog.m_EditEnds.size(), 1u);
    EXPECT_EQ(m_Dialog.m_EditEnds[0].first, m_Dialog.m_Zoom.GetImpl());
    EXPECT_EQ(m_Dialog.m_EditEnds[0].second, &m_Dialog.m_Zoom);
    int64_t zoom = 0;
    // The percent sign does not get in the way of reading a whole number: "150%" gives 150.
    ASSERT_TRUE(m_Dialog.m_Zoom.GetIntChecked(&zoom));
    EXPECT_EQ(zoom, 150);

    // A bridge that was never attached has no widget behind it; its calls must answer -1 and not
    // fail.
    CQV_ControlDropList unattached;
    EXPECT_EQ(unattached.AddString("x"), -1);
    EXPECT_EQ(unattached.GetCurSel(), -1);
}

TEST_F(GalleryTest, CheckBoxesToggle)
{
    EXPECT_FALSE(m_Dialog.m_Keep.GetCheck());
    m_Dialog.m_Keep.Toggle();
    EXPECT_TRUE(m_Dialog.m_Keep.GetCheck());
    // State 2 is the third, undecided state, which GetCheck does not count as checked. The 3
    // further down is out of range and leaves the state at 2.
    m_Dialog.m_Keep.SetCheck3(2);
    EXPECT_EQ(m_Dialog.m_Keep.GetCheck3(), 2);
    EXPECT_FALSE(m_Dialog.m_Keep.GetCheck());
    m_Dialog.m_Keep.SetCheck3(3);
    EXPECT_EQ(m_Dialog.m_Keep.GetCheck3(), 2);
    // click() takes the path of a user's click through the widget, which must end as a command in
    // the dialog.
    qobject_cast<QAbstractButton*>(m_Dialog.Tagged("cKee"))->click();
    EXPECT_EQ(m_Dialog.m_Commands.back(), QV_FourCC("cKee"));
}

// Arrows made in code used to keep the field's pre-layout place, on top of other fields.
TEST_F(GalleryTest, ArrowsMadeInCodeTakeTheFieldsCellInTheLayout)
{
    QWidget* field = m_Dialog.Tagged("eWid");
    auto* arrows = static_cast<QWidget*>(m_Dialog.m_Width.GetArrows()->GetNativeView());
    ASSERT_NE(arrows, nullptr);
    QWidget* root = m_Dialog.Widget();
    root->resize(700, 500);
    // The resize only takes full effect once the layout has run, so the pending events are handled
    // before any geometry is read.
    QApplication::processEvents();
    // All rectangles are mapped to the root widget, because positions relative to different
    // parents could not be compared.
    const QRect f(field->mapTo(root, QPoint(0, 0)), field->size());
    const QRect a(arrows->mapTo(root, QPoint(0, 0)), arrows->size());
    EXPECT_GE(a.width(), 10);
    EXPECT_GE(a.height(), 10);
    EXPECT_TRUE(arrows->isVisible());
    EXPECT_FALSE(f.intersects(a));
    // QRect::right() is left + width - 1: a field at 100 with width 50 has its right edge at 149.
    EXPECT_GE(a.left(), f.right());
    const QRect label(m_Dialog.Tagged("lWid")->mapTo(root, QPoint(0, 0)), m_Dialog.Tagged("lWid")->size());
    const QRect keep(m_Dialog.Tagged("cKee")->mapTo(root, QPoint(0, 0)), m_Dialog.Tagged("cKee")->size());
    EXPECT_FALSE(a.intersects(label) || a.intersects(keep));
    EXPECT_LT(a.right(), keep.left());
}

TEST_F(GalleryTest, MeasureBoxConvertsUnitsAndRejectsBadText)
{
    struct Case {
        const char* name;
        const char* text;
        const char* shown;
    };
    // The order of the cases matters, since they all run on the same field and refused text leaves
    // the value of the last accepted case. "nan mm" expects 2.50 only because "2.5 mm" came before
    // it, and "1.2.3" expects 1234.50 from the case above it. A case moved or inserted with
    // another value changes what the refused ones after it must show.
    const Case cases[] = {
        {"inches", "1 in", "25.40 mm"},
        {"feet", "1 ft", "304.80 mm"},
        {"no space", "12mm", "12.00 mm"},
        {"several spaces", "12   mm", "12.00 mm"},
        // A unit that is none of the box's is refused (was: "xm" read as metres, "q" as
        // the box's unit).
        {"unknown unit is refused", "0.012 xm", "12.00 mm"},
        {"unknown letter is refused", "12 q", "12.00 mm"},
        // Text that is no measure leaves the last value (was: "wide" read as zero).
        {"no number keeps the last value", "wide", "12.00 mm"},
        {"comma decimals", "1,5 mm", "1.50 mm"},
        {"point decimals", "2.5 mm", "2.50 mm"},
        {"not a number", "nan mm", "2.50 mm"},
        {"infinite", "inf mm", "2.50 mm"},
        {"beyond a double", "1e400 mm", "2.50 mm"},
        {"beyond any mat", "1e9 mm", "2.50 mm"},
        {"hexadecimal", "0x10 mm", "2.50 mm"},
        {"beyond a double once in millimetres", "1e308 in", "2.50 mm"},
        {"exponent", "1.5e1 mm", "15.00 mm"},
        {"metres", "0.012 m", "12.00 mm"},
        {"unit words", "1 inch", "25.40 mm"},
        {"inch mark", "2\"", "50.80 mm"},
        {"foot mark", "1'", "304.80 mm"},
        {"points", "72 pt", "25.40 mm"},
        {"centimetres", "1.5 cm", "15.00 mm"},
        {"fraction", "1/2 in", "12.70 mm"},
        {"whole number and fraction", "1 1/2 in", "38.10 mm"},
        {"fraction of the box's unit", "3/4", "0.75 mm"},
        {"negative fraction", "-1/2 in", "-12.70 mm"},
        {"thousands and decimals", "1,234.5 mm", "1234.50 mm"},
        {"thousands alone", "1,000,000 mm", "1000000.00 mm"},
        {"decimal comma with thousands points", "1.234,5 mm", "1234.50 mm"},
        {"two points", "1.2.3", "1234.50 mm"},
        {"groups of two", "1,23,4 mm", "1234.50 mm"},
        {"division by zero", "1/0 in", "1234.50 mm"},
        {"text after the unit", "12 mm wide", "1234.50 mm"},
    };
    for (const Case& c : cases) {
        // Two refusals concern size and not spelling. "1e308 in" fits a double, but times 25.4 it
        // no longer does. "1e9 mm" is finite and still refused, while 1000000 mm is accepted, so
        // the limit lies between them.
        m_Dialog.m_Width.SetText(c.text, false);
        EXPECT_EQ(m_Dialog.m_Width.GetTextStdString(), c.shown) << c.name;
    }
    // A comma-decimal locale reads the point too (it read "1.5 mm" as 1 mm).
    const std::string savedLocale = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null and changes nothing when the locale is not installed. The else branch
    // then marks the test as failed but lets the unit checks below run.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        for (const char* text : {"1.5 mm", "1,5 mm"}) {
            m_Dialog.m_Width.SetText(text, false);
            double read = 0;
            EXPECT_TRUE(m_Dialog.m_Width.GetDoubleChecked(&read)) << text;
            EXPECT_DOUBLE_EQ(read, 1.5) << text;
        }
        // Its thousands separator is the point: three digits after a single one group.
        for (const char* text : {"1.234 mm", "1.234,0 mm"}) {
            m_Dialog.m_Width.SetText(text, false);
            double read = 0;
            EXPECT_TRUE(m_Dialog.m_Width.GetDoubleChecked(&read)) << text;
            EXPECT_DOUBLE_EQ(read, 1234) << text;
        }
        // The locale belongs to the whole process; left in place it would change how later tests
        // read and print numbers.
        std::setlocale(LC_NUMERIC, savedLocale.c_str());
    } else {
        ADD_FAILURE() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    }
    // Switching units converts what is shown.
    m_Dialog.m_Width.SetText("25.4 mm", false);
    m_Dialog.m_Width.SetUnits(QV_UNIT_INCH, true);
    EXPECT_EQ(m_Dialog.m_Width.GetTextStdString(), "1.00 in");
    // A percentage typed into a box of lengths is taken of the value it holds: 50 % of 1.00 in
    // gives 0.50 in.
    m_Dialog.m_Width.SetText("50 %", false);
    EXPECT_EQ(m_Dialog.m_Width.GetTextStdString(), "0.50 in");
    m_Dialog.m_Width.SetUnits(QV_UNIT_PERCENT, false);
    // The raw text stays in the field as it is, and a length has no value in a box that counts in
    // percent, so the checked read must fail.
    m_Dialog.m_Width.SetTextRaw("3 in");
    double value = 0;
    EXPECT_FALSE(m_Dialog.m_Width.GetDoubleChecked(&value));
    m_Dialog.m_Width.SetInt(50, false);
    EXPECT_EQ(m_Dialog.m_Width.GetTextStdString(), "50 %");
    EXPECT_TRUE(m_Dialog.m_Width.IsCharAllowed(u'x'));
    // Units are letters: they can be typed whatever the filter kind.
    m_Dialog.m_Width.SetCharFilter(QV_EDIT_FILTER_DIGITS);
    auto* field = qobject_cast<QLineEdit*>(m_Dialog.Tagged("eWid"));
    ASSERT_NE(field, nullptr);
    field->clear();
    // insert() tests its result against the field's validator and undoes it when invalid, as for
    // typed keys; setText would keep the text regardless.
    field->insert("12 mm");
    EXPECT_EQ(field->text(), "12 mm");
}

// Typed text that is no measure is refused in words when the editing ends (a tip under
// the field, no window to close), and the field shows what it showed before; a measure
// is kept for the dialog to read.
TEST_F(GalleryTest, MeasureBoxRefusesTextThatIsNoMeasureInWords)
{
    auto* field = qobject_cast<QLineEdit*>(m_Dialog.Tagged("eWid"));
    ASSERT_NE(field, nullptr);
    m_Dialog.m_Width.SetUnits(QV_UNIT_MM, false);
    m_Dialog.m_Width.SetDouble(0, 2, false, 12.0);
    for (const char* typed : {"1.2.3", "12 q", "wide"}) {
        // setText does not emit editingFinished, so the signal is sent by hand. Each refusal puts
        // "12.00 mm" back, which means every pass starts from the same value.
        field->setText(typed);
        emit field->editingFinished();
        EXPECT_EQ(field->text().toStdString(), "12.00 mm") << typed;
        // Searches for the typed text in curly quotes and does not compare the whole sentence, so
        // the refusal may say more, such as what can be typed.
        EXPECT_NE(m_Dialog.m_Width.GetRefusal().find(std::string("\u201C") + typed + "\u201D is no measure"),
                  std::string::npos)
            << m_Dialog.m_Width.GetRefusal();
        EXPECT_EQ(QToolTip::text().toStdString(), m_Dialog.m_Width.GetRefusal()) << typed;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << typed;
    }
    field->setText("1/2 in");
    emit field->editingFinished();
    double value = 0;
    EXPECT_TRUE(m_Dialog.m_Width.GetDoubleChecked(&value));
    // Half an inch is 0.5 * 25.4 = 12.7 in the box's millimetres; the tolerance allows for
    // rounding.
    EXPECT_NEAR(value, 12.7, 1e-9);
}

TEST_F(GalleryTest, ListRowsAreAddedSelectedSortedEditedAndDragged)
{
    m_Dialog.AddRow("Rose", "30");
    m_Dialog.AddRow("Anchor", "12");
    m_Dialog.AddRow("Moon", "20");
    EXPECT_EQ(m_Dialog.m_List.GetRowCount(), 3);
    EXPECT_EQ(m_Dialog.m_List.GetRowData(2)->number, 3);
    CQV_String text;
    // Column 2001 reaches the same cell as column 1, the size of "Anchor".
    EXPECT_TRUE(m_Dialog.m_List.GetItemText(1, 2001, &text));
    EXPECT_STREQ(text.GetString(), "12");
    // There is no row 7: the call returns false and also empties the string, which still held
    // "12".
    EXPECT_FALSE(m_Dialog.m_List.GetItemText(7, 0, &text));
    EXPECT_STREQ(text.GetString(), "");

    auto* view = qobject_cast<QTreeView*>(m_Dialog.Tagged("lvDs"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Size");

    // Several selected rows are reported, in order.
    m_Dialog.m_List.SelectRow(2, true);
    // Select without Clear adds row 0 to the selection and keeps row 2. The result is {0, 2}
    // although row 2 was selected first, so rows are reported by position.
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::vector<int64_t> rows;
    EXPECT_EQ(m_Dialog.m_List.GetSelectedRows(&rows), 2);
    EXPECT_EQ(rows, (std::vector<int64_t>{0, 2}));

    // Sorting is the view's: the rows of the control keep their order.
    view->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Anchor");
    // SelectRow takes the control's row, not the view's. Sorted, the view shows Anchor, Moon,
    // Rose, so control row 0 is the last line on screen; QV_SourceIndex maps the selected line
    // back to 0.
    m_Dialog.m_List.SelectRow(0, true);
    EXPECT_EQ(m_Dialog.m_List.GetSelectedRow(), 0);
    EXPECT_EQ(QV_SourceIndex(view, view->selectionModel()->selectedRows().first()).row(), 0);
    // Column -1 switches sorting off, so view rows and control rows match again for the edits and
    // the drag below.
    view->sortByColumn(-1, Qt::AscendingOrder);

    // Editing a cell and its check box writes into the control; only this list's layout lets users edit.
    EXPECT_NE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(qobject_cast<QTreeView*>(m_Dialog.Tagged("tvLb"))->editTriggers(), QAbstractItemView::NoEditTriggers);
    QAbstractItemModel* model = view->model();
    ASSERT_TRUE(model->setData(model->index(1, 1), "14", Qt::EditRole));
    EXPECT_TRUE(m_Dialog.m_List.GetItemText(1, 1, &text));
    EXPECT_STREQ(text.GetString(), "14");
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(m_Dialog.m_List.GetCell(1, 1)->check);

    // A drag of the first row below the last.
    QMimeData* data = model->mimeData({model->index(0, 0)});
    // Row 3 means behind the last of the three rows. Once Rose has left row 0 the others move up,
    // giving Anchor, Moon, Rose, with Rose at row 2.
    model->dropMimeData(data, Qt::MoveAction, 3, 0, QModelIndex());
    delete data;
    EXPECT_TRUE(m_Dialog.m_List.GetItemText(2, 0, &text));
    EXPECT_STREQ(text.GetString(), "Rose");
    // Rose was added first and now has number 3: numbers follow the position, counted from 1, and
    // do not travel with the row.
    EXPECT_EQ(m_Dialog.m_List.GetRowData(2)->number, 3);
}

// The layout names the list's own view: it knows its control, and its scroll and
// clip views are the outlets controllers reach.
TEST_F(GalleryTest, TheListsNativeViewKeepsItsOutlets)
{
    auto* native = dynamic_cast<CQVNS_NSListView*>(m_Dialog.Tagged("lvDs"));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetCPPControl(), &m_Dialog.m_List);
    // A QTreeView is a scroll area itself, so the scroll outlet points back at the list and the
    // clip outlet at its viewport.
    EXPECT_EQ(native->m_ScrollView.data(), native);
    EXPECT_EQ(native->m_ClipView.data(), native->viewport());
    // Hiding the list hides its scroll view.
    m_Dialog.m_List.Show(false);
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(native->m_ScrollView->isHidden());
    m_Dialog.m_List.Show(true);
    EXPECT_FALSE(native->m_ScrollView->isHidden());
}

TEST_F(GalleryTest, TreeItemsAreAddedSelectedSortedEditedDraggedAndDeleted)
{
    CQV_ControlTree& tree = m_Dialog.m_Tree;
    // A null parent makes a top-level item. The number after the parent is the caller's own data,
    // read back below as 8 for "Hearts".
    QV_TVITEM* shapes = tree.InsertItemSimple("Shapes", nullptr, 7, 1, 1);
    QV_TVITEM* hearts = tree.InsertItemSimple("Hearts", shapes, 8, 1, 1);
    QV_TVITEM* stars = tree.InsertItemSimple("Stars", shapes, 9, 1, 1);
    EXPECT_EQ(shapes->id, 1);
    EXPECT_EQ(hearts->id, 2);
    EXPECT_EQ(tree.GetPrevItem(stars), hearts);
    // The previous item is sought among siblings only: the first child gives null and not its
    // parent.
    EXPECT_EQ(tree.GetPrevItem(hearts), nullptr);
    EXPECT_EQ(tree.GetChildItem(nullptr), shapes);

    auto* view = qobject_cast<QTreeView*>(m_Dialog.Tagged("tvLb"));
    ASSERT_NE(view, nullptr);
    // Selecting inside a collapsed parent opens the parent.
    tree.SelectItem(stars);
    EXPECT_EQ(tree.GetSelectedItem(), stars);
    EXPECT_TRUE(view->isExpanded(view->model()->index(0, 0)));

    QAbstractItemModel* model = view->model();
    ASSERT_TRUE(model->setData(model->index(0, 0, model->index(0, 0)), "Big hearts", Qt::EditRole));
    QV_TVITEM query;
    // The mask says which fields GetItem fills in, and pItem says for which item.
    query.mask = QV_TVIF_TEXT | QV_TVIF_PARAM;
    query.pItem = hearts;
    ASSERT_TRUE(tree.GetItem(&query));
    EXPECT_STREQ(query.pText, "Big hearts");
    EXPECT_EQ(query.data, 8u);
    query.pText = nullptr;

    // Sorting is the view's; the tree's own order stays.
    view->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(model->index(0, 0, model->index(0, 0)).data().toString(), "Stars");
    EXPECT_EQ(tree.GetChildItem(shapes), hearts);
    view->sortByColumn(-1, Qt::AscendingOrder);

    // A drag of a child within its parent reorders it.
    QMimeData* data = model->mimeData({model->index(1, 0, model->index(0, 0))});
    // Stars, child 1 of Shapes, is dropped at row 0 of the same parent, so it becomes the first
    // child and Hearts the second.
    model->dropMimeData(data, Qt::MoveAction, 0, 0, model->index(0, 0));
    delete data;
    EXPECT_EQ(tree.GetChildItem(shapes), stars);

    tree.DeleteItem(hearts);
    EXPECT_EQ(shapes->children.size(), 1u);
    EXPECT_TRUE(tree.DeleteAllItems());
    // Ids start again at 1 once the tree is empty. The pointers to the deleted items must not be
    // used from here on.
    EXPECT_EQ(tree.InsertItemSimple("Again", nullptr, 0, 1, 1)->id, 1);
}

// The worker of a job reports through the please-wait window and ends it.
TEST_F(GalleryTest, PleaseWaitWindowFedFromAThreadClosesWhenTheWorkEnds)
{
    CQV_ProgressHUD hud;
    std::atomic<bool> done{false};
    // The worker starts before Show because Show blocks this thread until Hide is called. Joining
    // first would hang, since the worker's reports wait for the window's run.
    std::thread worker([&] {
        // Each report waits until the window's run has shown it.
        hud.m_PleaseWait.SetCanCancel(false);
        hud.m_PleaseWait.SetStatus(CQV_String("Converting"));
        done = true;
        hud.Hide();
    });
    CQV_ProgressHUDSettings settings;
    // An EXPECT and not an ASSERT: leaving the function here would destroy a thread that is not
    // yet joined, which ends the process.
    EXPECT_TRUE(hud.Show(settings));
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(hud.m_PleaseWait.GetResultCode(), int64_t(QV_FourCC("ok  ")));
}

TEST_F(GalleryTest, ScreenshotMatchesTheExpectedPicture)
{
    m_Dialog.AddRow("Rose", "30");
    m_Dialog.AddRow("Anchor", "12");
    QV_TVITEM* shapes = m_Dialog.m_Tree.InsertItemSimple("Shapes", nullptr, 0, 1, 1);
    m_Dialog.m_Tree.InsertItemSimple("Hearts", shapes, 0, 1, 1);
    m_Dialog.m_Keep.SetCheck(true);
    // The expected picture depends on the rows, tree items and check mark set above as well as on
    // OnInitDialog; changing any of them calls for a new picture.
    QV_ExpectMatchesPicture(m_Dialog.Widget()->grab().toImage(), "CQVNS_GalleryController");
}

// The gallery as a user sees its lists: progress bars in the size column, check
// boxes, and tree items with their pictures (the selected one in its own).
TEST_F(GalleryTest, ScreenshotOfProgressCellsCheckBoxesAndTreeIcons)
{
    m_Dialog.AddRow("Rose", "30");
    m_Dialog.AddRow("Anchor", "12");
    m_Dialog.AddRow("Star", "7");
    const int64_t done[] = {0, 50, 100};
    for (int64_t row = 0; row < 3; ++row) {
        QV_LVITEM bar;
        bar.mask = QV_LVIF_PROGRESS;
        bar.row = row;
        bar.column = 1;
        bar.progress = done[row];
        ASSERT_TRUE(m_Dialog.m_List.SetItem(bar));
    }
    QV_LVITEM check;
    check.mask = QV_LVIF_CHECK;
    check.row = 1;
    check.column = 0;
    check.check = true;
    ASSERT_TRUE(m_Dialog.m_List.SetItem(check));

    // This vector owns the icons and the tree keeps only raw pointers to them. The tree belongs to
    // the fixture and outlives this function, so its list is cleared at the end.
    std::vector<std::unique_ptr<CQV_Icon>> icons;
    for (double red : {0.9, 0.1}) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, red, 0.3, 1 - red);
        // An angle of 6.2832 is a full turn: a disc of radius 7 around the middle of a 16 by 16
        // picture, mostly red in the first pass and mostly blue in the second.
        cairo_arc(cr, 8, 8, 7, 0, 6.2832);
        cairo_fill(cr);
        cairo_destroy(cr);
        icons.push_back(std::make_unique<CQV_Icon>(1));
        icons.back()->SetCGImage(surface);
        m_Dialog.m_Tree.m_Icons.push_back(icons.back().get());
    }
    QV_TVITEM* shapes = m_Dialog.m_Tree.InsertItemSimple("Shapes", nullptr, 0, 1, 2);
    QV_TVITEM* hearts = m_Dialog.m_Tree.InsertItemSimple("Hearts", shapes, 0, 1, 2);
    m_Dialog.m_Tree.InsertItemSimple("Stars", shapes, 0, 1, 2);
    m_Dialog.m_Tree.SelectItem(hearts);

    auto* list = qobject_cast<QTreeView*>(m_Dialog.Tagged("lvDs"));
    auto* tree = qobject_cast<QTreeView*>(m_Dialog.Tagged("tvLb"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tree, nullptr);
    tree->expandAll();
    const QImage shot = m_Dialog.Widget()->grab().toImage();
    // Written to the working directory for people to look at; nothing compares it.
    shot.save(QDir::currentPath() + "/CQVNS_GalleryController_cells.png");
    // The full bar fills its cell with the highlight; the empty one does not.
    const QImage cells = list->viewport()->grab().toImage();
    const QColor fill = list->palette().color(QPalette::Highlight);
    auto filledAt = [&](int row) {
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        // Samples three quarters along the cell, at x = 275 for a cell that starts at 200 and is
        // 100 wide. A bar at 100 covers that point and one at 0 does not. The summed colour
        // difference may reach 89, so slight shading still counts as filled.
        const QColor c(cells.pixel(cell.left() + cell.width() * 3 / 4, cell.center().y()));
        return std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) < 90;
    };
    EXPECT_FALSE(filledAt(0));
    EXPECT_TRUE(filledAt(2));
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(tree->model()->index(0, 0).data(Qt::DecorationRole).isValid()) << "tree items show their picture";
    m_Dialog.m_Tree.m_Icons.clear();
}

} // namespace
