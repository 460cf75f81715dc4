#pragma once
// The local rewarded ad drawn over the hub: a full-screen card with its countdown and a close
// control that takes presses once the countdown ends. Objects as services/ads/AdPresenter.h
// names them, so scripts press the same paths headless and in a window.
#include <memory>

#include "services/ads/AdPresenter.h"

namespace home {

std::unique_ptr<services::AdPresenter> MakeDrawnAdPresenter();

}  // namespace home
