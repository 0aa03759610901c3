#pragma once

// Which of a dictionary's two lists: the first language's words or the second's.
enum class Side { First, Second };

// The other list.
constexpr Side other(Side side)
{
    return side == Side::First ? Side::Second : Side::First;
}

// The list's place in an array of two: 0 for the first, 1 for the second.
constexpr int indexOf(Side side)
{
    return side == Side::First ? 0 : 1;
}
