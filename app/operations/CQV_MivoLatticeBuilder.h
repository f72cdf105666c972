#pragma once
// The bars of an object's lattice, clipped to the object by the polygon boolean. The
// settings record is the document model's; the builders need the boolean, so they live
// here and are installed as the document model's lattice builder.

class CQV_MivoObject;
class CQV_MivoObjectShape;
struct QV_LATTICE_SETTINGS;

// The bars of one direction over a rectangle in inches, or null when the settings
// lack that direction or their width and gap build no bars (a pitch of 0 or less,
// or more bars than kMivoLatticeMaxBars). The caller owns the result.
CQV_MivoObjectShape* Mivo_LatticeVerticalBars(const QV_LATTICE_SETTINGS& settings, double left, double top,
                                              double width, double height);
CQV_MivoObjectShape* Mivo_LatticeHorizontalBars(const QV_LATTICE_SETTINGS& settings, double left, double top,
                                                double width, double height);
// The lattice companion of the object (the bars inside it, or with bInverse the
// object with the bars cut out), or null. The caller owns the result.
CQV_MivoObject* Mivo_BuildLatticeObject(const QV_LATTICE_SETTINGS& settings, CQV_MivoObject* object);

// Points the document model's lattice builder at Mivo_BuildLatticeObject.
void Mivo_InstallLatticeBuilder();
