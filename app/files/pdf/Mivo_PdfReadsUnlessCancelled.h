#pragma once
// The PDF reader's load of a file cannot be stopped part way (a large or damaged file
// holds it for seconds): a count of pages or a read of one page runs on a thread of its
// own, which a Cancel leaves to end by itself, dropping there what it read, so that
// Cancel answers within a tick. The program waits for those left running as it quits,
// before the reader's library goes away.

#include <atomic>
#include <cstddef>
#include <cstdint>

class CQV_MivoImportReport;
class CQV_MivoObject;
class CQV_Path;

// The file's page count (0 when it cannot be read), or 0 once cancelled is set.
int64_t Mivo_CountPdfPagesUnlessCancelled(const CQV_Path& path, const std::atomic<bool>& cancelled);
// The page with that 0-based index as a group the caller owns, with what the reader
// reports in pReport; null when it cannot be read or once cancelled is set (the
// report then stays empty).
CQV_MivoObject* Mivo_ImportPdfPageUnlessCancelled(const CQV_Path& path, int64_t nPage,
                                                  const std::atomic<bool>& cancelled, CQV_MivoImportReport* pReport);

// Waits for the reads a Cancel left running; each ends by itself within seconds.
void Mivo_WaitForLeftPdfReads();
// How many of those are still running.
size_t Mivo_LeftPdfReadsRunning();
