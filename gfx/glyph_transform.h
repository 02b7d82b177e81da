// The 2×2 transform applied to every glyph of the antialiased text, in 16.16 fixed point
// as the game stores it: a half-turn (-1, 0, 0, -1) draws upside-down card indices.
#pragma once

#include <cstdint>

struct FixedPoint {
  std::uint16_t fraction = 0;
  std::int16_t value = 0;

  static constexpr FixedPoint FromInt(std::int16_t whole) { return FixedPoint{0, whole}; }
  constexpr std::int32_t Raw() const { return std::int32_t(value) * 65536 + fraction; }
  friend constexpr bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

struct GlyphTransform {
  FixedPoint eM11, eM12, eM21, eM22;

  static constexpr GlyphTransform Identity() {
    return {FixedPoint::FromInt(1), FixedPoint{}, FixedPoint{}, FixedPoint::FromInt(1)};
  }
  static constexpr GlyphTransform HalfTurn() {
    return {FixedPoint::FromInt(-1), FixedPoint{}, FixedPoint{}, FixedPoint::FromInt(-1)};
  }
  // A new Surface's transform is all zero; the first antialiased text makes it the identity.
  constexpr bool IsAllZero() const {
    return eM11 == FixedPoint{} && eM12 == FixedPoint{} && eM21 == FixedPoint{} &&
           eM22 == FixedPoint{};
  }
  friend constexpr bool operator==(const GlyphTransform&, const GlyphTransform&) = default;
};
