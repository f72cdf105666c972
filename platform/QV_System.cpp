/*
 * Opens files, addresses and programs, quits the application, and reports on the screen, keyboard,
 * pointer and machine. The free functions do the work, and QV_SYSTEM's methods mostly forward to
 * them. One static QV_SYSTEM holds the shared object, which exists between QV_SystemInit and
 * QV_SystemRelease; of the queries here, only the device id depends on it. Screen and keyboard
 * queries first test for a GUI application and give a neutral answer without one. Machine facts
 * come from uname, sysconf, /sys and /proc.
 */
#include "platform/QV_System.h"

#include <malloc.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QUrl>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "toolkit/core/QV_Launch.h"

namespace {

// Null before QV_SystemInit and after QV_SystemRelease.
CQVNS_System* SharedSystem()
{
    return QV_GetSystem().Get();
}

// A file that cannot be opened gives the empty string, the same as an empty first line; callers
// take both as no value. Blanks are cut at the end only.
std::string ReadFirstLine(const char* pPath)
{
    std::ifstream in(pPath);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// A path starting with '-' would read as an option of the opener.
std::string SafePathArgument(const CQV_Path& path)
{
    // For example, "-a.pdf" becomes "./-a.pdf", which names the same file. An empty path stays
    // empty, and the callers refuse it.
    std::string text = path.GetPathText();
    if (!text.empty() && text[0] == '-')
        text = "./" + text;
    return text;
}

} // namespace

bool CQVNS_System::Init(const CQV_SystemInitSettings* pSettings)
{
    if (!pSettings || pSettings->identifier.GetLength() == 0)
        return false;
    // An empty group leaves the earlier value in place.
    if (pSettings->keychainAccessGroup.GetLength() != 0)
        m_KeychainAccessGroup = pSettings->keychainAccessGroup.GetString();
    return true;
}

QV_SYSTEM& QV_GetSystem()
{
    static QV_SYSTEM s_System;
    return s_System;
}

bool QV_SYSTEM::Create(const CQV_SystemInitSettings& settings)
{
    // Replaces and destroys any earlier object, so pointers taken from Get() before this call are
    // no longer valid.
    m_pSystem = std::make_unique<CQVNS_System>();
    m_pSystem->Init(&settings);
    return true;
}

void QV_SYSTEM::Release()
{
    m_pSystem.reset();
}

void QV_SYSTEM::TerminateLater()
{
    QV_QuitApplicationLater();
}

bool QV_SYSTEM::OpenFile(const CQV_Path& path)
{
    return QV_OpenFile(path);
}

bool QV_SYSTEM::GetScreenVisibleRect(CQV_Rect<long>* pOut, const CQV_Rect<long>* pRect)
{
    if (!pOut)
        return true;
    QScreen* screen = nullptr;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The rectangle's centre picks the screen: left 100 and right 300 look at x = 200. When
        // the centre lies on no screen, or no rectangle is given, the main screen is used.
        if (pRect)
            screen = QGuiApplication::screenAt(QPoint(int((pRect->left + pRect->right) / 2),
                                                      int((pRect->top + pRect->bottom) / 2)));
        if (!screen)
            return QV_GetMainScreenRect(pOut);
    }
    *pOut = CQV_Rect<long>{};
    // Reached without a screen only when there is no GUI application; the caller then gets a zero
    // rectangle and still true.
    if (!screen)
        return true;
    // Right and bottom are one past the last pixel: a screen 1920 wide at x = 0 gives right =
    // 1920, where QRect::right() would give 1919.
    const QRect r = screen->availableGeometry();
    *pOut = CQV_Rect<long>{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    return true;
}

long QV_SYSTEM::GetOsVersionMajor() { return QV_GetOSVersionMajor(); }
long QV_SYSTEM::GetOsVersionMinor() { return QV_GetOSVersionMinor(); }
long QV_SYSTEM::GetProcessorCount() { return QV_GetProcessorCount(); }
unsigned QV_SYSTEM::GetHardwareModelCode() { return QV_GetModelCode(); }
unsigned long QV_SYSTEM::GetPhysicalMemoryBytes() { return QV_GetPhysicalMemory(); }

bool QV_SystemInit(const CQV_SystemInitSettings& settings)
{
    return QV_GetSystem().Create(settings) && SharedSystem() != nullptr;
}

void QV_SystemRelease()
{
    QV_GetSystem().Release();
}

void* QV_GetApplicationMenu()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QMainWindow* main = nullptr;
    // The first main window found serves as a fallback, and a visible one replaces it. With
    // several visible, the last in the list wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(w); window && (!main || window->isVisible()))
            main = window;
    // menuWidget: asking for menuBar would make an empty one.
    return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
}

