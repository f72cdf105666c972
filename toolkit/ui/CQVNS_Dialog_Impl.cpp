/*
 * Loads dialogs from Qt layout files, connects their widgets to a controller and carries events on
 * to the program's CQV_Dialog. A class name selects both the layout file and the controller; once
 * loaded, the controller wires the tagged widgets and then lets the dialog initialise itself. A
 * user action travels from the Qt signal through the wiring function to the controller, which
 * passes the widget's tag or control to the dialog. Bridge classes serve requests in the other
 * direction, one for plain views and a derived one for windows, and share the ownership flag that
 * decides who deletes the controller.
 */
#include "toolkit/ui/CQVNS_NSTreeView.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QtDebug>

#include <cstring>
#include <map>

#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_ButtonMenu_Impl.h"
#include "toolkit/ui/CQVNS_ColorPickerViews.h"
#include "toolkit/ui/CQVNS_ControlDropList_Impl.h"
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"
#include "toolkit/ui/CQVNS_ControlImage.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"
#include "toolkit/ui/CQVNS_ControlStaticText_Impl.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Menu_Impl.h"
#include "toolkit/ui/CQVNS_NSView_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// The registered factories of one controller kind, by class name.
template <class Controller>
std::map<std::string, Controller* (*)()>& Factories()
{
    // One map for each controller type, built on first use, so a factory can be registered before
    // anything else here has run.
    static std::map<std::string, Controller* (*)()> s_Map;
    return s_Map;
}

// A registered class name gets its own controller, any other the plain one.
template <class Controller>
Controller* NewController(const char* pClassName)
{
    const auto& factories = Factories<Controller>();
    auto it = factories.find(pClassName);
    // A factory may return null, and that null goes on to the caller, which has to test for it.
    Controller* c = it != factories.end() ? it->second() : new Controller;
    if (c)
        c->m_ClassName = pClassName;
    return c;
}

std::map<QString, QV_WidgetFactory>& WidgetClasses()
{
    static std::map<QString, QV_WidgetFactory> s_Map;
    return s_Map;
}

std::map<const QMetaObject*, QV_ActionWiring>& ActionWirings()
{
    // Keyed by the address of the class's static meta-object, which FindWiring compares while it
    // climbs the class chain.
    static std::map<const QMetaObject*, QV_ActionWiring> s_Map;
    return s_Map;
}

template <class W>
QWidget* MakeWidget(QWidget* pParent)
{
    return new W(pParent);
}

// The button is also the context object, so the connection ends with it. The controller is held as
// a bare pointer and must therefore outlive the widgets wired to it; the same holds for the
// wirings below.
void WireButton(QWidget* w, CQVNS_Controller* c)
{
    auto* button = static_cast<QAbstractButton*>(w);
    QObject::connect(button, &QAbstractButton::clicked, button, [c, button] { c->OnCommand(button); });
}

void WireLineEdit(QWidget* w, CQVNS_Controller* c)
{
    auto* edit = static_cast<QLineEdit*>(w);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [c, edit] { c->ControlTextDidEndEditing(edit); });
}

constexpr int kStepperWidth = 22;

void WireStepper(QWidget* w, CQVNS_Controller* c)
{
    auto* spin = static_cast<QSpinBox*>(w);
    // The value rests at 0 with one step of room each way, so a click on an arrow gives 1 or -1,
    // which OnStepperAction reads as the direction before putting it back to 0.
    spin->setRange(-1, 1);
    spin->setValue(0);
    // A stepper is its arrows: the click count behind them is no value to show.
    QPalette palette = spin->palette();
    palette.setColor(QPalette::Text, Qt::transparent);
    spin->setPalette(palette);
    spin->setFixedWidth(kStepperWidth);
    spin->setFocusPolicy(Qt::NoFocus);
    // Connected last, so that setting the range and the starting value above sends nothing to the
    // dialog.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [c, spin] { c->OnStepperAction(spin); });
}

// A pick in a pop-up list is its action; the text of an editable list ends
// editing like a field.
void WireComboBox(QWidget* w, CQVNS_Controller* c)
{
    auto* combo = static_cast<QComboBox*>(w);
    // activated comes from a user's pick, even of the entry already shown, and not from a
    // selection made by code.
    QObject::connect(combo, &QComboBox::activated, combo, [c, combo] { c->OnCommand(combo); });
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::editingFinished, combo, [c, combo] { c->ControlTextDidEndEditing(combo); });
}

void WireSlider(QWidget* w, CQVNS_Controller* c)
{
    auto* slider = static_cast<QAbstractSlider*>(w);
    // Unlike a combo box pick, valueChanged also fires when code moves the slider to a different
    // value, so such a change reaches the dialog as a command.
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [c, slider] { c->OnCommand(slider); });
}

