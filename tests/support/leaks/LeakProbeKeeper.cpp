// A library's global container, destroyed with the library at exit: what it held
// to the end is no leak of the program's.
#include <vector>

namespace leak_probe {

std::vector<int*> g_Kept;

void KeepABlockInTheLibrary() { g_Kept.push_back(new int(5)); }

} // namespace leak_probe
