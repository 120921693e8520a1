#pragma once

// The sample-rate context shared by the DSP objects of both chains of one processor. It is set by
// prepareToPlay before the chains are prepared; clients that follow the rate read it when retuned.

#include <vector>

namespace stk
{
    /** Base of DSP objects that follow the shared sample rate. */
    class DSPClient
    {
    public:
        virtual ~DSPClient() = default;
        virtual void sampleRateChanged (double /*newRate*/, double /*oldRate*/) {}
    };

    class DSPContext
    {
    public:
        explicit DSPContext (double initialRate = 44100.0) : sampleRate (initialRate) {}

        /** Ignored unless the rate is above 0 and differs from the stored one; otherwise every
            registered client hears the new and the old rate. Called on the prepare thread only. */
        void setSampleRate (double newRate);

        /** Puts the rate divisor back to 1. */
        void resetDivisor() noexcept        { divisor = 1; }

        double getSampleRate() const noexcept   { return sampleRate; }
        int getDivisor() const noexcept         { return divisor; }

        void addClient (DSPClient* client);
        void removeClient (DSPClient* client);

    private:
        double sampleRate;
        int divisor = 1;
        std::vector<DSPClient*> clients;
    };
}
