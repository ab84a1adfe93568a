#pragma once
// What a driver runs on every connection it opens, after its own set-up and in
// the order added (a module installing its routines, a test its probes).
#include <functional>
#include <mutex>
#include <vector>

namespace qk::db {

template <class Conn>
class OpenHooks {
public:
    using Hook = std::function<void(Conn&)>;

    void Add(Hook hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        hooks_.push_back(std::move(hook));
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        hooks_.clear();
    }
    // Runs them on `c` from a copy: a hook may add another.
    void Run(Conn& c) const {
        std::vector<Hook> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = hooks_;
        }
        for (auto& h : copy) h(c);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Hook> hooks_;
};

} // namespace qk::db
