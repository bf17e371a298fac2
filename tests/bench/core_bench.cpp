// Benchmarks of the core, each against a baseline measured in the same process.
// A pair runs in alternating rounds and each side's median round counts, so a
// burst of load on the machine hits both sides alike and the ratio holds.
//
// The files go into a folder under the current directory rather than /tmp:
// /tmp may be a memory file system, where syncing to disk costs nothing.

#include "blank/blankfile.h"
#include "blank/blankparser.h"
#include "blank/blanktext.h"
#include "blank/module1.h"
#include "blank/savefile.h"
#include "generate/packagefile.h"
#include "generate/pagefile.h"
#include "lms/scormpackage.h"
#include "page/pagewriter.h"
#include "support/fixtures.h"
#include "support/forcedsource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Rounds = 7;
constexpr double RoundSeconds = 0.25;

// Counts what would be shown, so a benchmark can fail when its input was not
// handled the way it means to measure.
class SilentPrompts final : public Prompts {
public:
    void message(const QString& /*text*/, const QString& /*caption*/, Icon /*icon*/) override
    {
        ++shown;
    }
    bool askYesNo(const QString& /*text*/, const QString& /*caption*/) override
    {
        ++shown;
        return false;
    }
    QString askText(const QString& /*prompt*/, const QString& /*caption*/,
                    const QString& /*defaultAnswer*/) override
    {
        ++shown;
        return {};
    }
    int shown = 0;
};

struct Scene {
    QTemporaryDir folder{QDir::currentPath() + QStringLiteral("/bench-XXXXXX")};
    Module1 state;
    QByteArray pageBytes;
    QString editorText41;
    QString blank40;
    QString sparse;
};

void fillTenQuestions(Module1& state)
{
    const QStringList lines = blankLines(Module1::MaxQuestions);
    for (int i = 0; i < lines.size(); ++i)
        state.Items[i + 1] = lines[i];
    state.LineCount = static_cast<qint16>(lines.size());
    state.QuestionCount = Module1::MaxQuestions;
    state.TestTitle = QStringLiteral("Проверка знаний по теме");
    state.PageName = QStringLiteral("page");
}

bool setUp(Scene& s)
{
    if (!s.folder.isValid())
        return false;
    startUp(s.state, s.folder.path());
    fillTenQuestions(s.state);
    ForcedSource draws({0.10, 0.50, 0.90});
    s.pageBytes = renderPage(s.state, draws);

    // Ten blocks and the empty line that a second Enter after the last block leaves.
    s.editorText41 = crlfText(blankLines(Module1::MaxQuestions) << QString());

    s.blank40 = QStringLiteral("blank40.txt");
    writeBytes(s.folder.filePath(s.blank40),
               encodeBlank(crlfText(blankLines(Module1::MaxQuestions))));
    s.sparse = QStringLiteral("sparse.txt");
    writeBytes(s.folder.filePath(s.sparse), QByteArray("Вопрос\r\n"));
    return QFile::resize(s.folder.filePath(s.sparse), qint64(4) << 30);
}

void writePage(benchmark::State& run, Scene& scene)
{
    ForcedSource draws({0.10, 0.50, 0.90});
    for (auto _ : run) {
        if (!WritePage(scene.state, draws).ok) {
            run.SkipWithError("WritePage failed");
            return;
        }
    }
}

// As the generate command writes: the page, then its SCORM package.
void writePageAndPackage(benchmark::State& run, Scene& scene)
{
    ForcedSource draws({0.10, 0.50, 0.90});
    for (auto _ : run) {
        const QByteArray page = renderPage(scene.state, draws);
        if (!writeFileAtomically(pagePath(scene.state), page).ok ||
            !WritePackage(scene.state, page).ok) {
            run.SkipWithError("writing the page or its package failed");
            return;
        }
    }
}

