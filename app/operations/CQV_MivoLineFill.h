#pragma once
// Hatch lines of a line fill: parallel lines over the object's bounds, clipped to the
// object by the polygon boolean. Installed as the document model's line-fill builder.

class CQV_MivoLineFillSettings;
class CQV_MivoObject;
class CQV_MivoObjectShape;

// Most lines one direction may have; a finer spacing builds nothing.
inline constexpr double kMivoLineFillMaxLines = 100000.0;

// The lines of one direction (degrees) clipped to the object; null for a null object,
// a spacing that is not a positive number or one that gives too many lines.
CQV_MivoObjectShape* BuildHatch(const CQV_MivoLineFillSettings& settings, CQV_MivoObject* object, double direction);

// A new shape with every direction's lines (and the outline when kept); the object
// loses its fill and, without a stroke, is stroked in its fill colour. Null and the
// object untouched when the settings build no lines.
CQV_MivoObject* BuildCompanion(const CQV_MivoLineFillSettings& settings, CQV_MivoObject* object);

// Points the document model's line-fill builder here.
void Mivo_InstallLineFillBuilder();
