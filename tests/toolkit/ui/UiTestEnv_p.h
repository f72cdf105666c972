#pragma once
// Shared set-up of the user-interface tests: one offscreen application, the
// test resource folder as the bundle, and a capture of the program's log lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/QV_Resources.h"

// Drops the offscreen platform's notes about window hints it cannot honour.
inline void QV_QuietHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QLatin1String("propagateSizeHints")) || text.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

inline QApplication* QV_TestApp()
{
    static QApplication* s_pApp = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("MIVORA_RESOURCES", (std::string(MIVORA_TEST_DATA) + "/resources").c_str(), 1);
        static int argc = 1;
        static char name[] = "toolkit_ui_test";
        static char* argv[] = {name, nullptr};
        auto* app = new QApplication(argc, argv);
        qInstallMessageHandler(&QV_QuietHandler);
        QV_LoadDefaultStringBundle();
        return app;
    }();
    return s_pApp;
}

// Log lines written through Qt's message handler while the object lives.
class QV_LogCapture {
public:
    QV_LogCapture()
    {
        Lines().clear();
        m_Previous = qInstallMessageHandler(&Handler);
    }
    ~QV_LogCapture() { qInstallMessageHandler(m_Previous); }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> s_Lines;
        return s_Lines;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        Lines().push_back(text.toStdString());
    }
    QtMessageHandler m_Previous = nullptr;
};

// Runs the action once the next modal loop is running (message boxes, modal dialogs).
inline void QV_WhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        action(w);
    });
}

// Saves the shot beside the test (to look at) and compares it with the
// expected picture of that name in the test data.
inline void QV_ExpectMatchesPicture(const QImage& picture, const char* pName)
{
    const QImage shot = picture.convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    const QString file = QString::fromUtf8(pName) + ".png";
    shot.save(QDir::currentPath() + "/" + file);
    QImage expected(QString::fromStdString(std::string(MIVORA_TEST_DATA) + "/") + file);
    ASSERT_FALSE(expected.isNull()) << "expected picture missing";
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), expected.size());
    // Font rendering may differ slightly between machines: a few pixels may.
    int64_t differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            QRgb a = shot.pixel(x, y), b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 48)
                ++differing;
        }
    EXPECT_LT(differing, int64_t(shot.width()) * shot.height() / 100);
}
