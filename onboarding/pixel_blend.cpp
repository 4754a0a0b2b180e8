#include "onboarding/pixel_blend.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {
namespace {

// Every channel of a premultiplied pixel times a / 255, rounded, two channels at a time.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t a) {
    std::uint32_t redBlue = (pixel & 0xff00ffU) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0xff00ffU) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return alphaGreen | redBlue;
}

QRect inside(const QImage& image, const QRect& rect) {
    return rect.intersected(image.rect());
}

// Four pixels at a time where the processor has SSE2, each channel rounded as `scaled` rounds it,
// so a row comes out the same whichever way its pixels are worked.
#if defined(__SSE2__)
constexpr int lanes = 4;

// Every channel of four premultiplied pixels times the matching byte of `factors` / 255.
__m128i scaledFour(__m128i pixels, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const auto scale = [&](__m128i channels, __m128i by) {
        const __m128i t = _mm_mullo_epi16(channels, by);  // at most 255 * 255: no overflow
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    return _mm_packus_epi16(
        scale(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(factors, zero)),
        scale(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(factors, zero)));
}

// Four sprite pixels over four target pixels. A clear sprite pixel keeps the target's (its
// channels are all 0 and the target's are scaled by 255 / 255) and an opaque one replaces it.
void blendFour(std::uint32_t* to, const std::uint32_t* from) {
    const __m128i sprite = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(sprite, 24));
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 8));
    keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_add_epi8(sprite, scaledFour(target, keep)));
}

// Four target pixels, each scaled by its own byte of the mask.
void maskFour(std::uint32_t* to, const uchar* by) {
    std::int32_t alphas = 0;
    std::memcpy(&alphas, by, sizeof alphas);
    __m128i factors = _mm_cvtsi32_si128(alphas);
    factors = _mm_unpacklo_epi8(factors, factors);
    factors = _mm_unpacklo_epi16(factors, factors);
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), scaledFour(target, factors));
}
#else
constexpr int lanes = 0;

void blendFour(std::uint32_t*, const std::uint32_t*) {}
void maskFour(std::uint32_t*, const uchar*) {}
#endif

}  // namespace

void copyPixels(QImage& target, const QImage& source, const QRect& rect) {
    const QRect r = inside(target, inside(source, rect));
    if (r.isEmpty()) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::memcpy(target.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    source.constScanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, bytes);
    }
}

void blendOver(QImage& target, const QImage& sprite, QPoint at, const QRect& within) {
    const QRect r = inside(target, within.intersected(QRect(at, sprite.size())));
    if (r.isEmpty()) {
        return;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        const auto* from = reinterpret_cast<const std::uint32_t*>(sprite.constScanLine(y - at.y()));
        int x = r.left();
        for (; lanes > 0 && x + lanes - 1 <= r.right(); x += lanes) {
            blendFour(to + x, from + (x - at.x()));
        }
        for (; x <= r.right(); ++x) {
            const std::uint32_t s = from[x - at.x()];
            const std::uint32_t alpha = s >> 24;
            if (alpha == 255) {
                to[x] = s;
            } else if (alpha != 0) {
                to[x] = s + scaled(to[x], 255 - alpha);
            }
        }
    }
}

void applyMask(QImage& target, const QImage& mask, const QRect& rect) {
    const QRect r = inside(target, inside(mask, rect));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        const uchar* by = mask.constScanLine(y);
        int x = r.left();
        for (; lanes > 0 && x + lanes - 1 <= r.right(); x += lanes) {
            maskFour(to + x, by + x);
        }
        for (; x <= r.right(); ++x) {
            const std::uint32_t a = by[x];
            if (a != 255) {
                to[x] = scaled(to[x], a);
            }
        }
    }
}

}  // namespace velmora
