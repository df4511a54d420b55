// The template check on a 1,000-line template, the work the template editor does after a
// keystroke when it checks the whole box (goal: at most 16 ms a run), and on the one line an edit
// changed. Lines are like real templates: text and placeholders, a few of them wrong.
#include "BenchTemplateLines.h"
#include "script/TemplateCheck.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<Bytes> templateOf(int lineCount)
{
    std::vector<Bytes> lines;
    for (int i = 0; i < lineCount; ++i)
        lines.emplace_back(BenchTemplateLines[i % static_cast<int>(std::size(BenchTemplateLines))]);
    return lines;
}

void BM_CheckWholeTemplate(benchmark::State& state)
{
    const std::vector<Bytes> lines = templateOf(static_cast<int>(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<TemplateFinding> result = checkTemplate(lines, TemplatePart::First);
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckWholeTemplate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CheckOneLine(benchmark::State& state)
{
    const Bytes line = BenchTemplateLines[3];
    std::vector<TemplateFinding> findings;
    for (auto _ : state) {
        findings.clear();
        checkTemplateLine(line, 1, TemplatePart::First, findings);
        benchmark::DoNotOptimize(findings.data());
    }
}
BENCHMARK(BM_CheckOneLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
