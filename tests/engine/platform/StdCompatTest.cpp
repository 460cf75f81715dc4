// The browser build's stand-ins for library pieces its C++ library lacks, checked here against the
// real ones: the store's floats and keys go through them there.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/platform/StdCompat.h"

namespace {

TEST(StdCompat, FloatsReadAsTheLibraryReadsThem) {
    // The texts mix plain numbers, values too large or too small for a float, special names, and
    // text that is only partly or not at all a number.
    const char* cases[] = {"1.5",  "-0.25", "1e-3", "3.4028235e38", "1e999", "-1e999", "1e-999", "inf",
                           "-Infinity", "nan", "0.1x", ".5", "5.", "abc", "", "-", "+1", " 1", "2e", "2e+"};
    for (const char* text : cases) {
        const char* end = text + std::strlen(text);
        float mine = -7.0f, theirs = -7.0f;
        const auto m = engine::compat::FromChars(text, end, mine);
        const auto t = std::from_chars(text, end, theirs);
        EXPECT_EQ(m.ec, t.ec) << '"' << text << '"';
        // How far the reading got must match too: in "2e+" the number ends after the 2, because no
        // digits follow the exponent sign.
        EXPECT_EQ(m.ptr - text, t.ptr - text) << '"' << text << '"';
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(mine)) << text;
        } else {
            EXPECT_EQ(mine, theirs) << '"' << text << '"';
        }
    }
}

TEST(StdCompat, FloatsWriteShortAndReadBackTheSame) {
    const float values[] = {0.1f, 0.0f, -2.5f, 1.0f / 3.0f, 16777216.0f, 1e-40f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    for (float v : values) {
        char mine[32], theirs[32];
        const auto m = engine::compat::ToChars(mine, mine + sizeof mine, v);
        const auto t = std::to_chars(theirs, theirs + sizeof theirs, v);
        ASSERT_EQ(m.ec, std::errc{}) << v;
        float back = 0;
        std::from_chars(mine, m.ptr, back);
        EXPECT_EQ(back, v) << std::string(mine, m.ptr);
        EXPECT_LE(m.ptr - mine, t.ptr - theirs + 4) << std::string(mine, m.ptr) << " against " << std::string(theirs, t.ptr);
    }
    // Two characters cannot hold 0.125 in any exact form, so the writer has to report the lack of
    // room.
    char tiny[2];
    EXPECT_EQ(engine::compat::ToChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

// A pool over a buffer, as the store keeps its keys: freed blocks come back, so a map that keeps
// changing asks upstream for nothing more once it has grown.
TEST(StdCompat, APoolOverABufferReusesWhatItFrees) {
    namespace pmr = engine::compat::pmr;
    // Sits behind the arena and counts the blocks it asks for once its own buffer no longer
    // suffices.
    struct Counting final : pmr::memory_resource {
        int blocks = 0;
        void* do_allocate(std::size_t bytes, std::size_t align) override {
            ++blocks;
            return pmr::new_delete_resource()->allocate(bytes, align);
        }
        void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
            pmr::new_delete_resource()->deallocate(p, bytes, align);
        }
        bool do_is_equal(const pmr::memory_resource& o) const noexcept override { return this == &o; }
    } upstream;
    alignas(std::max_align_t) char buffer[512];
    {
        // Order matters: the map is destroyed first, then the pool, then the arena, each while the
        // one it returns memory to still exists.
        pmr::monotonic_buffer_resource arena(buffer, sizeof buffer, &upstream);
        // The arena never reuses memory on its own; only the pool in front of it takes freed
        // blocks back.
        pmr::unsynchronized_pool_resource pool(&arena);
        pmr::map<pmr::string, int> values{&pool};
        auto fill = [&](int value) {
            // Keys are too long for a string's inner buffer, so each takes a block from the pool
            // besides its map node.
            for (int i = 0; i < 20; ++i)
                values[pmr::string("a key long enough to need its own block " + std::to_string(i), &pool)] = value;
        };
        fill(0);
        const int grown = upstream.blocks;
        EXPECT_GT(grown, 0) << "512 bytes hold less than twenty keys";
        // Each round frees everything and asks for the same sizes again, which the pool must meet
        // from what it already holds.
        for (int round = 1; round < 50; ++round) {
            values.clear();
            fill(round);
        }
        EXPECT_EQ(upstream.blocks, grown) << "freed blocks come back";
        EXPECT_EQ(values.size(), 20u);
        EXPECT_EQ(values.begin()->second, 49);
    }
}

}  // namespace
