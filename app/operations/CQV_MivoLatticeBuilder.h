#pragma once
// The bars of an object's lattice, clipped to the object by the polygon boolean. The
// builders are members of QV_LATTICE_SETTINGS (declared with the record in the
// document model); this installs them as the document model's lattice builder.

// Points the document model's lattice builder at QV_LATTICE_SETTINGS::BuildLatticeObject.
void Mivo_InstallLatticeBuilder();
