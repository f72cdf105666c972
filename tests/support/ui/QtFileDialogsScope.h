#pragma once
// Qt's own widget file dialog instead of the desktop's for the scope's life, so that a
// test can drive its widgets; the setting is put back as it was.

#include <QtGlobal>

namespace mivora_test {

class QtFileDialogsScope {
public:
    QtFileDialogsScope() : m_bWasSet(qEnvironmentVariableIsSet("MIVORA_QT_FILE_DIALOGS"))
    {
        qputenv("MIVORA_QT_FILE_DIALOGS", "1");
    }
    ~QtFileDialogsScope()
    {
        if (!m_bWasSet)
            qunsetenv("MIVORA_QT_FILE_DIALOGS");
    }
    QtFileDialogsScope(const QtFileDialogsScope&) = delete;
    QtFileDialogsScope& operator=(const QtFileDialogsScope&) = delete;

private:
    bool m_bWasSet;
};

}  // namespace mivora_test
