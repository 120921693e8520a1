#pragma once

// A parameter mirror: one float that the router writes with an atomic exchange on whatever thread
// changed the parameter, and that the chain, the value texts and the editor read without a lock.

#include <atomic>

class Mirror
{
public:
    constexpr Mirror (float initial = 0.0f) noexcept : value (initial) {}

    Mirror (const Mirror&) = delete;
    Mirror& operator= (const Mirror&) = delete;

    float get() const noexcept                  { return value.load (std::memory_order_relaxed); }
    operator float() const noexcept             { return get(); }
    float exchange (float newValue) noexcept    { return value.exchange (newValue, std::memory_order_acq_rel); }

private:
    std::atomic<float> value;
};
