#pragma once
// The folder tree view of the layouts: a tree view whose rows the tree control's
// model fills; its own scroll bars make it its scroll and clip views.

#include <QTreeView>

class CQVNS_NSTreeView : public QTreeView {
public:
    explicit CQVNS_NSTreeView(QWidget* pParent = nullptr) : QTreeView(pParent) {}
};
