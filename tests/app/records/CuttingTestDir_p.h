#pragma once
// A private scratch folder per test that is also the preference folder, and an open
// preference handle in it.

#include <cstdlib>

#include "tests/toolkit/core/XmlTestDir_p.h"
#include "toolkit/core/QV_Prefs.h"

class CuttingTestDir : public XmlTestDir {
public:
    CuttingTestDir() { setenv("XDG_CONFIG_HOME", Dir().c_str(), 1); }
};

struct TestPrefs {
    TestPrefs()
    {
        QV_PrefsInit(&prefs);
        ok = QV_PrefsOpen(&prefs, "com.example.cutting-test", QV_PREFS_SCOPE_USER);
    }
    ~TestPrefs() { QV_PrefsClose(&prefs); }
    QV_PREFS prefs;
    bool ok = false;
};
