#pragma once

#include <QPointer>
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

// One of the windows that live for the program's whole run, hidden until
// a command shows it: made when it is first read, once the program has said
// how (makeWith), since no one waits for it at start. Set directly, it holds
// that window (tests make their own); with neither, it reads as null. It
// lets go of a window that is deleted.
template <class T>
class MadeOnUse {
public:
    MadeOnUse() = default;
    MadeOnUse(const MadeOnUse&) = delete;
    MadeOnUse& operator=(const MadeOnUse&) = delete;

    MadeOnUse& operator=(T* window) {
        window_ = window;
        make_ = nullptr;
        return *this;
    }
    void makeWith(std::function<T*()> make) {
        window_ = nullptr;
        make_ = std::move(make);
    }

    T* get() const {
        if (!window_ && make_)
            window_ = std::exchange(make_, nullptr)();
        return window_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    // The window when it is made, without making it.
    T* ifMade() const { return window_; }

private:
    mutable QPointer<T> window_;
    mutable std::function<T*()> make_;
};

} // namespace frame
