#pragma once
// Colours as 32-bit values, alpha in the top byte (0xAARRGGBB), and their
// text form: a named colour with a capital first letter ("Black",
// "Antiquewhite") or "#AARRGGBB" for any other colour.

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>

using TAlphaColor = std::uint32_t;

namespace colors {

constexpr TAlphaColor Black = 0xFF000000u;
constexpr TAlphaColor White = 0xFFFFFFFFu;
constexpr TAlphaColor Blue = 0xFF0000FFu;
constexpr TAlphaColor Red = 0xFFFF0000u;
constexpr TAlphaColor Grey = 0xFF808080u;
constexpr TAlphaColor AttributeBackground = 0xFFFAEBD7u; // antique white

// The named colours in alphabetical order, in their text form.
const QStringList &names();

QString toText(TAlphaColor c);
// Reads a colour: a name in any case with or without the prefix "cla",
// "#", "x" or "$" followed by hexadecimal digits, or a decimal number.
bool fromText(const QString &text, TAlphaColor &out);
// As fromText, black for a text that is not a colour (and for an empty one).
TAlphaColor fromTextOrBlack(const QString &text);

inline QColor toQColor(TAlphaColor c) { return QColor::fromRgba(c); }
inline TAlphaColor fromQColor(const QColor &c) { return c.rgba(); }

} // namespace colors
