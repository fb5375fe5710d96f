#pragma once
// A font as the settings keep it: name, colour, bold, italic, and its height
// (screen fonts, pixels) or size (the output font, points).
#include <string>

struct TFontSpec {
    std::string Name;
    int Color = 0;  // the integer colour value; 0 is black
    bool Bold = false;
    bool Italic = false;
    int Height = 0;  // screen fonts: negative is the character height in pixels
    int Size = 0;    // the output font: points

    bool operator==(const TFontSpec&) const = default;
};
