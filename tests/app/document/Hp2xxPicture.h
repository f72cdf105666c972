#pragma once
// HP-GL drawn by hp2xx, the independent reader the cut tests compare against: runs it
// into a PBM picture and reads that picture's ink; the page's outlines drawn by the
// project's own drawing context; and how much of one picture's ink the other covers.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace mivora_test {

// Ink of a picture, one cell per dot, y down.
struct InkPicture {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && ink[size_t(y) * w + x]; }
};

// Share of a's ink that has ink of b within the radius, in dots.
inline double InkCovered(const InkPicture& a, const InkPicture& b, int radius)
{
    int total = 0, hit = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (!a.At(x, y))
                continue;
            ++total;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx)
                    found = b.At(x + dx, y + dy);
            hit += found;
        }
    return total ? double(hit) / total : 0.0;
}

// The shapes' outlines (1.5 dots wide) as the project's drawing context draws them on
// a w x h picture, `scale` dots a page unit; mirrored left to right about the page x
// `mirrorX` when it is above 0.
inline InkPicture InkOfOutlines(const std::vector<const CQV_MivoObject*>& shapes, int w, int h, double scale,
                                double mirrorX = 0)
{
    InkPicture out;
    CQV_MivoGfxContext context;
    if (!context.Create(w, h, 1))
        return out;
    context.Clear(0xFFFFFF);
    context.SetColor(0x000000);
    context.SetLineWidth(1.5);
    if (mirrorX > 0)
        context.Translate(2 * mirrorX * scale, 0);
    context.Scale(mirrorX > 0 ? -scale : scale, scale);
    for (const CQV_MivoObject* object : shapes)
        for (const CQV_MivoSubPath* sp : object->m_PathList.SubPaths()) {
            sp->Stroke(context);
            if (sp->IsClosed())
                context.ClosePath();
            context.Stroke();
        }
    CQV_Image image;
    if (!context.CopyToImage(&image))
        return out;
    out.w = w;
    out.h = h;
    out.ink.resize(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        out.ink[i] = image.GetPixels()[i * 4] < 128;
    return out;
}

// Reads a binary PBM (P4) file; ink is 1.
inline bool ReadPbm(const std::string& path, std::vector<bool>& ink, int& w, int& h)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    if (magic != "P4")
        return false;
    auto next = [&in]() {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int v = 0;
        in >> v;
        return v;
    };
    w = next();
    h = next();
    in.get();
    if (w <= 0 || h <= 0 || w > 20000 || h > 20000)
        return false;
    const int rowBytes = (w + 7) / 8;
    std::vector<unsigned char> row(rowBytes);
    ink.assign(size_t(w) * h, false);
    for (int y = 0; y < h; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), rowBytes))
            return false;
        for (int x = 0; x < w; ++x)
            ink[size_t(y) * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return true;
}

// Runs hp2xx on the HP-GL file into a PBM picture at 100 dots an inch, with the extra
// options given; its messages go nowhere.
inline bool RunHp2xx(const std::string& hpgl, const std::string& pbm, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> args = {"hp2xx", "-q", "-m", "pbm", "-d", "100"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-f", pbm, hpgl});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp("hp2xx", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace mivora_test
