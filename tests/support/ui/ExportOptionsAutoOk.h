#pragma once
// Tests that only need an exported file press the export button of the export options
// window as a user would who takes what it offers. A test of the windows turns this off.

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace mivora_test {

inline bool& ExportOptionsAutoOk()
{
    static bool s_bOn = true;
    return s_bOn;
}

class ExportOptionsAutoOkFilter : public QObject {
public:
    explicit ExportOptionsAutoOkFilter(QObject* pParent) : QObject(pParent) {}
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && ExportOptionsAutoOk() && pObject->isWidgetType() &&
            (pObject->objectName() == QLatin1String("CQVNS_MivoExportImageOptionsWindowController") ||
             pObject->objectName() == QLatin1String("CQVNS_MivoExportImageOptions4WindowController"))) {
            QWidget* window = static_cast<QWidget*>(pObject);
            QTimer::singleShot(0, window, [window] {
                if (auto* ok = window->findChild<QPushButton*>("bOk"))
                    ok->click();
            });
        }
        return false;
    }
};

inline void InstallExportOptionsAutoOk()
{
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(new ExportOptionsAutoOkFilter(app));
}

// Once per program, in whichever application the program makes.
inline const bool g_bExportOptionsAutoOkRegistered = (qAddPreRoutine(&InstallExportOptionsAutoOk), true);

// Off while it lives, for a test that answers the windows itself.
class ExportOptionsByHand {
public:
    ExportOptionsByHand() { ExportOptionsAutoOk() = false; }
    ~ExportOptionsByHand() { ExportOptionsAutoOk() = true; }
    ExportOptionsByHand(const ExportOptionsByHand&) = delete;
    ExportOptionsByHand& operator=(const ExportOptionsByHand&) = delete;
};

} // namespace mivora_test