bool QV_IsOptionKeyDown()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // Asks the window system for the present state; keyboardModifiers() would give the state as of
    // the last event received.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
}

void QV_GetMouseLocation(CQV_Point<double>* pPoint)
{
    if (!pPoint)
        return;
    QPoint p = QCursor::pos();
    pPoint->x = p.x();
    pPoint->y = p.y();
}

void QV_QuitApplication()
{
    QCoreApplication::quit();
}

void QV_QuitApplicationLater()
{
    // Queued, so the caller's code finishes before the quit is handled by the event loop. Without
    // an application object nothing happens.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Starts an executable file directly and hands anything else that exists, such as a folder or a
// document, to the desktop's opener. A path that does not exist fails before anything is started.
bool QV_LaunchApplication(const CQV_Path& path)
{
    std::string text = SafePathArgument(path);
    struct stat st {};
    if (text.empty() || stat(text.c_str(), &st) != 0)
        return false;
    // The regular-file test is needed because folders usually pass the X_OK check too.
    if (S_ISREG(st.st_mode) && access(text.c_str(), X_OK) == 0) {
        // A bare name would be looked up in PATH; a path is started as it is.
        if (text.find('/') == std::string::npos)
            text = "./" + text;
        // argv points into text, so text must stay unchanged until the spawn call returns.
        const char* argv[] = {text.c_str(), nullptr};
        return QV_SpawnDetached(argv);
    }
    return QV_OpenWithDesktop(text.c_str());
}

namespace {

// The desktop's own way of opening things needs the GUI application; without one
// (tools, tests) the opener is started directly.
bool HaveDesktopServices()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Files likewise, and also on the platforms without a desktop (offscreen, minimal),
// whose services open no documents.
bool HaveDocumentServices()
{
    if (!HaveDesktopServices())
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

bool QV_OpenFile(const CQV_Path& path)
{
    std::string text = SafePathArgument(path);
    struct stat st {};
    if (text.empty() || stat(text.c_str(), &st) != 0)
        return false;
    if (HaveDocumentServices())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(text.c_str())));
    return QV_OpenWithDesktop(text.c_str());
}

bool QV_OpenURL(const char* pAddress)
{
    // A file: or custom scheme could start a local program.
    if (!QV_IsLaunchableUrl(pAddress))
        return false;
    // Strict parsing makes a malformed address an invalid QUrl instead of a silently corrected
    // one.
    if (HaveDesktopServices())
        return QDesktopServices::openUrl(QUrl(QString::fromUtf8(pAddress), QUrl::StrictMode));
    return QV_LaunchUrl(pAddress);
}

int QV_GetMainScreenDepth()
{
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                   : nullptr;
    return screen ? screen->depth() : 0;
}

bool QV_GetMainScreenRect(CQV_Rect<long>* pRect)
{
    if (!pRect)
        return true;
    *pRect = CQV_Rect<long>{};
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                   : nullptr;
    if (!screen)
        return true;
    QRect r = screen->availableGeometry();
    pRect->left = r.x();
    pRect->top = r.y();
    pRect->right = r.x() + r.width();
    pRect->bottom = r.y() + r.height();
    return true;
}

// Needs QV_SystemInit to have run. True means that the shared object answered, not that the id has
// any text.
bool QV_GetDeviceID(CQV_String* pId)
{
    if (!pId || !SharedSystem())
        return false;
    pId->SetString(SharedSystem()->GetDeviceID().c_str());
    return true;
}

// Reads the leading number and, if a dot follows at once, the number after it: "6.8.0-45-generic"
// gives 6 and 8, and "6" gives 6 and 0. Null or text without a leading number gives zeros, and
// either output may be null.
void QV_ParseOSRelease(const char* pRelease, long* pMajor, long* pMinor)
{
    long major = 0, minor = 0;
    if (pRelease) {
        char* end = nullptr;
        major = strtol(pRelease, &end, 10);
        if (end && *end == '.')
            minor = strtol(end + 1, nullptr, 10);
    }
    if (pMajor)
        *pMajor = major;
    if (pMinor)
        *pMinor = minor;
}

// This is the kernel's release, not the version of the distribution; 0 if uname fails.
long QV_GetOSVersionMajor()
{
    utsname u{};
    long major = 0;
    if (uname(&u) == 0)
        QV_ParseOSRelease(u.release, &major, nullptr);
    return major;
}

long QV_GetOSVersionMinor()
{
    utsname u{};
    long minor = 0;
    if (uname(&u) == 0)
        QV_ParseOSRelease(u.release, nullptr, &minor);
    return minor;
}

long QV_GetProcessorCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, so the result is at least 1 and can be used as a divisor or a
    // thread count.
    return n > 0 ? n : 1;
}

