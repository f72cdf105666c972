#pragma once
// What the library's list forms share on the native side: 32-pixel icons and a right
// click on a row handed on with the row's index in the list's own rows.

#include <QAbstractItemView>
#include <QMetaObject>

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
