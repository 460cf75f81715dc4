/*
 * Fills gaps in the standard library. For numbers, ScanFloat finds how much of the input is a
 * number, FromChars passes just that part to the C parser, and ToChars prints with growing
 * precision until the text reads back equal. For memory, containers ask a polymorphic_allocator,
 * which forwards to a memory_resource; the pool recycles small blocks and takes new ones from its
 * upstream, which can be the monotonic buffer. A resource has to outlive the containers using it,
 * and neither the pool nor the buffer locks, so one thread at a time may use them.
 */
#pragma once
// The few C++20 library pieces the engine uses that an older standard library (the browser
// build's) lacks: coroutines under their final names, std::bit_cast, reading and writing
// floating-point numbers with std::from_chars / std::to_chars, and the memory resources of
// <memory_resource>. Where the library has them, std's own are used; the float and memory pieces
// are built everywhere in engine::compat, so the desktop tests check them against the real ones.
#include <version>

#include <charconv>
#include <cstring>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <bit>
#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

// Reading and writing floats as std::from_chars / std::to_chars do.
namespace engine::compat {
using std::errc;
using std::from_chars_result;
using std::is_same_v;
using std::string;
using std::to_chars_result;

// What from_chars accepts: an optional '-', then "inf", "infinity" or "nan" in any case, or
// decimal digits with an optional point and exponent. No blanks, '+' or hexadecimal.
inline const char* ScanFloat(const char* p, const char* last) {
    // Returned unchanged when no number is found, which FromChars takes as invalid input; a lone
    // '-' ends this way too.
    const char* start = p;
    if (p != last && *p == '-') ++p;
    auto word = [&](const char* w) {
        const size_t n = strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        // Setting bit 0x20 turns an ASCII capital into its small letter, so w has to be in small
        // letters.
        for (size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += n;
        return true;
    };
    // The longer word goes first: after a match on "inf" the rest of "infinity" would be left
    // unread.
    if (word("infinity") || word("inf") || word("nan")) return p;
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
        any = any || p != fraction;
    }
    if (!any) return start;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* exponent = e;
        while (e != last && *e >= '0' && *e <= '9') ++e;
        // An exponent without digits is not part of the number: "2e+" ends after the 2.
        if (e != exponent) p = e;
    }
    return p;
}

template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* end = ScanFloat(first, last);
    if (end == first) return {first, errc::invalid_argument};
    // The copy ends with a null, which the C parser needs, and holds no more than ScanFloat
    // accepted: of "0x10" just "0" is parsed, not sixteen.
    const string text(first, end);
    errno = 0;
    // A float goes through strtof, as rounding to double first and then to float could give a
    // different last bit.
    const T v = is_same_v<T, float> ? static_cast<T>(strtof(text.c_str(), nullptr)) : static_cast<T>(strtod(text.c_str(), nullptr));
    // The C library may also report ERANGE for a tiny non-zero result that is still usable, so
    // just zero and infinity fail here. The caller's value is then left untouched, and a written
    // "inf" passes because it sets no error.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {end, errc::result_out_of_range};
    value = v;
    return {end, errc{}};
}

// The shortest decimal that reads back as the same float.
inline to_chars_result ToChars(char* first, char* last, float value) {
    char text[32];
    int n = 0;
    // Nine significant digits always tell two floats apart, so the loop ends with a text that
    // reads back. 0.1f stops at one digit with "0.1"; NaN equals nothing, itself included, and
    // needs its own test.
    for (int digits = 1; digits <= 9; ++digits) {
        n = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (strtof(text, nullptr) == value || std::isnan(value)) break;
    }
    // No null is written, so a text that fills the range exactly still fits.
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc{}};
}

}  // namespace engine::compat

#ifndef __cpp_lib_to_chars
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return engine::compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::compat::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) { return engine::compat::ToChars(first, last, value); }
}  // namespace std
#endif

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>