// "ABCDEF" uses "CDEF" and gives 0x46454443; "AB" is padded with two zero bytes in front and gives
// 0x42410000. An empty name gives a fixed code.
unsigned QV_ModelCodeFromName(const std::string& name)
{
    if (name.empty())
        return 0x69787878u;
    // Shorter names are padded in front so the last byte still lands high.
    std::string last = name.size() >= 4 ? name.substr(name.size() - 4) : std::string(4 - name.size(), '\0') + name;
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended over the bytes
    // above it.
    return unsigned(uint8_t(last[0])) | unsigned(uint8_t(last[1])) << 8 | unsigned(uint8_t(last[2])) << 16 |
           unsigned(uint8_t(last[3])) << 24;
}

unsigned QV_GetModelCode()
{
    return QV_ModelCodeFromName(ReadFirstLine("/sys/class/dmi/id/product_name"));
}

unsigned long QV_GetCpuFrequencyMHz()
{
    std::string khz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // The file holds kHz, so 3600000 gives 3600.
    if (!khz.empty())
        return strtoul(khz.c_str(), nullptr, 10) / 1000;
    // The fallback takes the first "cpu MHz" line, which is the current speed and not the maximum.
    // The number is cut at its decimal point: 2893.202 gives 2893.
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) == 0) {
            size_t colon = line.find(':');
            if (colon != std::string::npos)
                return strtoul(line.c_str() + colon + 1, nullptr, 10);
        }
    }
    return 0;
}

unsigned long QV_GetPhysicalMemory()
{
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // Both values are checked because sysconf reports failure as -1, which the unsigned casts
    // would turn into a huge number. 4194304 pages of 4096 bytes give 17179869184 bytes, which is
    // 16384 in the MB function below.
    return pages > 0 && size > 0 ? (unsigned long)pages * (unsigned long)size : 0;
}

unsigned long QV_GetPhysicalMemoryMB()
{
    return QV_GetPhysicalMemory() >> 20;
}

void QV_KeepFreedMemoryForReuse()
{
    // Up to this much free memory at the top of a heap stays; a heap's top keeps this
    // much spare whenever it is trimmed.
    constexpr int kTrimThreshold = 256 << 20;
    constexpr int kTopPad = 64 << 20;
    // Setting either value also turns off glibc's own adjustment of its mmap and trim thresholds,
    // so these numbers stay as set.
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
}
