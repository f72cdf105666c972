#pragma once
// The process-wide cut offset and laser-pointer offset in plotter units, set by the cut
// controller and the calibration dialogs and read by the drivers.

#include <atomic>
#include <cstdint>

namespace qv_cut_offsets {
inline std::atomic<int64_t> g_CutX{0}, g_CutY{0}, g_PointerX{0}, g_PointerY{0};
}

inline void Mivo_SetCutOffsetX(int64_t v) { qv_cut_offsets::g_CutX = v; }
inline void Mivo_SetCutOffsetY(int64_t v) { qv_cut_offsets::g_CutY = v; }
inline void Mivo_SetPointerOffsetX(int64_t v) { qv_cut_offsets::g_PointerX = v; }
inline void Mivo_SetPointerOffsetY(int64_t v) { qv_cut_offsets::g_PointerY = v; }
inline int64_t Mivo_GetCutOffsetX() { return qv_cut_offsets::g_CutX; }
inline int64_t Mivo_GetCutOffsetY() { return qv_cut_offsets::g_CutY; }
inline int64_t Mivo_GetPointerOffsetX() { return qv_cut_offsets::g_PointerX; }
inline int64_t Mivo_GetPointerOffsetY() { return qv_cut_offsets::g_PointerY; }

// The Dovrel Karto driver's names for the same store: its origin offset is the cut
// offset, its calibration the pointer offset (added when its calibration flag is set).
inline void QV_SetKartoOriginOffsetX(int64_t v) { Mivo_SetCutOffsetX(v); }
inline void QV_SetKartoOriginOffsetY(int64_t v) { Mivo_SetCutOffsetY(v); }
inline void QV_SetKartoCalibrationX(int64_t v) { Mivo_SetPointerOffsetX(v); }
inline void QV_SetKartoCalibrationY(int64_t v) { Mivo_SetPointerOffsetY(v); }

// The calibrations' names for the laser-pointer offset.
inline void Mivo_SetLaserOffsetX(int64_t v) { Mivo_SetPointerOffsetX(v); }
inline void Mivo_SetLaserOffsetY(int64_t v) { Mivo_SetPointerOffsetY(v); }
inline int64_t Mivo_GetLaserOffsetX() { return Mivo_GetPointerOffsetX(); }
inline int64_t Mivo_GetLaserOffsetY() { return Mivo_GetPointerOffsetY(); }