// Fills both tables once. emplace leaves an existing entry alone, while the public register
// functions run this first and then assign, so a class registered by the program replaces the
// built-in one of the same name.
void RegisterBuiltIns()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    // Set before the work starts: the public register functions call back into this one, and a
    // registration made while it runs must return at once instead of recursing.
    s_Done = true;
    auto& classes = WidgetClasses();
    classes.emplace("CQVNS_NSTextField", &MakeWidget<CQVNS_NSTextField>);
    classes.emplace("CQVNS_NSSecureTextField", &MakeWidget<CQVNS_NSSecureTextField>);
    classes.emplace("CQVNS_EditNSStepper", &MakeWidget<CQVNS_EditNSStepper>);
    classes.emplace("CQVNS_NSComboBox", &MakeWidget<CQVNS_NSComboBox>);
    classes.emplace("CQVNS_NSTextFieldLink", &MakeWidget<CQVNS_NSTextFieldLink>);
    classes.emplace("CQVNS_NSView", &MakeWidget<CQVNS_NSView>);
    classes.emplace("CQVNS_NSScrollView", &MakeWidget<CQVNS_NSScrollView>);
    classes.emplace("CQVNS_NSScrollContentView", &MakeWidget<CQVNS_NSScrollContentView>);
    classes.emplace("CQVNS_NSSplitBarView", &MakeWidget<CQVNS_NSSplitBarView>);
    classes.emplace("CQVNS_ControlImage", &MakeWidget<CQVNS_ControlImage>);
    classes.emplace("CQVNS_MenuNSButton", &MakeWidget<CQVNS_MenuNSButton>);
    classes.emplace("CQVNS_NSListView", &MakeWidget<CQVNS_NSListView>);
    classes.emplace("CQVNS_NSTreeView", &MakeWidget<CQVNS_NSTreeView>);
    auto& wirings = ActionWirings();
    wirings.emplace(&QAbstractButton::staticMetaObject, &WireButton);
    wirings.emplace(&QLineEdit::staticMetaObject, &WireLineEdit);
    wirings.emplace(&QSpinBox::staticMetaObject, &WireStepper);
    wirings.emplace(&QComboBox::staticMetaObject, &WireComboBox);
    wirings.emplace(&QAbstractSlider::staticMetaObject, &WireSlider);
    // Colour buttons sit in many layouts, long before a colour picker opens.
    QV_RegisterColorPickerViews();
}

// Walks from the widget's own class up to its bases, so the most derived entry wins. A QPushButton
// has no entry of its own here and is found one step up, under QAbstractButton, which gives
// WireButton. Null means the class sends no action.
QV_ActionWiring FindWiring(const QMetaObject* pClass)
{
    RegisterBuiltIns();
    const auto& wirings = ActionWirings();
    for (const QMetaObject* m = pClass; m; m = m->superClass()) {
        auto it = wirings.find(m);
        if (it != wirings.end())
            return it->second;
    }
    return nullptr;
}

// Creates the program's own widget classes named in layout files.
class QV_UiLoader : public QUiLoader {
public:
    // A parentless QDialog becomes a CQVNS_DialogWindow, because Escape, closing, resizing and
    // drops reach the controller through that class. Other names are looked up in the registered
    // classes first, and what is not found there goes to Qt's own loader.
    QWidget* createWidget(const QString& className, QWidget* pParent, const QString& name) override
    {
        QWidget* w = nullptr;
        if (!pParent && className == QLatin1String("QDialog"))
            w = new CQVNS_DialogWindow(nullptr);
        else
            w = QV_CreateRegisteredWidget(className, pParent);
        if (!w)
            return QUiLoader::createWidget(className, pParent, name);
        // Widgets made by the table have no name yet, and tag lookup falls back on the object
        // name, so it has to be set here.
        w->setObjectName(name);
        return w;
    }
};

bool FileExists(const std::string& path)
{
    return !path.empty() && QFile::exists(QString::fromStdString(path));
}

} // namespace

void QV_RegisterWidgetClass(const char* pClassName, QV_WidgetFactory factory)
{
    RegisterBuiltIns();
    if (pClassName && factory)
        WidgetClasses()[QString::fromUtf8(pClassName)] = factory;
}

QWidget* QV_CreateRegisteredWidget(const QString& className, QWidget* pParent)
{
    RegisterBuiltIns();
    const auto& classes = WidgetClasses();
    auto it = classes.find(className);
    return it != classes.end() ? it->second(pParent) : nullptr;
}

void QV_RegisterActionWiring(const QMetaObject* pClass, QV_ActionWiring wiring)
{
    RegisterBuiltIns();
    if (pClass && wiring)
        ActionWirings()[pClass] = wiring;
}

// Connects a widget that WireControls did not see, for example one made in code after loading.
// Each call adds a connection, so a second call for the same widget would deliver its actions
// twice. False when there is no controller or no wiring for the class.
bool QV_WireWidget(QWidget* pWidget, CQV_Dialog* pDialog)
{
    CQVNS_Controller* c = pDialog && pDialog->GetDialogImpl() ? pDialog->GetDialogImpl()->GetController() : nullptr;
    QV_ActionWiring wiring = pWidget ? FindWiring(pWidget->metaObject()) : nullptr;
    if (!c || !wiring)
        return false;
    wiring(pWidget, c);
    return true;
}

void QV_RegisterWindowController(const char* pClassName, QV_WindowControllerFactory factory)
{
    if (pClassName && factory)
        Factories<CQVNS_WindowController>()[pClassName] = factory;
}

void QV_RegisterViewController(const char* pClassName, QV_ViewControllerFactory factory)
{
    if (pClassName && factory)
        Factories<CQVNS_DialogViewController>()[pClassName] = factory;
}

// With the resource folder "/res/de", the name "Foo" gives "/res/de/Foo.ui". A name with a slash
// is refused, so the file is looked for directly in that folder. *pPath is written only on success
// and may be left out by passing null.
bool QV_FindLanguageNib(const char* pClassName, std::string* pPath)
{
    QV_RESOURCE_LOCATION* loc = QV_GetResourceLocation();
    if (!pClassName || !*pClassName || std::strchr(pClassName, '/') || !loc || !loc->m_pFolder)
        return false;
    std::string path = loc->m_pFolder->GetPathString();
    if (path.empty())
        return false;
    if (path.back() != '/')
        path += '/';
    path += pClassName;
    path += ".ui";
    if (!FileExists(path))
        return false;
    if (pPath)
        *pPath = path;
    return true;
}

