// Glyph atlases: what baking costs a glyph (plain and distance field), what baking a language's
// texts costs, and what laying out text that changed costs once the atlases hold its glyphs
// (time and heap allocations).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "core/GameSettings.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

namespace {

using engine::FontLibrary;

void LayOutSamples(FontLibrary& fonts, bool distanceField, int& glyphs) {
    for (int lang = 0; lang < engine::kLanguageCount; ++lang) {
        engine::TextStyle style;
        style.size = 28;
        style.language = lang;
        style.distanceField = distanceField;
        glyphs += static_cast<int>(engine::LayoutText(fonts, fonts.language(lang).sample, style, {}).glyphs.size());
    }
}

// Times `bake` on atlases made from nothing each iteration (their making is not timed), and
// reports the glyphs rendered and the time per glyph.
template <class Bake>
void TimeFreshAtlases(benchmark::State& state, Bake bake) {
    std::size_t rendered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fonts = std::make_unique<FontLibrary>(FontLibrary::DefaultFontsFile());
        state.ResumeTiming();
        bake(*fonts);
        state.PauseTiming();
        rendered += fonts->glyphCount();
        fonts.reset();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(rendered) / static_cast<double>(state.iterations());
    state.counters["per_glyph"] =
        benchmark::Counter(static_cast<double>(rendered), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The seven languages' sample texts into atlases made from nothing: time per glyph rendered.
void BuildAtlases(benchmark::State& state) {
    const bool distanceField = state.range(0) != 0;
    TimeFreshAtlases(state, [&](FontLibrary& fonts) {
        int glyphs = 0;
        LayOutSamples(fonts, distanceField, glyphs);
        benchmark::DoNotOptimize(glyphs);
    });
    state.SetLabel(distanceField ? "distance field" : "plain");
}
BENCHMARK(BuildAtlases)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

void LayOutWithBuiltAtlases(benchmark::State& state) {
    const bool distanceField = state.range(0) != 0;
    FontLibrary fonts(FontLibrary::DefaultFontsFile());
    int glyphs = 0;
    LayOutSamples(fonts, distanceField, glyphs);
    for (auto _ : state) {
        glyphs = 0;
        LayOutSamples(fonts, distanceField, glyphs);
        benchmark::DoNotOptimize(glyphs);
    }
    state.SetLabel(distanceField ? "distance field" : "plain");
}
BENCHMARK(LayOutWithBuiltAtlases)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A score that changes every frame and a message that wraps and shrinks, laid out into the
// label's own layout as the UI does, once their glyphs are in the atlas.
void LayOutChangedTextWarm(benchmark::State& state) {
    const bool distanceField = state.range(0) != 0;
    FontLibrary fonts(FontLibrary::DefaultFontsFile());
    engine::TextStyle score;
    score.size = 30;
    score.language = engine::kEnglish;
    score.distanceField = distanceField;
    engine::TextStyle message = score;
    message.wrap = true;
    message.autoShrink = true;
    const std::vector<std::string> scores = {"120", "1250", "9", "45000"};
    const std::vector<std::string> messages = {"LEVEL 3\n5", "LEVEL 3 COMPLETES", "Game over: 1250 gems"};
    engine::TextLayout a, b;
    for (const std::string& s : scores) engine::LayoutText(fonts, s, score, {200, 50}, a);
    for (const std::string& s : messages) engine::LayoutText(fonts, s, message, {180, 90}, b);
    std::size_t i = 0;
    long layouts = 0;
    const long before = bench::heapAllocations.load();
    for (auto _ : state) {
        engine::LayoutText(fonts, scores[i % scores.size()], score, {200, 50}, a);
        engine::LayoutText(fonts, messages[i % messages.size()], message, {180, 90}, b);
        benchmark::DoNotOptimize(a.glyphs.data());
        benchmark::DoNotOptimize(b.glyphs.data());
        ++i;
        layouts += 2;
    }
    state.counters["allocs_per_layout"] =
        static_cast<double>(bench::heapAllocations.load() - before) / static_cast<double>(layouts);
    state.SetLabel(distanceField ? "distance field" : "plain");
}
BENCHMARK(LayOutChangedTextWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every text of the localization table in one language, from nothing into one atlas (plain at
// 24 pixels, or distance field): the most the scenes can show in that language, and what a
// language change costs at worst per atlas the scene's labels use.
void BakeLanguage(benchmark::State& state) {
    const core::GameSettings& table = core::GameSettings::Default();
    const int language = static_cast<int>(state.range(0));
    const bool distanceField = state.range(1) != 0;
    const int sizeClass = distanceField ? FontLibrary::kDistanceFieldSize : 24;
    TimeFreshAtlases(state, [&](FontLibrary& fonts) {
        for (int text = 0; text < static_cast<int>(table.Text.size()); ++text)
            if (const core::data* d = table.Entry(text, language)) fonts.Bake(d->text, language, {}, sizeClass, distanceField);
    });
    static const FontLibrary names(FontLibrary::DefaultFontsFile());
    state.SetLabel(names.language(language).name + (distanceField ? ", distance field" : ", plain"));
}
BENCHMARK(BakeLanguage)
    ->ArgsProduct({benchmark::CreateDenseRange(0, engine::kLanguageCount - 1, 1), {0, 1}})
    ->Iterations(20)  // each one opens the fonts again, outside the timing
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
