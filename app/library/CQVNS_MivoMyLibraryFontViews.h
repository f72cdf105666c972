#pragma once
// The native views of the font page: the font list whose sample column is drawn
// when a row shows, and the glyph grid's view showing the grid's screen surface
// beside its own scroll bar.

#include "toolkit/ui/CQV_Control.h"

class CQV_MivoControlMyLibraryListView_Fonts;
class CQV_MivoControlMyLibraryThumbnails_Fonts;

// Makes the view classes known to the layout loader before the font page's layouts load.
void QV_RegisterMyLibraryFontViews();
bool QV_AttachFontListView(CQV_MivoControlMyLibraryListView_Fonts* pList, QV_NATIVE_VIEW view);
bool QV_AttachGlyphGridView(CQV_MivoControlMyLibraryThumbnails_Fonts* pGrid, QV_NATIVE_VIEW view);
void QV_DetachGlyphGridView(CQV_MivoControlMyLibraryThumbnails_Fonts* pGrid);
// A control over a plain area of a pane (a container), so that it can be moved,
// shown and hidden.
bool QV_AttachLibraryArea(CQV_Control* pControl, QV_NATIVE_VIEW view);