// The fallback to the language lookup: with the bundle at "/app", the name "Foo" gives
// "/app/ui/en/Foo.ui". The name rules and the treatment of pPath are the same.
bool QV_FindEnglishNib(const char* pClassName, std::string* pPath)
{
    if (!pClassName || !*pClassName || std::strchr(pClassName, '/'))
        return false;
    CQV_Path bundle;
    if (!QV_GetBundlePath(&bundle))
        return false;
    std::string path = bundle.GetPathString();
    if (path.empty())
        return false;
    if (path.back() != '/')
        path += '/';
    path += "ui/en/";
    path += pClassName;
    path += ".ui";
    if (!FileExists(path))
        return false;
    if (pPath)
        *pPath = path;
    return true;
}

// Returns the top widget of the layout, or null when the file cannot be opened or built. The
// caller owns the result unless pParent does.
QWidget* QV_LoadUiFile(const std::string& path, QWidget* pParent)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QV_UiLoader loader;
    // Pictures named in a layout sit beside it, wherever the program was started.
    const QFileInfo info(file.fileName());
    loader.setWorkingDirectory(info.absoluteDir());
    QWidget* w = loader.load(&file, pParent);
    if (!w) {
        qWarning("layout %s: %s", path.c_str(), qPrintable(loader.errorString()));
        return nullptr;
    }
    // The layout's context menus, kept in a menu file beside it.
    const QString menus = info.absolutePath() + "/" + info.completeBaseName() + ".menus.xml";
    // For "/res/Foo.ui" the menu file is "/res/Foo.menus.xml" and the context is "Foo". The
    // outcome of loading the menus is not looked at, so a layout is returned whether or not it has
    // any.
    const QByteArray context = info.completeBaseName().toUtf8();
    QV_LoadMenuFile(menus.toStdString(), w, context.constData());
    return w;
}

namespace {
// The window of the parent when it is a dialog that exists now; parents come untyped.
QWidget* LiveDialogWindow(void* pParent)
{
    auto* dialog = static_cast<CQV_Dialog*>(pParent);
    // The pointer may belong to a dialog already gone, so QV_IsLiveDialog is asked before anything
    // is read through it; the order of these tests matters.
    if (!pParent || !QV_IsLiveDialog(dialog) || !dialog->GetDialogImpl())
        return nullptr;
    QWidget* w = dialog->GetDialogImpl()->GetWidget();
    return w ? w->window() : nullptr;
}
} // namespace

// Tries the parent dialog's window, then the modal window on top, then the active window. The
// result is null when none of them exists, and the new window then stands alone.
QWidget* QV_OwnerWindowFor(void* pParent)
{
    if (QWidget* owner = LiveDialogWindow(pParent))
        return owner;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Reads the low 32 bits as four characters, highest byte first: 0x6F6B2020 gives "ok  ". The
// length is passed on its own, so the two trailing spaces count and zero bytes do not cut the name
// short.
QString QV_TagToName(uint64_t tag)
{
    char text[5] = {char((tag >> 24) & 0xFF), char((tag >> 16) & 0xFF), char((tag >> 8) & 0xFF),
                    char(tag & 0xFF), 0};
    return QString::fromLatin1(text, 4);
}

// The reverse of QV_TagToName: each character shifts the earlier ones up by 8 bits, so "ok  "
// gives 0x6F6B2020. A name that is not exactly four printable ASCII characters gives 0, which the
// rest of this code treats as no tag.
uint64_t QV_NameToTag(const QString& name)
{
    if (name.size() != 4)
        return 0;
    uint64_t tag = 0;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return 0;
        tag = (tag << 8) | c.unicode();
    }
    return tag;
}

// The "tag" property goes before the object name. A text property is read as four characters, so
// "1234" means 0x31323334 and not the number 1234, and a text of another length gives 0 without a
// look at the object name. A numeric property is taken as it is.
uint64_t QV_GetWidgetTag(const QObject* pObject)
{
    if (!pObject)
        return 0;
    QVariant tag = pObject->property("tag");
    if (tag.isValid()) {
        if (tag.typeId() == QMetaType::QString || tag.typeId() == QMetaType::QByteArray)
            return QV_NameToTag(tag.toString());
        bool ok = false;
        qulonglong value = tag.toULongLong(&ok);
        if (ok)
            return value;
    }
    return QV_NameToTag(pObject->objectName());
}

QWidget* QV_FindTaggedWidget(QWidget* pRoot, uint64_t tag)
{
    if (!pRoot || !tag)
        return nullptr;
    if (QV_GetWidgetTag(pRoot) == tag)
        return pRoot;
    // The quick way, by object name. The tag is checked again because a "tag" property can give
    // the widget a different tag from the one its name spells.
    QWidget* named = pRoot->findChild<QWidget*>(QV_TagToName(tag));
    if (named && QV_GetWidgetTag(named) == tag)
        return named;
    // Reaches widgets whose tag comes from the property alone, which a search by name cannot find.
    const QList<QWidget*> all = pRoot->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (QV_GetWidgetTag(w) == tag)
            return w;
    return nullptr;
}

// ---- window ----

void CQVNS_DialogWindow::reject()
{
    // Escape is the Cancel button: the dialog sees its command, as for a click.
    if (!m_bClosingFromCode && m_pController) {
        // The Cancel button is the one tagged 'not!'. It counts only if it is enabled and visible;
        // otherwise Escape goes on to ask WindowShouldClose below.
        auto* cancel = qobject_cast<QAbstractButton*>(m_pController->GetNativeControl(QV_FourCC("not!")));
        // Or the button the window marks as the one Escape presses.
        if (!cancel)
            for (QAbstractButton* b : findChildren<QAbstractButton*>())
                if (b->property("escape").toBool()) {
                    cancel = b;
                    break;
                }
        if (cancel && cancel->isEnabled() && cancel->isVisible()) {
            cancel->click();
            return;
        }
    }
    if (!m_bClosingFromCode && m_pController && !m_pController->WindowShouldClose())
        return;
    QDialog::reject();
}

