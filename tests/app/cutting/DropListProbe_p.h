#pragma once
// A drop list on a real combo box (offscreen), so that the texts the cutter code
// fills in can be read back.

#include <string>

#include <QApplication>
#include <QComboBox>

#include "tests/support/ui/TestQtApp.h"
#include "toolkit/ui/CQV_ControlDropList.h"

// The application object has to exist before the first widget.
struct DropListProbeApp {
    DropListProbeApp()
    {
        QV_TestQtApp();
    }
};

class DropListProbe : private DropListProbeApp {
public:
    DropListProbe()
    {
        list.Attach(&combo);
        list.SetOwnsImpl();
    }
    std::string Text(int index) const { return combo.itemText(index).toStdString(); }

    QComboBox combo;
    CQV_ControlDropList list;
};
