#pragma once
// The settings records of the object effects: rhinestones, lattice, line fill and
// pierce points. Objects own one record per attached effect and build a companion
// shape from it.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoRhinestoneStoneList.h"

class CQV_MivoObject;
class CQV_MivoObjectShape;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;

class CQV_MivoRhinestoneSettings {
public:
    double m_Size = 1.5;        // stone diameter, millimetres
    double m_Spacing = 2.0;     // gap between stones, millimetres
    int64_t m_AdjustRange = 30;  // percent of the pitch
    int32_t m_AdjustMode = 0;    // 0 smaller and larger, 1 only smaller, 2 only larger
    bool m_Fill = false;
    bool m_AutoAdjust = false;
    CQV_MivoRhinestoneStone* m_pStone = nullptr;  // not owned

    bool operator==(const CQV_MivoRhinestoneSettings& other) const;
    bool operator!=(const CQV_MivoRhinestoneSettings& other) const { return !(*this == other); }
    // Smallest distance between two stone centres, in 1/96 inch.
    double GetPitch() const { return (m_Size + m_Spacing) / 25.4 * 96.0; }
};

struct QV_LATTICE_SETTINGS {
    double fWidth = 0.1;   // inches
    double fGap = 0.3;     // inches
    double fAngle = 30.0;  // degrees
    double fRotate = 0.0;  // degrees
    bool bInverse = false;
    int32_t nLines = 3;  // bit 1 horizontal, bit 2 vertical

    bool operator==(const QV_LATTICE_SETTINGS& other) const;
    bool operator!=(const QV_LATTICE_SETTINGS& other) const { return !(*this == other); }

    // The "lattice" element of project files: read from the defaults, each attribute
    // present taken (an unknown "line" word keeps the directions); written on one line.
    bool ReadXml(const CQV_XmlNodeHandle& element);
    void WriteXml(CQV_XmlWriter& writer) const;
    // The bars need polygon booleans: they are built by the object operations
    // (app/operations/CQV_MivoLatticeBuilder.h), which install the lattice builder.
};

// Most bars one direction of a lattice may have.
inline constexpr double kMivoLatticeMaxBars = 10000.0;

class CQV_MivoLineFillSettings {
public:
    double m_Angle;      // degrees
    double m_Spacing;    // inches
    int64_t m_Crosshatch;  // further directions over 180 degrees
    bool m_Alternate;
    bool m_KeepOutline;

    // Starts from the program-wide defaults.
    CQV_MivoLineFillSettings();
    bool operator==(const CQV_MivoLineFillSettings& other) const;
    bool operator!=(const CQV_MivoLineFillSettings& other) const { return !(*this == other); }
    // Makes this record the program-wide defaults; a spacing of 0 or less and a
    // negative crosshatch count keep the previous defaults.
    void SaveAsDefaults() const;
    // Back to the first defaults (0, 0.05, 0, true, false).
    static void ResetDefaults();
};

class CQV_MivoObjectPierce;

struct QV_PIERCE_SETTINGS {
    double fSpacing = 0.05;  // inches along the outline

    // A new pierce companion of the object, its points every spacing along the
    // flattened outline and bound to the object; null for a null object or when no
    // points could be placed. The caller owns it.
    CQV_MivoObjectPierce* MakeCompanion(CQV_MivoObject* object) const;

    bool operator==(const QV_PIERCE_SETTINGS& other) const { return fSpacing == other.fSpacing; }
    bool operator!=(const QV_PIERCE_SETTINGS& other) const { return !(*this == other); }
};

// Companion builders. Lattice bars and hatch lines need polygon booleans, which live
// above the document model: the effects code installs the geometry builders; while one
// is unset that effect builds no companion.
using Mivo_LatticeBuilderFn = CQV_MivoObject* (*)(const QV_LATTICE_SETTINGS& settings, CQV_MivoObject* source);
using Mivo_LineFillBuilderFn = CQV_MivoObject* (*)(const CQV_MivoLineFillSettings& settings,
                                                   CQV_MivoObject* source);
extern Mivo_LatticeBuilderFn g_MivoLatticeBuilder;
extern Mivo_LineFillBuilderFn g_MivoLineFillBuilder;

// A new lattice shape with the source's fill, stroke and z identifiers and the source
// as its selection source; null when the settings select no bar direction.
CQV_MivoObject* Mivo_BuildLatticeCompanion(const QV_LATTICE_SETTINGS* settings, CQV_MivoObject* source);
CQV_MivoObject* Mivo_BuildLineFillCompanion(const CQV_MivoLineFillSettings* settings, CQV_MivoObject* source);
// A new pierce companion built from the source, or null.
CQV_MivoObject* Mivo_BuildPierceCompanion(const QV_PIERCE_SETTINGS* settings, CQV_MivoObject* source);