// Ends a modal run with the given code. When the run has not begun, the code is kept and the
// window hidden: if OnInitDialog ends the dialog with 7, DoModal finds m_PendingEnd set after
// WindowDidLoad and returns 7 without calling exec.
void CQVNS_DialogWindow::EndRun(int code)
{
    if (m_bRunning) {
        done(code);
        return;
    }
    m_PendingEnd = true;
    m_PendingCode = code;
    hide();
}

void CQVNS_DialogWindow::CloseFromCode()
{
    // close() leads to closeEvent and, for a visible dialog, on to reject. The flag stays set
    // across the whole call so that neither asks the dialog's permission nor presses Cancel.
    m_bClosingFromCode = true;
    close();
    m_bClosingFromCode = false;
}

void CQVNS_DialogWindow::closeEvent(QCloseEvent* pEvent)
{
    if (m_bClosingFromCode || !m_pController || m_pController->WindowShouldClose()) {
        QDialog::closeEvent(pEvent);
        return;
    }
    // An ignored close event leaves the window open; this is how the dialog's refusal takes
    // effect.
    pEvent->ignore();
}

void CQVNS_DialogWindow::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    // Resizes also happen while the layout is still being built, before a controller or a dialog
    // is set, so both are tested.
    if (m_pController && m_pController->m_pCPPDlg)
        m_pController->m_pCPPDlg->OnSize(width(), height());
}

void CQVNS_DialogWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void CQVNS_DialogWindow::dropEvent(QDropEvent* pEvent)
{
    // Drags that started in this window are moves within it, not files.
    auto* source = qobject_cast<QWidget*>(pEvent->source());
    if (source && source->window() == this)
        return;
    CQV_Dialog* dialog = m_pController ? m_pController->m_pCPPDlg : nullptr;
    if (!dialog)
        return;
    const QList<QUrl> urls = pEvent->mimeData()->urls();
    // The dialog gets one OnDropFile call for each local file, in the order of the drop; web
    // addresses and the like are passed over.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            dialog->OnDropFile(CQV_Path(url.toLocalFile().toUtf8().constData()));
    pEvent->acceptProposedAction();
}

// ---- controllers ----

QWidget* CQVNS_Controller::GetNativeControl(uint64_t tag) const
{
    QWidget* root = GetRootView();
    if (!root || !tag)
        return nullptr;
    return QV_FindTaggedWidget(root, tag);
}

// The dialog learns the sender by its tag alone. The result it fills in is not used here.
void CQVNS_Controller::OnCommand(QWidget* pSender)
{
    if (!m_pCPPDlg || !pSender)
        return;
    int64_t result = 0;
    m_pCPPDlg->OnCommand(QV_GetWidgetTag(pSender), &result);
}

void CQVNS_Controller::OnStepperAction(QWidget* pSender)
{
    // A QPointer, because OnStepper runs the dialog's code, which may delete the widget; the
    // pointer then turns null and the second test skips the reset.
    QPointer<QSpinBox> spin = qobject_cast<QSpinBox*>(pSender);
    if (!m_pCPPDlg || !spin)
        return;
    m_pCPPDlg->OnStepper(QV_GetWidgetTag(spin), spin->value() > 0 ? 1 : -1);
    // The stepper only counts clicks: back to 0 so that the next click moves again.
    if (spin) {
        // Without the block, setValue(0) would emit valueChanged and come back into this method,
        // where 0 is not above 0 and would count as a step of -1.
        QSignalBlocker block(spin.data());
        spin->setValue(0);
    }
}

void CQVNS_Controller::ControlTextDidEndEditing(QWidget* pSender)
{
    if (!m_pCPPDlg)
        return;
    CQV_Control* control = QV_GetCPPControl(pSender);
    // An edit box with a handler of its own reports the end itself.
    if (auto* box = dynamic_cast<CQV_ControlEditBox*>(control); box && box->HasEndEditHandler())
        return;
    // A plain Qt widget has no control behind it; the dialog is still told that editing ended,
    // with null for both the bridge and the control.
    m_pCPPDlg->OnEditEnd(nullptr, control ? control->GetImpl() : nullptr, control);
}

// Goes through the widgets below the root once after loading. The wirings add connections without
// looking for earlier ones, so running this twice on the same widgets would double their actions.
void CQVNS_Controller::WireControls()
{
    QWidget* root = GetRootView();
    if (!root)
        return;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Return presses the 'ok  ' button (or one marked default), never
        // whichever button happens to come first.
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            bool isDefault = QV_GetWidgetTag(push) == QV_FourCC("ok  ") || push->property("default").toBool();
            push->setAutoDefault(isDefault);
            push->setDefault(isDefault);
        }
        // A widget without a tag is left unconnected, since the dialog could not tell which one
        // sent the command.
        if (!QV_GetWidgetTag(w))
            continue;
        if (QV_ActionWiring wiring = FindWiring(w->metaObject()))
            wiring(w, this);
    }
}

CQVNS_Controller::~CQVNS_Controller()
{
    // The timers are children of the root view and may have gone with it; data() is then null and
    // the delete does nothing.
    for (auto& [id, timer] : m_Timers)
        delete timer.data();
}