// The package made in memory, against the page it holds made in memory.
void makePackage(benchmark::State& run, Scene& scene)
{
    for (auto _ : run) {
        const ZipArchive package = scormPackage(scene.state.TestTitle, scene.pageBytes);
        if (!package.error.isEmpty()) {
            run.SkipWithError("the package was not made");
            return;
        }
        benchmark::DoNotOptimize(package.bytes.constData());
    }
}

void renderTenQuestions(benchmark::State& run, Scene& scene)
{
    ForcedSource draws({0.10, 0.50, 0.90});
    for (auto _ : run) {
        const QByteArray page = renderPage(scene.state, draws);
        benchmark::DoNotOptimize(page.constData());
    }
}

// What an atomic, durable replacement needs at the least.
void writeDurablyWithSystemCalls(benchmark::State& run, Scene& scene)
{
    const QByteArray path = QFile::encodeName(scene.folder.filePath(QStringLiteral("plain.htm")));
    const QByteArray temporary = path + ".new";
    const QByteArray& bytes = scene.pageBytes;
    for (auto _ : run) {
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const bool ok = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size() &&
                        ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok || ::rename(temporary.constData(), path.constData()) != 0) {
            run.SkipWithError("plain write failed");
            return;
        }
    }
}

void loadFile(benchmark::State& run, Scene& scene, const QString& name, bool isBlank)
{
    SilentPrompts prompts;
    qint16 lines = 0;
    for (auto _ : run) {
        const SelectionBoxes boxes = loadClickedFile(scene.state, lines, name, prompts, [] {});
        benchmark::DoNotOptimize(boxes);
        if (prompts.shown != 0 || !boxes.title.has_value() ||
            (*boxes.title == TooBigTitle) == isBlank) {
            run.SkipWithError("the file was not loaded as expected");
            return;
        }
    }
}

void load40Lines(benchmark::State& run, Scene& scene)
{
    loadFile(run, scene, scene.blank40, true);
}

void loadSparse4GiB(benchmark::State& run, Scene& scene)
{
    loadFile(run, scene, scene.sparse, false);
}

