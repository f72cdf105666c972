#pragma once
// The running application with its main window shown at a working size, as the
// bars around the mat are tested in it.

#include "tests/app/ui/RunningAppTest_p.h"

namespace mivora_test {

class ShownAppTest : public RunningAppTest {
protected:
    void StartShownApp()
    {
        StartRunningApp();
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        Pump(150);
    }
};

} // namespace mivora_test