// Starts a repeating timer that calls the dialog's OnTimer. An interval of 0 is allowed and fires
// whenever the event loop has nothing else waiting; a negative one is refused, and an earlier
// timer with the same id then keeps running.
bool CQVNS_Controller::SetTimer(uint64_t timerId, int intervalMs)
{
    QWidget* root = GetRootView();
    if (!root || intervalMs < 0)
        return false;
    // Setting an id again replaces its timer; without this the old one would keep firing with no
    // entry left to stop it by.
    RemoveTimer(timerId);
    auto* timer = new QTimer(root);
    timer->setInterval(intervalMs);
    // The root is the context object, so the connection cannot outlast the view.
    QObject::connect(timer, &QTimer::timeout, root, [this, timerId, timer] {
        if (m_pCPPDlg)
            m_pCPPDlg->OnTimer(timerId, timer);
    });
    timer->start();
    m_Timers[timerId] = timer;
    return true;
}

bool CQVNS_Controller::RemoveTimer(uint64_t timerId)
{
    auto it = m_Timers.find(timerId);
    if (it == m_Timers.end())
        return false;
    delete it->second.data();
    m_Timers.erase(it);
    return true;
}

CQVNS_DialogViewController::~CQVNS_DialogViewController()
{
    delete m_pView.data();
}

// The old view is deleted only after the new layout has loaded, so a failed load changes nothing.
// The overlay is found by its object name and is null when the layout has none.
bool CQVNS_DialogViewController::LoadNib(const std::string& path, QWidget* pParent)
{
    QWidget* w = QV_LoadUiFile(path, pParent);
    if (!w)
        return false;
    delete m_pView.data();
    m_pView = w;
    m_DisabledOverlayView = w->findChild<QWidget*>(QStringLiteral("m_DisabledOverlayView"));
    return true;
}

void CQVNS_DialogViewController::Enable(bool enable)
{
    if (m_pView)
        m_pView->setEnabled(enable);
}

// Wiring comes before OnInitDialog, so controls are already live while the dialog fills them in:
// moving a tagged slider there comes back to it as a command.
void CQVNS_DialogViewController::LoadView()
{
    WireControls();
    if (m_pCPPDlg)
        m_pCPPDlg->OnInitDialog();
}

CQVNS_WindowController::~CQVNS_WindowController()
{
    // The window loses its back pointer first, so that events sent during its destruction find no
    // controller instead of one that is half gone.
    if (m_pWindow)
        m_pWindow->m_pController = nullptr;
    delete m_pWindow.data();
}

bool CQVNS_WindowController::LoadNib(const std::string& path, QWidget* pParent)
{
    QWidget* w = QV_LoadUiFile(path, pParent);
    if (!w)
        return false;
    auto* window = dynamic_cast<CQVNS_DialogWindow*>(w);
    if (!window) {
        // A layout whose top is a plain widget becomes the content of a window.
        window = new CQVNS_DialogWindow(pParent);
        // The loaded widget becomes a child of the new window and fills it without margins. Title
        // and size are copied from it, as the window itself was not described in the layout file.
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w);
        window->setWindowTitle(w->windowTitle());
        window->resize(w->size());
    }
    InitWithWindow(window);
    return true;
}

void CQVNS_WindowController::InitWithWindow(CQVNS_DialogWindow* pWindow)
{
    // Replacing the window deletes the earlier one, with its back pointer cleared beforehand.
    // Passing the window already held deletes nothing and only sets the link again.
    if (m_pWindow && m_pWindow != pWindow) {
        m_pWindow->m_pController = nullptr;
        delete m_pWindow.data();
    }
    m_pWindow = pWindow;
    if (pWindow)
        pWindow->m_pController = this;
}

// OnClose answers the opposite question: true from the dialog means the window stays open. Without
// a dialog the window may close.
bool CQVNS_WindowController::WindowShouldClose()
{
    return !(m_pCPPDlg && m_pCPPDlg->OnClose());
}

void CQVNS_WindowController::WindowDidLoad()
{
    WireControls();
    if (m_pCPPDlg)
        m_pCPPDlg->OnInitDialog();
}

void CQVNS_WindowController::Show(bool show)
{
    if (!m_pWindow)
        return;
    if (show)
        m_pWindow->show();
    else
        m_pWindow->hide();
}

// ---- view bridge ----

CQVNS_Dialog_Impl::~CQVNS_Dialog_Impl()
{
    ReleaseController();
}

// Deletes the controller only if this bridge owns it, and forgets it either way. Deleting a
// controller also deletes its window or view, so widget pointers taken from it are dead
// afterwards.
void CQVNS_Dialog_Impl::ReleaseController()
{
    if (m_bOwnsController)
        delete m_pController;
    m_pController = nullptr;
    m_bOwnsController = false;
}

QWidget* CQVNS_Dialog_Impl::GetWidget() const
{
    return m_pController ? m_pController->GetRootView() : nullptr;
}

// Makes the controller for the class and loads its window, trying the language layout first and
// the English one if the first is missing or does not load. Null when both fail, with the
// controller deleted. Otherwise the caller owns the result, and no dialog is attached to it yet.
CQVNS_WindowController* CQVNS_Dialog_Impl::MakeWindowController(const char* pClassName, bool bLog)
{
    if (!pClassName || !*pClassName)
        return nullptr;
    CQVNS_WindowController* c = NewController<CQVNS_WindowController>(pClassName);
    if (!c)
        return nullptr;
    std::string path;
    bool loaded = false;
    if (QV_FindLanguageNib(pClassName, &path)) {
        if (bLog)
            qDebug("LoadDialog xib");
        loaded = c->LoadNib(path, nullptr);
    }
    if (!loaded) {
        if (bLog)
            qDebug("LoadDialog english");
        loaded = QV_FindEnglishNib(pClassName, &path) && c->LoadNib(path, nullptr);
    }
    if (!loaded) {
        if (bLog)
            qDebug("LoadDialog 4");
        delete c;
        return nullptr;
    }
    return c;
}

