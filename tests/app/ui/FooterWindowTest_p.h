/*
 * Drives the footer of the running main window for the tests built on this fixture.
 * StartWithFooter has to run first, because it sets the footer and document pointers. Controls are
 * then looked up by object name in whichever section is attached at that moment. The mat helpers
 * convert document points to view pixels and call the mat's mouse handlers directly, without Qt
 * mouse events.
 */
#pragma once
// The footer of the real main window with a new project: its sections' views,
// typing into their boxes and pictures of the footer.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>

#include "app/bridges/CQV_MivoWorkspaceViewController.h"
#include "app/document/CQV_MivoData.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/shell/CQV_MivoFooterUI4.h"
#include "tests/app/ui/ShownAppTest_p.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace mivora_test {

// Resolves to the folder of the test executable, so the working directory does not matter;
// /proc/self/exe ties this to Linux.
inline std::filesystem::path FooterShotPath(const char* pName)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / pName;
}

class FooterWindowTest : public ShownAppTest {
protected:
    // A failed ASSERT returns from this helper only; the calling test runs on unless it checks for
    // fatal failures.
    void StartWithFooter()
    {
        StartShownApp();
        m_pFooter = m_pWorkspace->GetFooter();
        ASSERT_NE(m_pFooter, nullptr);
        QV_SendMainMenuCommand(QV_FourCC("new "));
        Pump(30);
        m_pDocument = m_pWorkspace->GetCurrentData();
        ASSERT_NE(m_pDocument, nullptr);
    }
    QWidget* FooterView() { return m_pWindow->findChild<QWidget*>("m_ViewFooter"); }
    // The attached section's root view, or null.
    QWidget* SectionView()
    {
        CQV_MivoFooterSectionUI* s = m_pFooter->m_pCurrentSection;
        return s && s->GetDialogImpl() ? s->GetDialogImpl()->GetWidget() : nullptr;
    }
    // Null when no section is attached, and also when no child has both this name and type T.
    template <class T>
    T* Control(const char* pName)
    {
        QWidget* view = SectionView();
        return view ? view->findChild<T*>(pName) : nullptr;
    }
    void Shoot(const char* pName)
    {
        Pump(50);
        // Takes the full window width with 4 pixels above and below the footer: one 60 high at y
        // 700 gives rows 696 to 763.
        const QImage shot = m_pWindow->grab(QRect(0, FooterView()->mapTo(m_pWindow, QPoint(0, 0)).y() - 4,
                                                   m_pWindow->width(), FooterView()->height() + 8))
                                .toImage();
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(QString::fromStdString(FooterShotPath(pName).string())));
    }
    void EndTyping(QLineEdit* edit, const char* pText)
    {
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(pText));
        // setText does not emit editingFinished, so it is emitted here as Return or losing focus
        // would.
        emit edit->editingFinished();
        Pump(10);
    }

    // Mat input at document points, in inches.
    void MatPoint(double x, double y, long* vx, long* vy)
    {
        double fx = 0, fy = 0;
        m_pWorkspace->GetMatControl()->DocumentToView(&fx, &fy, x, y);
        *vx = long(std::lround(fx));
        *vy = long(std::lround(fy));
    }
    void MatPress(double x, double y)
    {
        long vx = 0, vy = 0;
        MatPoint(x, y, &vx, &vy);
        m_pWorkspace->GetMatControl()->OnMouseMove(vx, vy, 0);
        m_pWorkspace->GetMatControl()->OnMouseDown(vx, vy, 0);
    }
    void MatMove(double x, double y)
    {
        long vx = 0, vy = 0;
        MatPoint(x, y, &vx, &vy);
        m_pWorkspace->GetMatControl()->OnMouseMove(vx, vy, 0);
    }
    void MatRelease(double x, double y)
    {
        long vx = 0, vy = 0;
        MatPoint(x, y, &vx, &vy);
        m_pWorkspace->GetMatControl()->OnMouseUp(vx, vy, 0);
    }

    CQV_MivoFooterUI4* m_pFooter = nullptr;
    CQV_MivoData* m_pDocument = nullptr;
};

} // namespace mivora_test
