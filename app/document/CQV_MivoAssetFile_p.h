#pragma once
// Store files in the private asset folder. Names come from a serial and a random key;
// a name already taken (another run, another object) is never replaced: a fresh key
// is drawn instead, so a file still referenced elsewhere is never overwritten.

#include <cstddef>
#include <cstdint>

class CQV_Path;
class CQV_Image;

namespace mivo_asset {

// A random key from 1 to 999,999, seeded per run.
uint64_t NewKey();

// Writes bytes as a new file named by format (serial, key), created exclusively;
// the key changes when the first choice is taken. False when nothing was written.
bool WriteNew(const char* format, int64_t serial, uint64_t& key, const uint8_t* bytes, size_t size,
              CQV_Path& out);

// Decodes a store file; only "jpg" and "png" store files are read.
bool LoadStore(const CQV_Path& path, CQV_Image& image);

}  // namespace mivo_asset
