#pragma once
// A column of a function's token list. Reading it through a const reference is free; any
// access that can change it (a non-const element, pointer or iterator, an insertion, an
// assignment, a copy, a destruction) advances one process-wide count first. A program made
// from the columns remembers the count at which it last found them equal to its own copy:
// while the count has not moved, nothing can have changed and the comparison is skipped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace jorvane {

// Advanced by every possible write to a token column of any function.
inline std::atomic<std::uint64_t> TokenColumnWrites{1};

inline std::uint64_t TokenColumnStamp()
{
    return TokenColumnWrites.load(std::memory_order_relaxed);
}

template <class T>
class TTokenColumn {
public:
    using vector_type = std::vector<T>;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T &;
    using const_reference = const T &;
    using iterator = typename vector_type::iterator;
    using const_iterator = typename vector_type::const_iterator;

    TTokenColumn() = default;
    TTokenColumn(std::initializer_list<T> items) : v_(items) {}
    explicit TTokenColumn(size_type n, const T &value = T()) : v_(n, value) {}
    TTokenColumn(const vector_type &v) : v_(v) {}
    TTokenColumn(vector_type &&v) noexcept : v_(std::move(v)) {}
    template <class It>
    TTokenColumn(It first, It last) : v_(first, last) {}
    TTokenColumn(const TTokenColumn &o) : v_(o.v_) { touch(); }
    TTokenColumn(TTokenColumn &&o) noexcept : v_(std::move(o.v_)) { touch(); }
    ~TTokenColumn() { touch(); }
    TTokenColumn &operator=(const TTokenColumn &o)
    {
        touch();
        v_ = o.v_;
        return *this;
    }
    TTokenColumn &operator=(TTokenColumn &&o) noexcept
    {
        touch();
        o.touch();
        v_ = std::move(o.v_);
        return *this;
    }
    TTokenColumn &operator=(const vector_type &v)
    {
        touch();
        v_ = v;
        return *this;
    }
    TTokenColumn &operator=(vector_type &&v) noexcept
    {
        touch();
        v_ = std::move(v);
        return *this;
    }

    // Reading.
    size_type size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    size_type capacity() const { return v_.capacity(); }
    const T &operator[](size_type i) const { return v_[i]; }
    const T &at(size_type i) const { return v_.at(i); }
    const T *data() const { return v_.data(); }
    const T &front() const { return v_.front(); }
    const T &back() const { return v_.back(); }
    const_iterator begin() const { return v_.begin(); }
    const_iterator end() const { return v_.end(); }
    const_iterator cbegin() const { return v_.cbegin(); }
    const_iterator cend() const { return v_.cend(); }
    const vector_type &Vector() const { return v_; }
    operator const vector_type &() const { return v_; }
    friend bool operator==(const TTokenColumn &a, const TTokenColumn &b) { return a.v_ == b.v_; }
    friend bool operator==(const TTokenColumn &a, const vector_type &b) { return a.v_ == b; }

    // Writing: each access counts, whether or not it writes.
    T &operator[](size_type i)
    {
        touch();
        return v_[i];
    }
    T &at(size_type i)
    {
        touch();
        return v_.at(i);
    }
    T *data()
    {
        touch();
        return v_.data();
    }
    T &front()
    {
        touch();
        return v_.front();
    }
    T &back()
    {
        touch();
        return v_.back();
    }
    iterator begin()
    {
        touch();
        return v_.begin();
    }
    iterator end()
    {
        touch();
        return v_.end();
    }
    // The vector itself, for the routines that take one; hold it no longer than the write.
    vector_type &Mutable()
    {
        touch();
        return v_;
    }
    void push_back(const T &value)
    {
        touch();
        v_.push_back(value);
    }
    void push_back(T &&value)
    {
        touch();
        v_.push_back(std::move(value));
    }
    template <class... A>
    T &emplace_back(A &&...args)
    {
        touch();
        return v_.emplace_back(std::forward<A>(args)...);
    }
    void pop_back()
    {
        touch();
        v_.pop_back();
    }
    void resize(size_type n)
    {
        touch();
        v_.resize(n);
    }
    void resize(size_type n, const T &value)
    {
        touch();
        v_.resize(n, value);
    }
    void assign(size_type n, const T &value)
    {
        touch();
        v_.assign(n, value);
    }
    template <class It>
    void assign(It first, It last)
    {
        touch();
        v_.assign(first, last);
    }
    void clear()
    {
        touch();
        v_.clear();
    }
    void reserve(size_type n) { v_.reserve(n); }
    void shrink_to_fit() { v_.shrink_to_fit(); }
    iterator insert(const_iterator pos, const T &value)
    {
        touch();
        return v_.insert(pos, value);
    }
    iterator insert(const_iterator pos, size_type n, const T &value)
    {
        touch();
        return v_.insert(pos, n, value);
    }
    template <class It>
    iterator insert(const_iterator pos, It first, It last)
    {
        touch();
        return v_.insert(pos, first, last);
    }
    iterator erase(const_iterator pos)
    {
        touch();
        return v_.erase(pos);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        touch();
        return v_.erase(first, last);
    }
    void swap(TTokenColumn &o) noexcept
    {
        touch();
        v_.swap(o.v_);
    }
    void swap(vector_type &o) noexcept
    {
        touch();
        v_.swap(o);
    }
    friend void swap(TTokenColumn &a, TTokenColumn &b) noexcept { a.swap(b); }

private:
    // A plain increment: the columns are written by one thread at a time.
    static void touch()
    {
        TokenColumnWrites.store(TokenColumnWrites.load(std::memory_order_relaxed) + 1,
                                std::memory_order_relaxed);
    }
    vector_type v_;
};

} // namespace jorvane
