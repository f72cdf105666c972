#pragma once
// Custom-drawn items and pictures: cairo draws, Qt shows.

#include <QColor>
#include <QImage>
#include <QSize>

#include <cairo.h>

#include <functional>

// A copy of a cairo image surface; null for anything else.
QImage QV_SurfaceToImage(cairo_surface_t* pSurface);
// An image of that size filled with the colour, then drawn on through cairo;
// null when the drawing answers false.
QImage QV_PaintWithCairo(const QSize& size, const QColor& fill, const std::function<bool(cairo_t*)>& draw);