// Builds an empty window without a layout file. In style, 2 shows it at once, 4 adds a close
// button and 16 lets the user resize it. A style of 6 (2 + 4) thus gives a visible window with a
// close button and a fixed size.
bool CQVNS_Dialog_Impl::CreateWindow(int64_t left, int64_t top, int64_t width, int64_t height, uint64_t style)
{
    auto* window = new CQVNS_DialogWindow(nullptr);
    // CustomizeWindowHint turns off the default title bar buttons, so the close button appears
    // only when asked for below.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & 4)
        flags |= Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    window->setGeometry(int(left), int(top), int(width), int(height));
    if (!(style & 16))
        window->setFixedSize(int(width), int(height));
    auto* content = new CQVNS_ViewFlipped(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);

    auto* c = new CQVNS_WindowController;
    c->InitWithWindow(window);
    ReleaseController();
    SetController(c);
    // Set after SetController, which clears the flag when it swaps controllers; in the other order
    // the window could end up with no owner.
    m_bOwnsController = true;
    // The dialog initialises itself before the window is shown, so its changes are in place when
    // the window first appears.
    if (m_pOwner)
        m_pOwner->OnInitDialog();
    if (style & 2)
        c->Show(true);
    return true;
}

// Loads a window and leaves it to the dialog to show it. The new controller is complete before the
// old one is released, so a failed load leaves the current window as it was.
bool CQVNS_Dialog_Impl::LoadDialog(const char* pClassName)
{
    qDebug("LoadDialog %s", pClassName ? pClassName : "");
    CQVNS_WindowController* c = MakeWindowController(pClassName, true);
    if (!c)
        return false;
    ReleaseController();
    SetController(c);
    m_bOwnsController = true;
    // A window opened for a parent dialog stays with it (over it, closed with it).
    QWidget* owner = LiveDialogWindow(m_pOwner ? m_pOwner->GetParent() : nullptr);
    // A window cannot be its own parent, hence the second test. Keeping Qt::Window in the flags
    // makes it an owned window rather than a child drawn inside the owner.
    if (owner && owner != c->GetWindow())
        c->GetWindow()->setParent(owner, c->GetWindow()->windowFlags() | Qt::Window);
    // Comes after the change of parent, because that hides the window and would undo a show made
    // in OnInitDialog.
    c->WindowDidLoad();
    return true;
}

CQVNS_DialogViewController* QV_NewViewController(const char* pClassName)
{
    return pClassName ? NewController<CQVNS_DialogViewController>(pClassName) : nullptr;
}

// The counterpart of LoadDialog for a view placed inside another window: the same search order and
// the same release of the old controller only after success, but no owner window is set.
bool CQVNS_Dialog_Impl::LoadView(const char* pClassName)
{
    if (!pClassName || !*pClassName)
        return false;
    CQVNS_DialogViewController* c = NewController<CQVNS_DialogViewController>(pClassName);
    if (!c)
        return false;
    std::string path;
    bool loaded = QV_FindLanguageNib(pClassName, &path) && c->LoadNib(path, nullptr);
    if (!loaded)
        loaded = QV_FindEnglishNib(pClassName, &path) && c->LoadNib(path, nullptr);
    if (!loaded) {
        delete c;
        return false;
    }
    ReleaseController();
    SetController(c);
    // Kept with the bridge so that the view lives as long as its dialog.
    m_bOwnsController = true;
    c->LoadView();
    return true;
}

// Loads a window, runs it and returns the code given to EndModal, or -1 when loading fails. The
// steps must keep their order: clear m_PendingEnd, initialise, look for an early end, and only
// then mark the window as running.
int64_t CQVNS_Dialog_Impl::DoModal(const char* pClassName)
{
    CQVNS_WindowController* c = MakeWindowController(pClassName, false);
    if (!c)
        return -1;
    ReleaseController();
    SetController(c);
    // Kept until the next load or the dialog's end, so that controls read
    // after the run still find their widgets.
    m_bOwnsController = true;
    // A QPointer, because the window may be deleted while exec runs; the flag is reset afterwards
    // only if the window still exists.
    QPointer<CQVNS_DialogWindow> window = c->GetWindow();
    // A modal window stays over (and centred on) the window it was opened from.
    QWidget* owner = QV_OwnerWindowFor(m_pOwner ? m_pOwner->GetParent() : nullptr);
    if (owner && owner != window)
        window->setParent(owner, window->windowFlags() | Qt::Dialog);
    window->m_PendingEnd = false;
    c->WindowDidLoad();
    if (window->m_PendingEnd)
        return window->m_PendingCode;
    // From here on EndRun calls done(), which ends exec; before this it only stores the code.
    window->m_bRunning = true;
    int code = window->exec();
    if (window)
        window->m_bRunning = false;
    return code;
}

bool CQVNS_Dialog_Impl::LoadContextMenu(void* pMenu, const char* pName, int64_t, int64_t)
{
    return QV_BindContextMenu(static_cast<CQV_Menu*>(pMenu), GetWidget(), pName);
}

// Runs a window that is already loaded, without a second OnInitDialog. Returns -1 when the widget
// does not sit in a CQVNS_DialogWindow.
int64_t CQVNS_Dialog_Impl::RunModal()
{
    auto* dialog = dynamic_cast<CQVNS_DialogWindow*>(GetWidget() ? GetWidget()->window() : nullptr);
    if (!dialog)
        return -1;
    if (QScreen* screen = dialog->screen()) {
        QRect s = screen->geometry();
        dialog->move((s.width() - dialog->width()) / 2, (s.height() - dialog->height()) / 2);
    }
    dialog->m_PendingEnd = false;
    dialog->m_bRunning = true;
    int code = dialog->exec();
    dialog->m_bRunning = false;
    return code;
}

