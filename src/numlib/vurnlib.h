#pragma once
// The numeric library in one include: every topic header of src/numlib.

#include "numlib/arrays.h"
#include "numlib/bitsets.h"
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/geometry.h"
#include "numlib/normality.h"
#include "numlib/numericmessage.h"
#include "numlib/random.h"
#include "numlib/records.h"
#include "numlib/specfunc.h"
