// The 16 standard colours as materials: the names they carry in the .mtl
// files plnconv writes, their diffuse values, and the nearest of them to any
// diffuse colour read from another tool's material.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace grani::model_import {

inline constexpr std::array<std::string_view, 16> kColourNames = {
    "black",    "blue",      "green",      "cyan",      "red",      "magenta",      "brown",  "lightgray",
    "darkgray", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white",
};

// What an element of a face of that colour number uses: the colour as the
// screen shows it (the low four bits, as the graphics do).
constexpr int MaterialOf(int colour) { return colour & 15; }

// The colour number nearest to a diffuse colour of components 0..1 (squared
// distance in 0..255 steps; the lower number on a tie).
int NearestColour(double r, double g, double b);

// The .mtl text with one material per standard colour, 0 first.
std::string FormatStandardMtl();

}  // namespace grani::model_import
