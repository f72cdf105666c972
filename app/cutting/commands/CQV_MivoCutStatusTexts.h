#pragma once
// Ids of the status texts a driver shows in the progress window while it sends.

inline constexpr unsigned long kMivoStatusConnecting = 1000;
inline constexpr unsigned long kMivoStatusSending = 1003;
inline constexpr unsigned long kMivoStatusWaking = 1008;
inline constexpr unsigned long kMivoStatusWaiting = 1036;
inline constexpr unsigned long kMivoStatusCutting = 1049;
inline constexpr unsigned long kMivoStatusMovingBack = 1078;
inline constexpr unsigned long kMivoStatusSent = 1079;
inline constexpr unsigned long kMivoStatusSaving = 1244;
