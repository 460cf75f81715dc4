// Building glyph atlases for the seven languages' sample texts from nothing (what the hub pays
// on its first frames), and laying them out again once the atlases hold every glyph.
#include <benchmark/benchmark.h>

#include <memory>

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

void BuildAtlases(benchmark::State& state) {
    const bool distanceField = state.range(0) != 0;
    int glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fonts = std::make_unique<FontLibrary>(FontLibrary::DefaultFontsFile());
        state.ResumeTiming();
        glyphs = 0;
        LayOutSamples(*fonts, distanceField, glyphs);
        benchmark::DoNotOptimize(glyphs);
        state.PauseTiming();
        fonts.reset();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = glyphs;
    state.SetLabel(distanceField ? "distance field" : "plain");
}
BENCHMARK(BuildAtlases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
