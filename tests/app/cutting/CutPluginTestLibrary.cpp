// A stand-in cutter plug-in library: it exports the plug-in entry points and writes one
// line per call to "calls.log" in the folder the host hands it. A file "refuse_line"
// in that folder makes its line call answer failure. Built without MCP_CloseDevice
// when CUTPLUGIN_TEST_NO_CLOSE is defined, without MCP_GetCapabilities when
// CUTPLUGIN_TEST_NO_CAPABILITIES is.
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {
struct TestCutPlugin {
    std::string log;
    bool refuseLine = false;
};

// Passes all six doubles to fprintf on every call; the format uses as many as it has conversions
// and the surplus ones are ignored. A format may therefore hold floating-point conversions only.
// The file is opened in append mode and closed again per line, so each line is out before the call
// returns, and a failed open drops the line silently.
void Note(void* instance, const char* format, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
          double f = 0)
{
    auto* p = static_cast<TestCutPlugin*>(instance);
    if (FILE* out = std::fopen(p->log.c_str(), "a")) {
        std::fprintf(out, format, a, b, c, d, e, f);
        std::fputc('\n', out);
        std::fclose(out);
    }
}
} // namespace

extern "C" {
__attribute__((visibility("default"))) void* MCP_AllocatePlugin(const char* folder)
{
    auto* p = new TestCutPlugin;
    // The folder must not be null, and the separator is added here: "/tmp/a" gives
    // "/tmp/a/calls.log".
    p->log = std::string(folder) + "/calls.log";
    struct stat st {};
    // Looked up once, at allocation; a "refuse_line" file made later does not change this
    // instance.
    p->refuseLine = ::stat((std::string(folder) + "/refuse_line").c_str(), &st) == 0;
    Note(p, "Allocate");
    return p;
}
__attribute__((visibility("default"))) void MCP_DeallocatePlugin(void* instance)
{
    // Logged before the delete, because Note reads the log path from the instance.
    Note(instance, "Deallocate");
    delete static_cast<TestCutPlugin*>(instance);
}
#ifndef CUTPLUGIN_TEST_NO_CAPABILITIES
// Leaves no line in the log.
__attribute__((visibility("default"))) unsigned char MCP_GetCapabilities(void*) { return 0; }
#endif
__attribute__((visibility("default"))) unsigned char MCP_FindDevice(void* instance)
{
    Note(instance, "FindDevice");
    return 1;
}
__attribute__((visibility("default"))) unsigned char MCP_OpenDevice(void* instance)
{
    Note(instance, "OpenDevice");
    return 1;
}
#ifndef CUTPLUGIN_TEST_NO_CLOSE
// Like the capabilities query, this succeeds without a line in the log.
__attribute__((visibility("default"))) unsigned char MCP_CloseDevice(void*) { return 1; }
#endif
__attribute__((visibility("default"))) unsigned char MCP_Cutting_Begin(void* instance)
{
    Note(instance, "Begin");
    return 1;
}
__attribute__((visibility("default"))) unsigned char MCP_Cutting_End(void* instance)
{
    Note(instance, "End");
    return 1;
}
__attribute__((visibility("default"))) unsigned char MCP_Cutting_MoveTo(void* instance, double x, double y)
{
    Note(instance, "MoveTo %.4f %.4f", x, y);
    return 1;
}
__attribute__((visibility("default"))) unsigned char MCP_Cutting_LineTo(void* instance, double x, double y)
{
    Note(instance, "LineTo %.4f %.4f", x, y);
    // The line is already logged here, so a refused call still shows in calls.log.
    return static_cast<TestCutPlugin*>(instance)->refuseLine ? 0 : 1;
}
__attribute__((visibility("default"))) unsigned char MCP_Cutting_CurveTo(void* instance, double x1, double y1,
                                                                        double x2, double y2, double x3, double y3)
{
    Note(instance, "CurveTo %.4f %.4f %.4f %.4f %.4f %.4f", x1, y1, x2, y2, x3, y3);
    return 1;
}
}
