#pragma once
// The native views of the library window's own controls, as their controls see
// them: the tab strip and the split bar paint through cairo; the container views
// of the panes draw nothing. Layout files name them by these classes.

#include "toolkit/ui/CQV_Control.h"

class CQV_Dialog;
class CQV_MivoControlMyLibraryTabs;
class CQV_MivoControlMyLibrarySplitBar;

// Makes the view classes known to the layout loader before the library's layouts load.
void QV_RegisterMyLibraryViews();
// Bind a control to its view; false without a view of the right class.
bool QV_AttachMyLibraryTabsView(CQV_MivoControlMyLibraryTabs* pControl, QV_NATIVE_VIEW view);
bool QV_AttachMyLibrarySplitterView(CQV_MivoControlMyLibrarySplitBar* pControl, QV_NATIVE_VIEW view);
// Makes the pane's bridge the pattern library tree's, whose controller keeps the
// pane's buttons and tree as outlets.
void QV_InstallMyPatternsTreeView(CQV_Dialog* pPane);
// The tree and the four buttons (add folder, delete folder, add file, reload) of a
// pane with that bridge; false for another pane.
bool QV_MyPatternsTreeOutlets(CQV_Dialog* pPane, QV_NATIVE_VIEW* pTree, QV_NATIVE_VIEW* pButtons);
// Shows or hides a page embedded in the window (a window's own show does not reach it).
void QV_ShowLibraryPage(CQV_Dialog* pPage, bool show);
// Puts a pane's view inside its page's view (pages are views, not windows).
bool QV_EmbedLibraryPane(CQV_Dialog* pPage, CQV_Dialog* pPane);
