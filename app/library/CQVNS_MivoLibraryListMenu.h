#pragma once
// What the library's list forms share on the native side: 32-pixel icons, a right
// click on a row handed on with the row's index in the list's own rows, and the rows
// in sight after a scroll.

#include <QAbstractItemView>
#include <QMetaObject>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "toolkit/ui/CQVNS_ControlListView_Impl.h"

inline QMetaObject::Connection QV_ConnectLibraryListMenu(QAbstractItemView* view,
                                                         std::function<void(int64_t row, int x, int y)> onMenu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setIconSize(QSize(32, 32));
    return QObject::connect(view, &QWidget::customContextMenuRequested, view, [onMenu, view](QPoint at) {
        const QModelIndex index = QV_SourceIndex(view, view->indexAt(at));
        if (index.isValid())
            onMenu(index.row(), at.x(), at.y());
    });
}

// After each scroll: the lowest and highest of the rows in sight, in the list's own
// order (the view may sort them).
inline QMetaObject::Connection QV_ConnectRowsInSight(QAbstractItemView* view,
                                                     std::function<void(int64_t first, int64_t last)> onSight)
{
    return QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [onSight, view] {
        const QModelIndex top = view->indexAt(QPoint(1, 1));
        const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 2));
        const int first = top.isValid() ? top.row() : 0;
        const int last = bottom.isValid() ? bottom.row() : view->model()->rowCount() - 1;
        int low = INT32_MAX, high = -1;
        for (int r = first; r <= last; ++r) {
            const QModelIndex source = QV_SourceIndex(view, view->model()->index(r, 0));
            low = std::min(low, source.row());
            high = std::max(high, source.row());
        }
        if (high >= 0)
            onSight(low, high);
    });
}
