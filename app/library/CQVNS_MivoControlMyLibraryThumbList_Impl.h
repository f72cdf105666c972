#pragma once
// Native side of the library's list form: the toolkit's list bridge that asks the
// list for a row's picture when the view draws the row, and passes right clicks
// and chosen rows on.

#include <cstdint>

#include "toolkit/ui/CQV_ControlListView.h"

class CQVNS_ControlListView_Impl;
class CQV_MivoControlMyLibraryThumbListView;

// Binds the list to its item view; false without one.
bool QV_AttachMyLibraryThumbListView(CQV_MivoControlMyLibraryThumbListView* pList, QV_NATIVE_VIEW view);
// The view learns of a row made in the list's own pass over the folder.
void QV_MyLibraryThumbListRowMade(CQVNS_ControlListView_Impl* pImpl, CQV_ControlListView::LV_ROW_DATA* pRow);
// The view's columns take the widths the list keeps.
void QV_MyLibraryThumbListApplyWidths(CQVNS_ControlListView_Impl* pImpl, const CQV_ControlListView* pList);
// The row's picture came: the view draws the row again.
void QV_MyLibraryThumbListRowChanged(CQVNS_ControlListView_Impl* pImpl, int64_t row);
