// How a text painted over a skin is laid out in its rectangle when the
// language file's text is longer than the rectangle was drawn for.
#pragma once

enum class TextFit {
    OneLine,  // it fits as it is
    Wrapped,  // on more lines, which the rectangle has room for
    Cut,  // ended with an ellipsis; the whole text is the rectangle's tooltip
};

// `width`: the text's width on one line; `wrappedWidth` and `wrappedHeight`:
// its widest line and its height when broken at words to the rectangle's
// width (a word wider than the rectangle stays wider).
TextFit ChooseTextFit(int width, int wrappedWidth, int wrappedHeight, int rectWidth, int rectHeight);