// The memory resources the store and the text keys use.
namespace engine::compat::pmr {
using std::align_val_t;
using std::basic_string;
using std::char_traits;
using std::less;
using std::max_align_t;
using std::pair;
using std::size_t;


// Callers use the public methods, and a resource overrides the private virtual ones. A block has
// to be given back with the size and alignment it was asked for: the pool picks its free list from
// them.
class memory_resource {
public:
    virtual ~memory_resource() = default;
    void* allocate(size_t bytes, size_t align = alignof(max_align_t)) { return do_allocate(bytes, align); }
    void deallocate(void* p, size_t bytes, size_t align = alignof(max_align_t)) { do_deallocate(p, bytes, align); }
    bool is_equal(const memory_resource& other) const noexcept { return do_is_equal(other); }

private:
    virtual void* do_allocate(size_t bytes, size_t align) = 0;
    virtual void do_deallocate(void* p, size_t bytes, size_t align) = 0;
    virtual bool do_is_equal(const memory_resource& other) const noexcept = 0;
};
inline bool operator==(const memory_resource& a, const memory_resource& b) noexcept { return &a == &b || a.is_equal(b); }

inline memory_resource* new_delete_resource() noexcept {
    struct NewDelete final : memory_resource {
        void* do_allocate(size_t bytes, size_t align) override { return ::operator new(bytes, align_val_t(align)); }
        void do_deallocate(void* p, size_t, size_t align) override { ::operator delete(p, align_val_t(align)); }
        bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
    };
    static NewDelete resource;
    return &resource;
}
inline memory_resource* get_default_resource() noexcept { return new_delete_resource(); }

template <class T>
class polymorphic_allocator {
public:
    using value_type = T;
    polymorphic_allocator() noexcept : resource_(get_default_resource()) {}
    polymorphic_allocator(memory_resource* r) noexcept : resource_(r) {}  // NOLINT: as the standard's
    // Containers turn the allocator into one for their own node type; the copy has to keep the
    // same resource.
    template <class U>
    polymorphic_allocator(const polymorphic_allocator<U>& other) noexcept : resource_(other.resource()) {}
    T* allocate(size_t n) { return static_cast<T*>(resource_->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, size_t n) { resource_->deallocate(p, n * sizeof(T), alignof(T)); }
    memory_resource* resource() const noexcept { return resource_; }
    // A copied container starts on the default resource, so it does not depend on the life of the
    // original's buffer.
    polymorphic_allocator select_on_container_copy_construction() const { return {}; }
    template <class U>
    bool operator==(const polymorphic_allocator<U>& other) const noexcept { return *resource_ == *other.resource(); }

private:
    memory_resource* resource_;
};

// Hands out the buffer it was given, then blocks from upstream, and frees nothing until it goes.
class monotonic_buffer_resource : public memory_resource {
public:
    // The caller's buffer is used first and is never freed here; with a size of zero, growth
    // starts from 1024.
    monotonic_buffer_resource(void* buffer, size_t size, memory_resource* upstream = get_default_resource())
        : upstream_(upstream), next_(buffer), left_(size), grow_(size > 0 ? size : 1024) {}
    monotonic_buffer_resource(const monotonic_buffer_resource&) = delete;
    monotonic_buffer_resource& operator=(const monotonic_buffer_resource&) = delete;
    ~monotonic_buffer_resource() override {
        while (blocks_) {
            Block* b = blocks_;
            blocks_ = b->next;
            upstream_->deallocate(b, b->size, alignof(max_align_t));
        }
    }

private:
    struct Block {
        Block* next;
        size_t size;
    };
    void* do_allocate(size_t bytes, size_t align) override {
        if (void* p = align_ptr(bytes, align)) return p;
        grow_ *= 2;
        // The extra align bytes cover the padding, so the second align_ptr cannot fail. After a
        // 1024-byte buffer, a 100-byte request aligned to 8 gets 2048 + 8 bytes plus the header;
        // what was left of the old buffer is given up.
        const size_t size = sizeof(Block) + align + (bytes > grow_ ? bytes : grow_);
        Block* b = static_cast<Block*>(upstream_->allocate(size, alignof(max_align_t)));
        *b = Block{blocks_, size};
        blocks_ = b;
        next_ = b + 1;
        left_ = size - sizeof(Block);
        return align_ptr(bytes, align);
    }
    void* align_ptr(size_t bytes, size_t align) {
        // std::align moves next_ forward and takes the padding off left_ when the request fits,
        // and changes neither when it does not.
        void* p = std::align(align, bytes, next_, left_);
        if (!p) return nullptr;
        next_ = static_cast<char*>(p) + bytes;
        left_ -= bytes;
        return p;
    }
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

