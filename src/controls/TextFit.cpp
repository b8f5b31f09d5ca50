#include "controls/TextFit.h"

TextFit ChooseTextFit(int width, int wrappedWidth, int wrappedHeight, int rectWidth, int rectHeight) {
    if (width <= rectWidth) return TextFit::OneLine;
    if (wrappedWidth <= rectWidth && wrappedHeight <= rectHeight) return TextFit::Wrapped;
    return TextFit::Cut;
}
