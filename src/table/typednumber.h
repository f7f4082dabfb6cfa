#pragma once
// A number typed into an option edit of a dialog.

#include <QString>

enum class TypedNumber { Empty, Invalid, Number };

// An empty text and "-" alone (the start of a negative number) are Empty.
// A text that does not read as a number with the locale's decimal separator
// shows "Invalid numerical value" and is Invalid.
TypedNumber readtypednumber(const QString &text, double &value);