    memory_resource* upstream_;
    void* next_;
    size_t left_;
    size_t grow_;
    Block* blocks_ = nullptr;
};

// Keeps freed small blocks for reuse, by size; their memory goes back only with the upstream
// (a monotonic buffer, as the engine uses it). Large or over-aligned blocks pass through.
class unsynchronized_pool_resource : public memory_resource {
public:
    explicit unsynchronized_pool_resource(memory_resource* upstream) : upstream_(upstream) {}
    unsynchronized_pool_resource(const unsynchronized_pool_resource&) = delete;
    unsynchronized_pool_resource& operator=(const unsynchronized_pool_resource&) = delete;

private:
    static constexpr size_t kStep = 16, kClasses = 32;
    // Classes are 16 bytes apart: 1 to 16 bytes give 0, 17 to 32 give 1, and 512 gives 31. 513
    // bytes, or an alignment above 16, give 32, which stands for no class. Raising the size to a
    // pointer's leaves room for the free-list link and keeps zero bytes from wrapping below 0.
    static size_t ClassOf(size_t bytes, size_t align) {
        return align > kStep ? kClasses : ((bytes > sizeof(void*) ? bytes : sizeof(void*)) + kStep - 1) / kStep - 1;
    }
    void* do_allocate(size_t bytes, size_t align) override {
        const size_t k = ClassOf(bytes, align);
        if (k >= kClasses) return upstream_->allocate(bytes, align);
        if (void* p = free_[k]) {
            // A free block holds the address of the next one in its first bytes.
            free_[k] = *static_cast<void**>(p);
            return p;
        }
        // Asks for the full class size, not bytes, because the block may later serve a larger
        // request of its class.
        return upstream_->allocate((k + 1) * kStep, kStep);
    }
    void do_deallocate(void* p, size_t bytes, size_t align) override {
        const size_t k = ClassOf(bytes, align);
        if (k >= kClasses) return upstream_->deallocate(p, bytes, align);
        *static_cast<void**>(p) = free_[k];
        free_[k] = p;
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

    memory_resource* upstream_;
    void* free_[kClasses] = {};
};

template <class Key, class Value, class Compare = less<Key>>
using map = std::map<Key, Value, Compare, polymorphic_allocator<pair<const Key, Value>>>;
template <class Key, class Compare = less<Key>>
using set = std::set<Key, Compare, polymorphic_allocator<Key>>;
using string = basic_string<char, char_traits<char>, polymorphic_allocator<char>>;

}  // namespace engine::compat::pmr

#if __has_include(<memory_resource>)
#include <memory_resource>
#else
namespace std::pmr {
using engine::compat::pmr::get_default_resource;
using engine::compat::pmr::map;
using engine::compat::pmr::memory_resource;
using engine::compat::pmr::monotonic_buffer_resource;
using engine::compat::pmr::new_delete_resource;
using engine::compat::pmr::polymorphic_allocator;
using engine::compat::pmr::set;
using engine::compat::pmr::string;
using engine::compat::pmr::unsynchronized_pool_resource;
}  // namespace std::pmr
#endif
