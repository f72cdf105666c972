/*
 * Adds, removes and selects the pages of a QTabWidget, and reads and sets the chosen segment of a
 * segmented control. A tab page is either the widget of a child dialog or a blank one made here,
 * and a property on the blank one tells DeleteTab which of the two it has. The segmented control
 * looks its buttons up on each call, so it keeps no list that could go stale.
 */
#pragma once
// Native side of tab views and segmented controls.

#include <QAbstractButton>
#include <QIcon>
#include <QTabBar>
#include <QTabWidget>

#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQVNS_ControlTab_Impl : public TQVNS_WidgetControl_Impl<QTabWidget> {
public:
    using TQVNS_WidgetControl_Impl::TQVNS_WidgetControl_Impl;

    // Returns the new number of tabs, not the index: the third tab answers 3 and sits at index 2.
    // Without a tab view the answer is 0.
    virtual int64_t AddTab(CQV_Dialog* pChild, const CQV_String& title)
    {
        QTabWidget* tabs = Widget();
        if (!tabs)
            return 0;
        QWidget* page = (pChild && pChild->GetDialogImpl()) ? pChild->GetDialogImpl()->GetWidget() : nullptr;
        if (!page) {
            // A page without a dialog still shows; the tab view owns it.
            page = new QWidget;
            // DeleteTab reads this mark to know that it may delete the page.
            page->setProperty("mivoraOwnedPage", true);
        }
        // A dialog's widget may carry window flags; as a plain widget it can sit inside the tab
        // view.
        page->setWindowFlags(Qt::Widget);
        page->move(0, 0);
        int index = tabs->addTab(page, QString::fromUtf8(title.GetString()));
        tabs->setCurrentIndex(index);
        return tabs->count();
    }
    virtual bool RemoveAllTabs()
    {
        // The tabs behind a removed one move down, so deleting index 0 as often as there were tabs
        // empties the view.
        for (int64_t n = GetTabCount(); n > 0; --n)
            DeleteTab(0);
        return true;
    }
    virtual bool DeleteTab(int64_t index)
    {
        QTabWidget* tabs = Widget();
        if (!tabs || index < 0 || index >= tabs->count())
            return false;
        // The page belongs to its child dialog; it only leaves the tab view.
        QWidget* page = tabs->widget(int(index));
        // removeTab does not delete the page, and afterwards the index means the next tab, so the
        // page is fetched before this call.
        tabs->removeTab(int(index));
        if (page && page->property("mivoraOwnedPage").toBool()) {
            delete page;
        } else if (page) {
            // A widget without a parent counts as a window of its own, so the page is hidden as it
            // goes back to its dialog.
            page->hide();
            page->setParent(nullptr);
        }
        return true;
    }
    virtual int64_t GetSelectedTab()
    {
        QTabWidget* tabs = Widget();
        // Also -1 when the tab view has no tabs.
        return tabs ? tabs->currentIndex() : -1;
    }
    virtual bool SelectTab(int64_t index)
    {
        QTabWidget* tabs = Widget();
        // An index out of range leaves the selection as it is, and the answer is still true.
        if (tabs && index >= 0 && index < tabs->count())
            tabs->setCurrentIndex(int(index));
        return true;
    }
    virtual int64_t GetTabCount()
    {
        QTabWidget* tabs = Widget();
        return tabs ? tabs->count() : 0;
    }
};

// A segmented control is a tab bar, or a row of buttons of which one is checked.
class CQVNS_ControlSegmentedView_Impl : public CQVNS_Control_Impl {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;

    bool Attach(QWidget* pView) override
    {
        m_pView = pView;
        return pView != nullptr;
    }
    virtual int64_t GetSelectedSegment()
    {
        if (auto* bar = qobject_cast<QTabBar*>(m_pView.data()))
            return bar->currentIndex();
        const QList<QAbstractButton*> buttons = Segments();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                return i;
        // -1 means that no button is checked, 0 that there is no view at all.
        return m_pView ? -1 : 0;
    }
    virtual void SetSelectedSegment(int64_t index)
    {
        if (auto* bar = qobject_cast<QTabBar*>(m_pView.data())) {
            bar->setCurrentIndex(int(index));
            return;
        }
        const QList<QAbstractButton*> buttons = Segments();
        // Only this button is touched; the one checked before clears only if the buttons are
        // exclusive among themselves.
        if (index >= 0 && index < buttons.size())
            buttons[int(index)]->setChecked(true);
    }
    virtual void SetSegmentImage(int64_t segment, const char* pName)
    {
        if (!m_pView || !pName)
            return;
        const QIcon icon = QV_BundleIcon(pName);
        // A null icon leaves the segment with the picture it has.
        if (icon.isNull())
            return;
        if (auto* bar = qobject_cast<QTabBar*>(m_pView.data())) {
            bar->setTabIcon(int(segment), icon);
            return;
        }
        const QList<QAbstractButton*> buttons = Segments();
        if (segment >= 0 && segment < buttons.size())
            buttons[int(segment)]->setIcon(icon);
    }

private:
    QList<QAbstractButton*> Segments() const
    {
        if (!m_pView)
            return {};
        // Only direct children count, in child order rather than by their place on screen, and
        // that order defines the segment numbers.
        return m_pView->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    }
};