void readBytes40Lines(benchmark::State& run, Scene& scene)
{
    const QByteArray path = QFile::encodeName(scene.folder.filePath(scene.blank40));
    std::array<char, std::size_t{64} * 1024> buffer{};
    for (auto _ : run) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        ssize_t total = 0;
        for (ssize_t got = 0; fd >= 0 && (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += got;
        if (fd < 0 || total == 0) {
            run.SkipWithError("cannot read the blank");
            return;
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

// The same bytes through Qt's file layer, which the loader reads with too.
void readBytes40LinesWithQFile(benchmark::State& run, Scene& scene)
{
    const QString path = scene.folder.filePath(scene.blank40);
    for (auto _ : run) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            run.SkipWithError("cannot read the blank");
            return;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes);
    }
}

void parse41Lines(benchmark::State& run, Scene& scene)
{
    SilentPrompts prompts;
    Module1 state;
    QString lineBuffer;
    for (auto _ : run) {
        parseBlank(state, lineBuffer, scene.editorText41, prompts);
        benchmark::DoNotOptimize(state.LineCount);
    }
    if (state.LineCount != 41 || prompts.shown != 0)
        run.SkipWithError("the text did not parse into 41 lines");
}

// libbenchmark 1.7 marks a run that called SkipWithError with error_occurred;
// 1.8 and later with a non-zero skipped instead.
template <typename Report> bool skippedWithError(const Report& run)
{
    if constexpr (requires { run.error_occurred; })
        return run.error_occurred;
    else
        return static_cast<int>(run.skipped) != 0;
}

// Keeps each run's time per iteration, by benchmark name without its round.
class RoundCollector final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (skippedWithError(run))
                failed = true;
            else if (run.run_type == Run::RT_Iteration)
                times[baseName(run.benchmark_name())].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double median(const std::string& name) const
    {
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    bool failed = false;

private:
    static std::string baseName(const std::string& name) { return name.substr(0, name.find('/')); }
    std::map<std::string, std::vector<double>> times;
};

using Body = void (*)(benchmark::State&, Scene&);

void registerRounds(Scene& scene, const std::vector<std::pair<const char*, Body>>& side_by_side)
{
    for (int round = 1; round <= Rounds; ++round) {
        for (const auto& entry : side_by_side) {
            const Body body = entry.second;
            const std::string roundName =
                std::string(entry.first) + "/round:" + std::to_string(round);
            // libbenchmark 1.7 takes the name as a C string, 1.8 and later as a std::string.
            const char* const name = roundName.c_str();
            benchmark::RegisterBenchmark(
                name, [&scene, body](benchmark::State& run) { body(run, scene); })
                ->MinTime(RoundSeconds)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
}

void printRatio(const RoundCollector& rounds, const char* figure, const char* measured,
                const char* baseline, double target)
{
    if (rounds.median(measured) == 0 || rounds.median(baseline) == 0)
        return;
    const double ratio = rounds.median(measured) / rounds.median(baseline);
    const bool met = ratio <= target;
    std::printf("%-56s %8.1f µs / %7.1f µs = %6.2f×  (target ≤ %.1f×)  %s\n", figure,
                rounds.median(measured), rounds.median(baseline), ratio, target,
                met ? "met" : "MISSED");
}

void printTime(const RoundCollector& rounds, const char* figure, const char* measured,
               double targetMicroseconds)
{
    if (rounds.median(measured) == 0)
        return;
    const double time = rounds.median(measured);
    const bool met = time < targetMicroseconds;
    std::printf("%-56s %8.2f µs                         (target < %.0f µs)  %s\n", figure, time,
                targetMicroseconds, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Scene scene;
    if (!setUp(scene)) {
        std::fprintf(stderr, "cannot prepare the benchmark files under %s\n",
                     qPrintable(QDir::currentPath()));
        return 1;
    }

    registerRounds(scene, {{"WritePage", writePage},
                           {"DurableWriteSyscalls", writeDurablyWithSystemCalls},
                           {"WritePageAndPackage", writePageAndPackage}});
    registerRounds(scene, {{"MakePackage", makePackage}, {"RenderPage", renderTenQuestions}});
    registerRounds(scene, {{"Load40Lines", load40Lines},
                           {"ReadBytes40Lines", readBytes40Lines},
                           {"ReadBytes40LinesQFile", readBytes40LinesWithQFile},
                           {"LoadSparse4GiB", loadSparse4GiB}});
    registerRounds(scene, {{"Parse41Lines", parse41Lines}});

    RoundCollector rounds;
    benchmark::RunSpecifiedBenchmarks(&rounds);
    benchmark::Shutdown();
    if (rounds.failed)
        return 1;

    std::printf("\nMedians of %d alternating rounds:\n", Rounds);
    printRatio(rounds, "WritePage, 10 questions / open+write+fdatasync+rename", "WritePage",
               "DurableWriteSyscalls", 1.5);
    printRatio(rounds, "page and SCORM package, 10 questions / the page alone",
               "WritePageAndPackage", "WritePage", 2.5);
    printRatio(rounds, "  the package made in memory / the page made in memory", "MakePackage",
               "RenderPage", 1.5);
    printRatio(rounds, "loadClickedFile, 40 lines / reading its bytes", "Load40Lines",
               "ReadBytes40Lines", 3.0);
    printRatio(rounds, "  the same, against reading with QFile", "Load40Lines",
               "ReadBytes40LinesQFile", 3.0);
    printRatio(rounds, "loadClickedFile, 4 GiB sparse / 40 lines", "LoadSparse4GiB", "Load40Lines",
               2.0);
    printTime(rounds, "parseBlank, 41-line editor text", "Parse41Lines", 20.0);
    return 0;
}
