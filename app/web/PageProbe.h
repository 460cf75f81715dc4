#pragma once
// What the browser test asks the running page, from its script through Module.ccall: an
// object's state (so a tap can be aimed at a button as a finger is, and what a player would see
// can be checked without reading pixels) and the frame times of the scene on show.
namespace engine {
class Runtime;
}

namespace app {

// The runtime the page's calls look at.
void SetProbedRuntime(engine::Runtime* runtime);

}  // namespace app

extern "C" {
// JSON: {"active", "x", "y" (a UI element's centre in page pixels from the top left), "position",
// "angles" (its world rotation's Euler angles, degrees), "text"}; "null" when no object is there.
const char* vrgames_object(const char* path);
// JSON: {"scene", "frameCount" (frames run so far), and over the last frames of the scene on
// show "frames", "medianMs", "worstMs"}.
const char* vrgames_frames();
}