// Attaches a controller without taking ownership: a different one clears m_bOwnsController, and a
// caller that wants the bridge to delete it sets the flag afterwards. Null is refused and leaves
// the current controller in place.
bool CQVNS_Dialog_Impl::SetController(CQVNS_Controller* pController)
{
    if (!pController)
        return false;
    if (pController != m_pController)
        ReleaseController();
    m_pController = pController;
    pController->m_pCPPDlg = m_pOwner;
    return true;
}

// True means there was a controller, not that a run was ended; a view outside a CQVNS_DialogWindow
// gives true as well.
bool CQVNS_Dialog_Impl::EndModal(int64_t code)
{
    if (!m_pController)
        return false;
    QWidget* w = GetWidget();
    if (auto* window = dynamic_cast<CQVNS_DialogWindow*>(w ? w->window() : nullptr))
        window->EndRun(int(code));
    return true;
}

QV_FRAME CQVNS_Dialog_Impl::GetClientRect()
{
    QWidget* w = GetWidget();
    if (!w)
        return QV_FRAME{};
    QRect g = w->geometry();
    return QV_FRAME{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

QV_FRAME CQVNS_Dialog_Impl::GetWindowRect()
{
    // The qualified name keeps to this class's version, even in a subclass that overrides
    // GetClientRect.
    return CQVNS_Dialog_Impl::GetClientRect();
}

void CQVNS_Dialog_Impl::SetWindowRect(const QV_RECT& rect)
{
    SetWindowFrame(QV_RectToFrame(rect));
}

void CQVNS_Dialog_Impl::SetWindowFrame(const QV_FRAME& frame)
{
    if (QWidget* w = GetWidget())
        w->setGeometry(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
}

// Finds the widget with this tag and, if it can hold a control, points it at pControl. A null
// pControl clears an earlier link. Plain Qt widgets are returned unlinked, as their events come
// through the wirings.
QV_NATIVE_VIEW CQVNS_Dialog_Impl::GetNativeControl(uint64_t id, CQV_Control* pControl)
{
    if (!m_pController)
        return nullptr;
    QWidget* view = m_pController->GetNativeControl(id);
    if (auto* holder = dynamic_cast<CQVNS_CPPControlView*>(view))
        holder->SetCPPControl(pControl);
    return view;
}

// The widget stays with the controller, which still deletes it; it is only hidden and taken out of
// its parent.
bool CQVNS_Dialog_Impl::Detach()
{
    QWidget* w = GetWidget();
    if (!w)
        return false;
    w->hide();
    w->setParent(nullptr);
    return true;
}

static bool AttachChildTo(QWidget* pContainer, CQV_Dialog* pChild)
{
    if (!pContainer || !pChild || !pChild->GetDialogImpl())
        return false;
    QWidget* child = pChild->GetDialogImpl()->GetWidget();
    if (!child)
        return false;
    // In child window mode the child's whole window becomes a tool window over the container's
    // window; otherwise the child widget moves inside the container. Both cases end by showing it,
    // because a change of parent hides a widget.
    if (pChild->IsChildWindowMode()) {
        QWidget* window = child->window();
        window->setParent(pContainer->window(), Qt::Tool);
        window->setVisible(true);
    } else {
        child->setParent(pContainer);
        child->show();
    }
    return true;
}

bool CQVNS_Dialog_Impl::AttachChild(CQV_Dialog* pChild)
{
    if (!m_pController)
        return false;
    return AttachChildTo(m_pController->GetRootView(), pChild);
}

bool CQVNS_Dialog_Impl::AddSubview(CQV_Control* pControl)
{
    QWidget* root = GetWidget();
    auto* view = static_cast<QWidget*>(pControl ? pControl->GetNativeView() : nullptr);
    if (!root || !view)
        return false;
    // The view keeps its position and size, now counted from the corner of the root, and is shown
    // again because setParent hid it.
    view->setParent(root);
    view->show();
    return true;
}

// Has its origin at 0, 0, whereas GetClientRect gives the widget's place in its parent: a 200 by
// 100 view at (30, 40) gives (0, 0, 200, 100) here and (30, 40, 200, 100) there.
QV_FRAME CQVNS_Dialog_Impl::GetBounds()
{
    QWidget* w = GetWidget();
    return w ? QV_FRAME{0.0, 0.0, double(w->width()), double(w->height())} : QV_FRAME{};
}

void CQVNS_Dialog_Impl::SetBounds(const QV_RECT& rect)
{
    SetBounds(QV_RectToFrame(rect));
}

void CQVNS_Dialog_Impl::SetBounds(const QV_FRAME& frame)
{
    // Widgets have no separate bounds origin; only the size carries over.
    if (QWidget* w = GetWidget())
        w->resize(int(frame.width), int(frame.height));
}

void CQVNS_Dialog_Impl::Redraw()
{
    if (QWidget* w = GetWidget())
        w->update();
}

// A view has no title bar, so nothing happens here; the window bridge overrides this, and Close
// below likewise.
void CQVNS_Dialog_Impl::SetTitle(const char*) {}

bool CQVNS_Dialog_Impl::IsMaximized() const
{
    QWidget* w = GetWidget();
    return w && w->isWindow() && w->isMaximized();
}

void CQVNS_Dialog_Impl::ShowMaximized()
{
    if (QWidget* w = GetWidget())
        if (w->isWindow())
            w->showMaximized();
}

// Tells whether the view itself was hidden: a view shown inside a window that is not yet open
// counts as visible. The window bridge asks for real visibility instead.
bool CQVNS_Dialog_Impl::IsVisible()
{
    QWidget* w = GetWidget();
    return w && !w->isHidden();
}

void CQVNS_Dialog_Impl::Show(bool show)
{
    if (QWidget* w = GetWidget())
        w->setHidden(!show);
}

void CQVNS_Dialog_Impl::BringToFront()
{
    if (QWidget* w = GetWidget())
        w->window()->activateWindow();
}

void CQVNS_Dialog_Impl::Close() {}

// Acts on a view controller alone; with a window controller the cast gives null and nothing
// changes.
void CQVNS_Dialog_Impl::Enable(bool enable)
{
    if (auto* c = dynamic_cast<CQVNS_DialogViewController*>(m_pController))
        c->Enable(enable);
}

// ---- window bridge ----

CQVNS_WindowController* CQVNS_Window_Impl::GetWindowController() const
{
    // Null also when a view controller sits under this bridge, and the methods that ask for the
    // window then do nothing or return false, apart from EndModal.
    return dynamic_cast<CQVNS_WindowController*>(m_pController);
}

bool CQVNS_Window_Impl::EndModal(int64_t code)
{
    CQVNS_WindowController* c = GetWindowController();
    if (c && c->GetWindow()) {
        // The code is handed over before the window closes. Closing a visible dialog first would
        // reject it, and the run would end with that result instead of this code.
        c->GetWindow()->EndRun(int(code));
        Close();
    }
    return true;
}

QV_FRAME CQVNS_Window_Impl::GetClientRect()
{
    QWidget* w = GetWidget();
    return w ? QV_FRAME{0.0, 0.0, double(w->width()), double(w->height())} : QV_FRAME{};
}

QV_FRAME CQVNS_Window_Impl::GetWindowRect()
{
    QWidget* w = GetWidget();
    if (!w)
        return QV_FRAME{};
    QRect g = w->geometry();
    return QV_FRAME{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

void CQVNS_Window_Impl::SetWindowRect(const QV_RECT& rect)
{
    SetWindowFrame(QV_RectToFrame(rect));
}

void CQVNS_Window_Impl::SetWindowFrame(const QV_FRAME& frame)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // Equal minimum and maximum sizes mark a window of fixed size. setGeometry alone would be held
    // to the old limits, so a 300 by 200 window asked to be 400 by 250 has its limits moved first
    // and is then placed.
    if (w->minimumSize() == w->maximumSize())
        w->setFixedSize(int(frame.width), int(frame.height));
    w->setGeometry(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
}

// Having no widget counts as success here, unlike in the base class. In child window mode the
// widget remains a window of its own after leaving its parent.
bool CQVNS_Window_Impl::Detach()
{
    QWidget* w = GetWidget();
    if (!w)
        return true;
    if (m_pOwner && m_pOwner->IsChildWindowMode()) {
        w->hide();
        w->setParent(nullptr, Qt::Window);
    } else {
        w->hide();
        w->setParent(nullptr);
    }
    return true;
}

bool CQVNS_Window_Impl::AttachChild(CQV_Dialog* pChild)
{
    CQVNS_WindowController* c = GetWindowController();
    if (!c || !c->GetWindow())
        return false;
    if (!AttachChildTo(c->GetWindow(), pChild))
        return false;
    // Done after the child has its new parent, so its controller sets the constraints for the
    // place it now has.
    if (pChild->GetDialogImpl() && pChild->GetDialogImpl()->GetController())
        pChild->GetDialogImpl()->GetController()->SetAutoLayoutConstraints();
    return true;
}

bool CQVNS_Window_Impl::AddSubview(CQV_Control* pControl)
{
    if (!GetWindowController())
        return false;
    return CQVNS_Dialog_Impl::AddSubview(pControl);
}

void CQVNS_Window_Impl::Redraw()
{
    // Paints at once, while the view bridge uses update(), which waits for the event loop.
    if (QWidget* w = GetWidget())
        w->repaint();
}

void CQVNS_Window_Impl::SetTitle(const char* pText)
{
    if (QWidget* w = GetWidget())
        w->setWindowTitle(QString::fromUtf8(pText ? pText : ""));
}

bool CQVNS_Window_Impl::IsVisible()
{
    QWidget* w = GetWidget();
    return w && w->isVisible();
}

// Goes through the window controller, so a panel held by a view controller is not shown or hidden
// by this call.
void CQVNS_Window_Impl::Show(bool show)
{
    if (CQVNS_WindowController* c = GetWindowController())
        c->Show(show);
}

void CQVNS_Window_Impl::BringToFront()
{
    if (QWidget* w = GetWidget())
        w->raise();
}

// Closes without asking the dialog's OnClose, since CloseFromCode bypasses that question.
void CQVNS_Window_Impl::Close()
{
    CQVNS_WindowController* c = GetWindowController();
    if (c && c->GetWindow())
        c->GetWindow()->CloseFromCode();
}

void CQVNS_Window_Impl::Enable(bool enable)
{
    // A panel placed in the main window holds a view controller under this bridge;
    // whole windows stay as they are.
    CQVNS_Dialog_Impl::Enable(enable);
}

// Looks the widget up without touching the control it points back to, where GetNativeControl would
// link it to a new one.
QV_NATIVE_VIEW CQVNS_Window_Impl::GetNativeControlRaw(uint64_t id)
{
    return m_pController ? m_pController->GetNativeControl(id) : nullptr;
}

// Timers need a window controller; with a view controller the request is dropped, and KillTimer
// behaves the same way.
void CQVNS_Window_Impl::StartTimer(uint64_t timerId)
{
    if (CQVNS_WindowController* c = GetWindowController())
        c->StartTimer(timerId);
}

void CQVNS_Window_Impl::KillTimer(uint64_t timerId)
{
    if (CQVNS_WindowController* c = GetWindowController())
        c->KillTimer(timerId);
}
