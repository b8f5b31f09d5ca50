#include <gtest/gtest.h>

#include "controls/TextFit.h"

namespace {

TEST(TextFit, OneLineThenWrappedWhereThereIsRoomElseCut) {
    struct Case {
        int width, wrappedWidth, wrappedHeight;
        int rectWidth, rectHeight;
        TextFit fit;
    };
    const Case cases[] = {
        {100, 0, 0, 100, 14, TextFit::OneLine},  // exactly as wide as its rectangle
        {60, 0, 0, 100, 14, TextFit::OneLine},
        {101, 90, 28, 100, 30, TextFit::Wrapped},  // two lines in a rectangle with room for them
        {200, 100, 28, 100, 28, TextFit::Wrapped},
        {101, 90, 28, 100, 27, TextFit::Cut},  // the second line has no room
        {180, 120, 14, 100, 40, TextFit::Cut},  // one word wider than the rectangle
        {101, 90, 14, 100, 0, TextFit::Cut},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTextFit(c.width, c.wrappedWidth, c.wrappedHeight, c.rectWidth, c.rectHeight), c.fit)
            << c.width << " in " << c.rectWidth << " x " << c.rectHeight;
}

}  // namespace
