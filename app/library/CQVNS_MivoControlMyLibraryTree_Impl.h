#pragma once
// Native side of the library's folder tree: the toolkit's tree bridge with the
// desktop's folder picture on every item and the user's choice passed on.

#include "toolkit/ui/CQVNS_ControlTree_Impl.h"

class CQV_MivoControlMyLibraryTree;

class CQVNS_MivoControlMyLibraryTree_Impl : public CQVNS_ControlTree_Impl {
public:
    using CQVNS_ControlTree_Impl::CQVNS_ControlTree_Impl;
    ~CQVNS_MivoControlMyLibraryTree_Impl() override { QObject::disconnect(m_SelectConnection); }
    bool Attach(QWidget* pView) override;
    QImage Image(void* pItem, int column) override;
    QImage SelectedImage(void* pItem, int column) override { return Image(pItem, column); }
    void Expand(QV_TVITEM* pItem);

private:
    QMetaObject::Connection m_SelectConnection;
};

// Binds the tree control to its view; false without an item view.
bool QV_AttachMyLibraryTreeView(CQV_MivoControlMyLibraryTree* pControl, QV_NATIVE_VIEW view);
