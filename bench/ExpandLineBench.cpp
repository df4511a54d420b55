// Placeholder expansion throughput on long template lines, in bytes of template read per second:
// a whole line expanded into a new string, and the per-skill path, where a line split once is
// written again and again into one reused buffer.
#include "script/Placeholder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Fixed values for every class field a placeholder can name, so each benchmark expands the same
// data and runs stay comparable.
RecClassGeneralType sampleClass()
{
    RecClassGeneralType c;
    c.ClassName = "Ranger00042";
    c.fields[FieldClassNumber] = "43";
    c.fields[FieldPlotItem] = "10042";
    c.fields[FieldPlotFlags] = "10";
    c.fields[FieldMaxStr] = "142";
    c.fields[FieldMaxInt] = "102";
    c.fields[FieldMaxDex] = "112";
    c.fields[FieldOther1] = "guild of the Ranger";
    c.fields[FieldOther2] = "order 0";
    c.fields[FieldOther3] = "tier 2";
    c.fields[FieldTriggerNumber] = "5042";
    return c;
}

RecSkillType sampleSkill()
{
    RecSkillType s;
    s.IniSelected = true;
    s.IniSkill = 77;
    s.MaxSelected = true;
    s.MaxSkill = 1000;
    s.SkillName = "Animal Lore";
    return s;
}

// `pieces` repetitions of some text and one placeholder, keys cycling through every kind.
std::string longLine(int pieces, const std::string& filler)
{
    // The mixed-case keys exercise matching without regard to case, and "unknown" matches no key,
    // so it expands to nothing.
    static const char* const keys[] = {"classname", "MAXSKILL", "skillname", "other1",
                                       "iniskill",  "PlotItem", "unknown",   "triggernumber"};
    std::string line;
    // With the filler " = ", a piece is 12 bytes plus its key, so one cycle of eight keys takes
    // 164 bytes and 16 pieces make 328.
    for (int i = 0; i < pieces; ++i)
        line += filler + "$$zek&&" + keys[i % 8] + "$$";
    return line;
}

void expand(benchmark::State& state, const std::string& line)
{
    const RecClassGeneralType classGeneral = sampleClass();
    const RecSkillType skill = sampleSkill();
    const PlaceholderSource source{classGeneral, skill};
    for (auto _ : state)
        benchmark::DoNotOptimize(expandLine(line, source));
    // Counts template bytes read, not bytes written, so the rate does not shift with the length of
    // the values filled in.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(line.size()));
}

void expandPerSkill(benchmark::State& state, const std::string& text)
{
    const RecClassGeneralType classGeneral = sampleClass();
    const RecSkillType skill = sampleSkill();
    const PlaceholderSource source{classGeneral, skill};
    // Split before the timed loop, so only the writing is measured, as when one template line
    // serves many skills.
    const ExpandableLine line(text);
    Bytes out;
    for (auto _ : state) {
        // appendTo adds to what is already there; without this the text would grow with each
        // iteration.
        out.clear();
        line.appendTo(out, source);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void BM_DensePlaceholders(benchmark::State& state)
{
    expand(state, longLine(static_cast<int>(state.range(0)), " = "));
}

void BM_SparsePlaceholders(benchmark::State& state)
{
    // The lone dollar in the filler is a false start for the marker search, which must pass over
    // it and go on.
    expand(state, longLine(static_cast<int>(state.range(0)),
                           " and a longer run of plain script text $ with a lone dollar "));
}

void BM_NoPlaceholder(benchmark::State& state)
{
    // Without a dollar in the line, this measures the bare cost of searching and copying plain
    // text.
    expand(state, std::string(static_cast<size_t>(state.range(0)), 'x'));
}

void BM_PerSkillDense(benchmark::State& state)
{
    expandPerSkill(state, longLine(static_cast<int>(state.range(0)), " = "));
}

void BM_PerSkillSparse(benchmark::State& state)
{
    expandPerSkill(state, longLine(static_cast<int>(state.range(0)),
                                   " and a longer run of plain script text $ with a lone dollar "));
}

} // namespace

BENCHMARK(BM_DensePlaceholders)->Arg(16)->Arg(256);
BENCHMARK(BM_SparsePlaceholders)->Arg(16)->Arg(256);
BENCHMARK(BM_NoPlaceholder)->Arg(4096);
// Four pieces reach only the first four keys, an 80-byte line close to a real template's; 256
// pieces run the whole cycle 32 times.
BENCHMARK(BM_PerSkillDense)->Arg(4)->Arg(256);
BENCHMARK(BM_PerSkillSparse)->Arg(4)->Arg(256);

BENCHMARK_MAIN();
