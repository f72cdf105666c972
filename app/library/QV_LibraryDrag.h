#pragma once
// The drag type of items dragged inside this process (library entries): the data is the
// decimal id under which the source registered the item, one a line. Taken only from a
// drag whose source is in this process; another program's data of this type is refused.

#define QV_MAT_DRAG_ITEM_TYPE "application/x-com.orvane.mivo.item"
