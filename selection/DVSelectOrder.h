// The "Selection" and "Sorting" tabs of the designer: the output-column grid with its panel, and
// the ORDER BY panel.
#pragma once

#include "DVOrderPanel.h"
#include "DVSelectGrid.h"
#include "DVSelectPanel.h"
