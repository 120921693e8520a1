#pragma once

// The sine of single-precision arguments, several at a time, for the sine shaper of K_714: the
// argument is reduced by the nearest multiple of pi (pi split in three parts, so the reduction is
// exact to far below a float step for |x| <= 8192) and the odd Taylor series to x^19 is evaluated in
// double precision (error below 3e-16 relative on |r| <= pi/2), then rounded to float. The result
// is therefore within one float step of the exact sine rounded to float, and of glibc's sinf; for
// most inputs it is the same float. Arguments beyond 8192, infinities and NaN take std::sin (float).
// Written once for any vector width (GCC vector extensions); every lane does the same IEEE
// operations in the same order, so a value does not depend on the width or on its lane.
// Pure functions, safe on any thread; the audio thread calls them per sample.

#include <cmath>
#include <xmmintrin.h>

namespace stk
{
    template <int N> struct VectorOf;

    template <>
    struct VectorOf<4>
    {
        using Double = double __attribute__ ((vector_size (32)));
        using Float  = float  __attribute__ ((vector_size (16)));
        using Int    = long long __attribute__ ((vector_size (32)));
        using Bits   = unsigned long long __attribute__ ((vector_size (32)));
    };

    namespace vectorsine
    {
        constexpr double limit = 8192.0;
        constexpr double invPi = 0x1.45f306dc9c883p-2;
        constexpr double pi1 = 0x1.921fb54440000p+1;    // 38 bits: k pi1 is exact for k < 2^14
        constexpr double pi2 = 0x1.68c234c4c0000p-38;   // the next 38 bits
        constexpr double pi3 = 0x1.98a2e03707345p-76;   // the rest
        constexpr double shifter = 0x1.8p52;            // adding it rounds to an integer, the parity in the last bit

        constexpr double c3  = -0x1.5555555555555p-3;   // (-1)^n / (2n + 1)!
        constexpr double c5  =  0x1.1111111111111p-7;
        constexpr double c7  = -0x1.a01a01a01a01ap-13;
        constexpr double c9  =  0x1.71de3a556c734p-19;
        constexpr double c11 = -0x1.ae64567f544e4p-26;
        constexpr double c13 =  0x1.6124613a86d09p-33;
        constexpr double c15 = -0x1.ae7f3e733b81fp-41;
        constexpr double c17 =  0x1.952c77030ad4ap-49;
        constexpr double c19 = -0x1.2f49b46814157p-57;
    }

    /** The sines of N floats, each rounded to float. Without the range check every argument must be
        a NaN or within +-8192 (the shaper's second and third sines: their arguments lie in -1.1 to
        1.9, or are NaN, which the series passes on as NaN). */
    template <int N, bool checkRange = true>
    inline __attribute__ ((always_inline)) typename VectorOf<N>::Float sines (typename VectorOf<N>::Float arguments) noexcept
    {
        using namespace vectorsine;
        using D = typename VectorOf<N>::Double;
        using F = typename VectorOf<N>::Float;
        using B = typename VectorOf<N>::Bits;

        const D x = __builtin_convertvector (arguments, D);
        const D t = x * invPi + shifter;
        const D k = t - shifter;
        const B oddSign = (B) t << 63;

        D r = x - k * pi1;
        r = r - k * pi2;
        r = r - k * pi3;

        // The series in z = r^2 by Estrin's scheme, a short dependency chain.
        const D z = r * r;
        const D z2 = z * z;
        const D z4 = z2 * z2;
        const D s0 = (c3 + c5 * z) + (c7 + c9 * z) * z2;
        const D s1 = (c11 + c13 * z) + (c15 + c17 * z) * z2;
        const D p = s0 + z4 * (s1 + z4 * c19);
        const D sine = (D) ((B) (r + (r * z) * p) ^ oddSign);

        F result = __builtin_convertvector (sine, F);

        if constexpr (! checkRange)
            return result;

        // Compared in float, which decides exactly as in double (8192 and every float convert
        // exactly) and reads all lanes with one movemask instead of one extraction per lane. The
        // comparison is false for NaN as well.
        const F magnitude = arguments < 0.0f ? -arguments : arguments;
        const auto inside = magnitude <= (float) limit;
        bool allInside;

        if constexpr (N == 4)
        {
            allInside = _mm_movemask_ps ((__m128) inside) == 0xf;
        }
        else
        {
            allInside = true;
            for (int i = 0; i < N; ++i)
                allInside = allInside && inside[i] != 0;
        }

        if (! allInside) [[unlikely]]
            for (int i = 0; i < N; ++i)
                if (inside[i] == 0)
                    result[i] = std::sin (arguments[i]);

        return result;
    }

    /** One sine, the same value as a lane of sines. */
    inline float sine (float x) noexcept
    {
        const VectorOf<4>::Float v = { x, 0.0f, 0.0f, 0.0f };
        return sines<4> (v)[0];
    }
}
