#pragma once
// A stable sort that never allocates, for the short lists a frame sorts (cameras, canvases).
#include <utility>
#include <vector>

namespace engine {

template <class T, class Less>
void SortInPlace(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

}  // namespace engine
