#pragma once
// How the file entries put their stored pictures into a drawing context, and how they
// turn a drawn thumbnail into an icon.

#include <functional>

#include "toolkit/core/CQV_Point.h"

class CQV_Icon;
class CQV_Image;
class CQV_MivoGfxContext;

// The picture resized to the box's size keeping its aspect, copied with its left-top
// corner at (x, y) of the context. Takes and frees the picture; false without one.
bool Mivo_CopyPictureScaled(CQV_MivoGfxContext* gc, CQV_Image* picture, const CQV_Rect<long>& box, long x,
                            long y);

// The picture shrunk to fit the box when it is larger, copied centred in the box (the
// picture's half taken in whole pixels), flag bit 0 flipping it. Takes and frees the
// picture; nothing is drawn without one.
void Mivo_CopyPictureCentred(CQV_MivoGfxContext* gc, CQV_Image* picture, const CQV_Rect<long>& box,
                             unsigned flags);

// An icon of size x size pixels: draw paints into a white image context, which is copied
// into a view-backed context whose image the icon holds. Size class 3 for 32, 1 for 16,
// 6 for any other size; null when no image came out.
CQV_Icon* Mivo_MakeEntryIcon(long size,
                             const std::function<void(CQV_MivoGfxContext& gc, const CQV_Rect<long>& box)>& draw);
