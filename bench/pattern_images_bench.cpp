// The image tab of the pattern window over a folder of 100 and of 400 ImageMagick
// pictures (300 by 300): the folder filled from the worker until every picture is filed,
// timed beside ImageMagick's mogrify doing the same work on the same files in the same
// run (read each picture, shrink it into 100 by 100, write it as a JPEG of quality 80);
// the ratio and its growth with the size are printed. gui_max_ms is the longest single
// step the GUI thread was held while it filled (it should not grow with the folder), and
// direct_ms the same folder read in one GUI step, as the tab did before it had a worker.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/library/CQVNS_MivoMyLibraryViews.h"
#include "app/library/CQV_MivoMyPatternsViews.h"
#include "bench/BenchQtApp.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

QApplication* App() { return BenchQtApp(MIVORA_SOURCE_DIR "/resources"); }

// The image page in a plain window of the pattern window's layout.
class ImagesHost : public CQV_MivoMyPatternsUI, public CQV_Dialog {
public:
    ImagesHost() : CQV_MivoMyPatternsUI(nullptr) {}
    void SetSelectedEntry(CQV_MivoFileEntry* pEntry) override { m_pTemplate = pEntry; }
    bool SelectView(int64_t index) override { return index == 1; }
    bool ReloadAll() override { return true; }
    void GetWindowClientRect(QV_RECT* pRect) override { GetClientRect(pRect); }
    bool OnInitDialog() override
    {
        CreateViews("Pattern Library", "Image Patterns");
        QV_RECT client;
        GetClientRect(&client);
        const QV_RECT band(0, 266, client.Width(), 490);
        m_pImageView->CreateChild(QV_GetAppInstance(), CQV_MivoMyPatternsView_Image::kControllerClass,
                                  int64_t(QV_FourCC("vVew")), &band, this, 2927, true);
        m_pImageView->SetWindowRect(band);
        m_pImageView->OnSize(band.Width(), band.Height());
        QV_ShowLibraryPage(m_pImageView.get(), true);
        return true;
    }
};

std::unique_ptr<ImagesHost> OpenHost()
{
    auto host = std::make_unique<ImagesHost>();
    host->LoadDialog(QV_GetAppInstance(), "CQVNS_MivoMyPatternsWindowController", nullptr, 2923);
    host->ShowWindow(true);
    QApplication::processEvents();
    return host;
}

struct Folder {
    explicit Folder(int n)
    {
        char pattern[] = "/tmp/mivora-pattern-bench-XXXXXX";
        root = mkdtemp(pattern);
        path = root + "/Pictures";
        fs::create_directories(path);
        // Each picture a gradient of its own colours, all in one ImageMagick run.
        std::string pictures;
        for (int i = 0; i < n; ++i)
            pictures += " 'gradient:rgb(" + std::to_string(i % 250) + ",90,200)-rgb(250," + std::to_string(i % 250) +
                        ",40)'";
        const std::string make = "cd '" + path + "' && convert -size 300x300" + pictures + " +adjoin -scene 0 'p_%04d.png'";
        ok = std::system(make.c_str()) == 0;
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root, path;
    bool ok = false;
};

void BM_FillImageTab(benchmark::State& state)
{
    App();
    const int n = int(state.range(0));
    Folder folder(n);
    if (!folder.ok) {
        state.SkipWithError("ImageMagick could not make the pictures");
        return;
    }
    BenchRatio ratio;
    double most = 0, direct = 0;
    size_t shown = 0;
    for (auto _ : state) {
        std::unique_ptr<ImagesHost> host = OpenHost();
        CQV_MivoMyPatternsView_Image* page = host->GetImageView();
        ratio.Ours([&] {
            auto step = [&most](auto&& f) {
                const auto start = Clock::now();
                f();
                most = std::max(most, std::chrono::duration<double>(Clock::now() - start).count());
            };
            step([&] { page->LoadFolder(CQV_Path(folder.path.c_str())); });
            while (page->IsLoading())
                step([] { QApplication::processEvents(); });
        });
        shown = page->GetImages()->m_Files.size();
        const std::string out = folder.root + "/out";
        fs::create_directories(out);
        const std::string mogrify = "cd '" + folder.path + "' && mogrify -path '" + out +
                                    "' -resize 100x100 -quality 80 -format jpg p_*.png";
        ratio.Bare([&] { benchmark::DoNotOptimize(std::system(mogrify.c_str())); });
        fs::remove_all(out);
        state.SetIterationTime(ratio.LastOurs());
        // The same pictures one after the other in one step on the GUI thread.
        host = OpenHost();
        page = host->GetImageView();
        const auto start = Clock::now();
        for (const auto& item : fs::directory_iterator(folder.path))
            page->AddPictureFile(CQV_Path(item.path().string().c_str()));
        direct = std::max(direct, std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (shown != size_t(n))
        state.SkipWithError("the tab does not show every picture");
    ratio.Report(state, "fill", double(n));
    state.counters["gui_max_ms"] = most * 1000.0;
    state.counters["direct_ms"] = direct * 1000.0;
}

} // namespace

BENCHMARK(BM_FillImageTab)->Arg(100)->Arg(400)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
