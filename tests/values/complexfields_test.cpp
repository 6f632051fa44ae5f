/*
 * Checks the stored form of a complex value: its 16 bytes, real part first, read back unchanged,
 * and a read cut short.
 */
#include <gtest/gtest.h>

#include "values/complexfields.h"

using namespace jorvane;

TEST(ComplexFields, ThreeMinusTwoIIsTwoDoubles)
{
    QByteArray data;
    BinaryWriter w(&data);
    WriteComplexValue(w, TComplexData(3.0, -2.0));
    ASSERT_EQ(data.size(), 16);
    // 3.0 = 0x4008000000000000, -2.0 = 0xC000000000000000, little-endian
    EXPECT_EQ(data, QByteArray("\0\0\0\0\0\0\x08\x40\0\0\0\0\0\0\0\xC0", 16));
    BinaryReader r(data);
    TComplexData back;
    ReadComplexValue(r, back);
    EXPECT_EQ(back, TComplexData(3.0, -2.0));
}

TEST(ComplexFields, FailedReadLeavesZero)
{
    BinaryReader r(QByteArray(12, '\x11')); // 4 bytes short
    // The 8 bytes of the real part are present, yet both parts must end at zero; the nonzero start
    // proves the reset.
    TComplexData v(5.0, 6.0);
    EXPECT_THROW(ReadComplexValue(r, v), BinaryFieldError);
    EXPECT_EQ(v, ComplexZero);
}
