// The UI's share of a hub frame: laying out a canvas of game cards (image, title, price in a
// distance-field label, play button) in rows and filling the renderer's quad lists.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// Builds the card tree directly in a runtime, with no scene loaded and no Frame run, so the timed
// loop holds only UiSystem::Layout and a read of the quad count. The argument is the number of
// rows, four cards each: 2 and 6 give 8 and 24 cards. Nothing in the tree is altered between
// iterations, so the figure is for laying out unchanged content.
void HubLayout(benchmark::State& state) {
    RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    Runtime rt(o);
    const int rows = static_cast<int>(state.range(0));
    GameObject& canvas = rt.CreateObject("Canvas");
    canvas.Add<Canvas>();
    for (int r = 0; r < rows; ++r) {
        GameObject& row = rt.CreateObject("Row" + std::to_string(r), &canvas.transform());
        // Each row starts 130 below the last and is 120 tall, leaving a gap of 10: row 2 sits at
        // -280.
        row.Add<UiRect>().Anchor({0.5f, 1.0f}, {0, -20.0f - 130.0f * r}, {520, 120});
        // Four cards of 120 and three gaps of 10 take 510 of the row's 520 width.
        row.Add<HorizontalLayoutGroup>().SetSpacing(10);
        for (int c = 0; c < 4; ++c) {
            GameObject& card = rt.CreateObject("Card" + std::to_string(c), &row.transform());
            card.Add<UiRect>().SetSize({120, 120});
            card.Add<Image>();
            GameObject& title = rt.CreateObject("Title", &card.transform());
            title.Add<UiRect>().Anchor({0.5f, 1}, {0, -8}, {110, 24});
            // Numbers run on across rows, so each card's texts differ: row 1, card 2 shows "Game
            // 6" and "106 gems".
            title.Add<Label>().SetText("Game " + std::to_string(r * 4 + c));
            GameObject& price = rt.CreateObject("Price", &card.transform());
            price.Add<UiRect>().Anchor({0.5f, 0.5f}, {}, {110, 24});
            price.Add<DistanceFieldLabel>().SetText(std::to_string(100 + r * 4 + c) + " gems");
            GameObject& play = rt.CreateObject("Play", &card.transform());
            play.Add<UiRect>().Anchor({0.5f, 0}, {0, 8}, {80, 30});
            play.Add<Image>().SetColor(Color::Green());
            play.Add<Button>();
        }
    }
    UiSystem& ui = UiSystem::Of(rt);
    ui.Layout(rt);  // atlases filled once, as on the hub's first frame
    std::size_t quads = 0;
    for (auto _ : state) {
        ui.Layout(rt);
        // Index 0 is the single canvas created above; its count is from the latest Layout, not a
        // sum.
        quads = ui.uiFrame().canvases[0].quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["cards"] = rows * 4;
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(HubLayout)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
