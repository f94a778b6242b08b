// The standard colours' materials and the nearest-colour match.
#include "model_import/standard_colours.h"

#include <cstdio>

#include "platform/palette.h"

namespace grani::model_import {

// Ties the sixteen palette entries to material text in both directions: NearestColour takes a
// diffuse colour to a palette number, and FormatStandardMtl writes each entry as a material in
// palette order.
int NearestColour(double r, double g, double b) {
  int best = 0;
  double bestDistance = 0;
  for (int c = 0; c < 16; ++c) {
    const double dr = r * 255.0 - kPalette[size_t(c)].r;
    const double dg = g * 255.0 - kPalette[size_t(c)].g;
    const double db = b * 255.0 - kPalette[size_t(c)].b;
    const double distance = dr * dr + dg * dg + db * db;
    if (c == 0 || distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

std::string FormatStandardMtl() {
  std::string text =
      "# The 16 standard colours of grani models, written by plnconv.\n"
      "# A face of colour number C uses the material on the C-th newmtl line (from 0).\n";
  for (size_t c = 0; c < 16; ++c) {
    char kd[64];
    // Six decimals are enough for the way back: a component of 170 is written as 0.666667, which
    // NearestColour scales to 170.000085, far less than one step away.
    std::snprintf(kd, sizeof kd, "Kd %.6f %.6f %.6f\n", kPalette[c].r / 255.0, kPalette[c].g / 255.0,
                  kPalette[c].b / 255.0);
    text += "\nnewmtl ";
    text += kColourNames[c];
    text += "\nKa 0.000000 0.000000 0.000000\n";
    text += kd;
    text += "Ks 0.000000 0.000000 0.000000\nd 1.000000\nillum 1\n";
  }
  return text;
}

}  // namespace grani::model_import
