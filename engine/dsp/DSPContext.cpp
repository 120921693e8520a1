/*
 * Holds one sample rate and tells each registered client when it changes; a client is registered
 * at most once and is not owned.
 */
#include "engine/dsp/DSPContext.h"

#include <algorithm>

namespace stk
{
    void DSPContext::setSampleRate (double newRate)
    {
        // Written as a negated comparison so that NaN is refused as well as 0 and negative rates.
        if (! (newRate > 0.0) || newRate == sampleRate)
            return;

        const auto oldRate = sampleRate;
        sampleRate = newRate;

        for (auto* client : clients)
            client->sampleRateChanged (newRate, oldRate);
    }

    void DSPContext::addClient (DSPClient* client)
    {
        if (client != nullptr && std::find (clients.begin(), clients.end(), client) == clients.end())
            clients.push_back (client);
    }

    void DSPContext::removeClient (DSPClient* client)
    {
        clients.erase (std::remove (clients.begin(), clients.end(), client), clients.end());
    }
}
