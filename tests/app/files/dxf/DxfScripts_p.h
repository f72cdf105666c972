#pragma once
// The DXF tests' ezdxf scripts, run through one interpreter per test program that has
// ezdxf and shapely loaded already.

#include <string>

#include "tests/support/PythonScripts.h"
#include "tests/support/TestPaths.h"

namespace mivora_test {

inline PythonScripts& DxfScripts()
{
    static PythonScripts scripts({"ezdxf", "ezdxf.bbox", "ezdxf.disassemble", "ezdxf.path", "ezdxf.units",
                                  "shapely.geometry", "shapely.ops", "shapely.strtree"});
    return scripts;
}

// A script of the DXF fixtures, by its path below tests/app/files/data.
inline std::string DxfScript(const char* name)
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/" + name;
}

}  // namespace mivora_test
