#pragma once
// What the preset-window tests share: a cutter model with a chosen kind and
// features whose speed and force run from 1 to 30, and the views of an open window
// reached by name.
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"

namespace mivora_test {

template <class Settings = CQV_MivoCutterSettings>
class PresetTestCutter : public CQV_MivoCutter {
public:
    PresetTestCutter(uint32_t features, int32_t kind = 2) : m_Model(this, "Plotter")
    {
        m_Kind = kind;
        m_Features = features;
        AddModelObject(&m_Model);
    }
    int GetOriginCorner() const override { return 0; }
    CQV_MivoDevice* CreateDevice() override { return nullptr; }
    CQV_MivoCutterSettings* GetSettings() override { return &m_Model; }
    void GetSpeedRange(int64_t* min, int64_t* max) override { *min = 1, *max = 30; }
    void GetForceRange(int64_t* min, int64_t* max) override { *min = 1, *max = 30; }
    Settings m_Model;
};

template <class T>
T* WindowView(QWidget* w, const char* name)
{
    T* view = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(view, nullptr) << name;
    return view;
}

// Shown as a user sees it: in the window and not hidden.
inline bool WindowShows(QWidget* w, const char* name)
{
    auto* view = WindowView<QWidget>(w, name);
    return view && view->isVisibleTo(w);
}

inline void WindowClick(QWidget* w, const char* name)
{
    if (auto* b = WindowView<QPushButton>(w, name))
        b->click();
}

inline void WindowTypeName(QWidget* w, const char* text)
{
    if (auto* edit = WindowView<QLineEdit>(w, "eNam"))
        edit->setText(QString::fromUtf8(text));
}

}  // namespace mivora_test
