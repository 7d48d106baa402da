#pragma once

#include <functional>
#include <thread>
#include <utility>

namespace platform {

// Work done on a thread of its own from construction until wait() or
// destruction, while the thread that made it goes on.
class BackgroundWork {
public:
    explicit BackgroundWork(std::function<void()> work) : thread_(std::move(work)) {}
    ~BackgroundWork() { wait(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    void wait() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace platform
