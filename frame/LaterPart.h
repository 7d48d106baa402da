#pragma once

#include <functional>
#include <utility>

class TFrameForm;

namespace frame {

// What the main window leaves for after its first paint: built once, by
// the first call of ensure(), which every later-built part makes when it
// is read.
class LaterBuild {
public:
    explicit LaterBuild(std::function<void()> build) : build_(std::move(build)) {}
    LaterBuild(const LaterBuild&) = delete;
    LaterBuild& operator=(const LaterBuild&) = delete;

    // Builds what is left, unless that is built or being built. Const: the
    // window's parts are made when first read, whoever reads them.
    void ensure() const {
        if (build_)
            std::exchange(build_, nullptr)();
    }
    // Whether the build has begun (it is complete once the call that began
    // it has returned).
    bool started() const { return !build_; }

private:
    mutable std::function<void()> build_;
};

// A part of the main window made with the rest of it. Reading it makes the
// rest first, so it is never read unmade; ifBuilt() reads it without
// making anything, null until then, and is the only way to ask whether it
// is there.
template <class T>
class LaterPart {
public:
    explicit LaterPart(const LaterBuild& build) : build_(build) {}
    LaterPart(const LaterPart&) = delete;
    LaterPart& operator=(const LaterPart&) = delete;

    T* get() const {
        build_.ensure();
        return part_;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    // "if (part)" would make the rest to answer: ask ifBuilt() instead.
    explicit operator bool() const = delete;
    T* ifBuilt() const { return part_; }

private:
    friend class ::TFrameForm; // which makes the part
    void make(T* part) { part_ = part; }

    const LaterBuild& build_;
    T* part_ = nullptr;
};

} // namespace frame
